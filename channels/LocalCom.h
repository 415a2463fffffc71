#pragma once
// The serial device channel of local mode: opens the port, discovers the
// attached unit with the fixed equipment-property query, sends the relay's
// requests, acknowledges the unit's reports and raises its four events.
#include "Comm.h"
#include "FrameAssembler.h"
#include "FrameCodec.h"
#include "ValueFormat.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

class TLocalBase;

// Port opened (0) or not (1).
using TChannelOpen = std::function<void(TLocalBase* owner, quint8 returnFlag)>;
// Show (or with "00" clear) the page of this unit.
using TShowEquipmentWin = std::function<void(TLocalBase* owner, const QString& equipmentType,
                                             const QString& equipmentCode)>;
// A query or set reply, resolved; the list is the handler's only during the call.
using TRecQueryPack = std::function<void(TLocalBase* owner, const QString& equipmentCode, const TCommPackList& lst)>;
// One communication log line; white ($FFFFFF) = the log's default colours.
using TCommInfoHint = std::function<void(TLocalBase* owner, const QString& s, quint32 color)>;

inline constexpr quint32 LogDefaultColor = 0xFFFFFF;
inline constexpr quint32 LogRedColor = 0x0000FF;  // $BBGGRR red, as the log stores colours

// The last request frame the channel wrote, for whoever records requests.
struct TSentFrame {
    QString Frame;    // unescaped hex text; empty when none could be built
    int Serial = 0;
    bool Written = false;  // handed to the port
};

class TLocalBase : public QObject {
    Q_OBJECT
public:
    TLocalBase(TChannelOpen channelOpen, TShowEquipmentWin showEquipmentWin, TRecQueryPack recQueryPack,
               TCommInfoHint commInfoHint, QObject* parent = nullptr);

    // The frame builder on this channel's addressing fields.
    QString CombinationDataPackage(const QString& operateFlag, const QString& bodyDictate) const;
    // Handles one frame as received (escaped hex text). Never throws.
    void ComPackageShow(const QString& source);

    virtual void SendToEquipment(const QString& operateFlag, const QString& bodyDictate) = 0;

    bool CheckGetEquipmentProperty = false;
    QString CommTypeFlag = QStringLiteral("01");
    QString CommChildTypeFlag = QStringLiteral("01");
    QString OperateSiteNumber = QStringLiteral("00");
    QString OperateEquipmentNumber = QStringLiteral("00");

    QTimer timGetProperty;

    // Set by every SendToEquipment.
    TSentFrame LastSent;
    // The frame serial number of the query or set reply being raised through
    // RecQueryPack (the unit answers with its request's number); -1 outside
    // that call. Whoever records requests matches the reply by it.
    int ReplySerial = -1;
    // An alarm report of the attached unit, after its acknowledgement: the
    // unit's ID code and the report's objects without its type object.
    TRecQueryPack OnAlarmReport;

protected:
    virtual void timGetPropertyTimer() {}

    TChannelOpen FChannelOpen;
    TShowEquipmentWin FShowEquipmentWin;
    TRecQueryPack FRecQueryPack;
    TCommInfoHint FCommInfoHint;

private:
    // True when the frame was the unit's property reply and ended discovery.
    bool discover(const QString& dataUnit);
};

class TLocalCom : public TLocalBase {
    Q_OBJECT
public:
    TLocalCom(TChannelOpen channelOpen, TShowEquipmentWin showEquipmentWin, TRecQueryPack recQueryPack,
              TCommInfoHint commInfoHint, QObject* parent = nullptr);

    void OpenCom(const QString& com);
    void CloseCom();
    void SendToEquipment(const QString& operateFlag, const QString& bodyDictate) override;

    TComm& Comm() { return FComm; }
    // The wait after a successful open (1800 ms); tests shorten it.
    void SetOpenSettleMs(int ms) { m_openSettleMs = ms; }

protected:
    void timGetPropertyTimer() override;

private:
    void OnCommReceiveData(const QByteArray& chunk);
    void OnCommRequestHangup();

    TComm FComm;
    TFrameAssembler m_assembler;
    int m_openSettleMs = 1800;
};

// Serial port names of the system plus the existing device paths listed in
// the setting "ExtraComPorts" (";"-separated), sorted case-insensitively.
QStringList GetComPortList(const QString& extraComPorts = QString());
