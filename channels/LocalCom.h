#pragma once
// The serial device channel of local mode: opens the port, discovers the
// attached unit with the fixed equipment-property query, sends the relay's
// requests, acknowledges the unit's reports and tells what happens through
// its signals, which the application connects.
#include "channels/Comm.h"
#include "channels/FrameAssembler.h"
#include "protocol/FrameCodec.h"
#include "protocol/ValueFormat.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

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
    explicit TLocalBase(QObject* parent = nullptr);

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

signals:
    // The port opened (0) or not (1).
    void opened(quint8 returnFlag);
    // The unit was found: show its page; type "00" with no code clears it
    // (the unit hung up and discovery runs again).
    void unitFound(const QString& equipmentType, const QString& equipmentCode);
    // A query or set reply, resolved, with its frame serial number (the unit
    // answers with its request's number): whoever records requests matches
    // the reply by it. The list is the receiver's only during the call.
    void replyResolved(const QString& equipmentCode, const TCommPackList& lst, int serial);
    // One communication log line; LogDefaultColor = the log's default colours.
    void logLine(const QString& s, quint32 color);
    // An alarm report of the attached unit, after its acknowledgement: the
    // unit's ID code and the report's objects without its type object.
    void alarmReported(const QString& equipmentCode, const TCommPackList& lst);

protected:
    virtual void timGetPropertyTimer() {}

private:
    // True when the frame was the unit's property reply and ended discovery.
    bool discover(const QString& dataUnit);
};

class TLocalCom : public TLocalBase {
    Q_OBJECT
public:
    explicit TLocalCom(QObject* parent = nullptr);
    ~TLocalCom() override;

    // Opens the port and returns at once. A port that opens gives the unit a
    // moment to settle (SetOpenSettleMs) before `opened(0)`; what the unit
    // sends meanwhile is handled after it. A port that does not open gives
    // `opened(1)` at once. A close or another open during the wait ends it
    // without `opened`.
    void OpenCom(const QString& com);
    void CloseCom();
    void SendToEquipment(const QString& operateFlag, const QString& bodyDictate) override;

    TComm& Comm() { return FComm; }
    // The wait after a successful open (1800 ms); 0 opens at once. Tests
    // shorten it, or end it with OpenSettled.
    void SetOpenSettleMs(int ms) { m_openSettleMs = ms; }
    bool Settling() const { return m_settling; }
    // The settle wait is over (its timer's slot).
    void OpenSettled();

protected:
    void timGetPropertyTimer() override;

private:
    void OnCommReceiveData(const QByteArray& chunk);
    void OnCommRequestHangup();
    void endSettle();

    TComm FComm;
    TFrameAssembler m_assembler;
    int m_openSettleMs = 1800;
    QTimer m_settle;
    bool m_settling = false;
    // Received while the unit settled, in order; a hang-up comes after them.
    QList<QByteArray> m_heldChunks;
    bool m_heldHangup = false;
};

// Serial port names of the system plus the existing device paths listed in
// the setting "ExtraComPorts" (";"-separated), sorted case-insensitively.
QStringList GetComPortList(const QString& extraComPorts = QString());
