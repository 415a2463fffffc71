#pragma once
// The relay between the device pages and the two channels: requests are cut
// into chunks that fit the package size and sent to the unit on the serial
// port or through the server, one chunk per reply; relayed replies are
// checked, logged, cached per booster and routed to whichever window waits
// for their values.
#include "protocol/PublicU.h"
#include "protocol/ValueFormat.h"
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;
class TLocalBase;
class TPageEngine;
class TServerLink;

// What the relay needs of the main window to send and follow up its
// requests. Tests record it.
class TRelayHost {
public:
    virtual ~TRelayHost() = default;

    // Sends one complete server message ("*01...*"); false when it did not go out.
    virtual bool SendServerMessage(const QString& message) = 0;
    // The serial channel of local mode; nullptr before the first local login.
    virtual TLocalBase* LocalChannel() { return nullptr; }
    // The pnParam1 of the page OperateEquipmentType selects; nullptr when it
    // selects none.
    virtual QWidget* PageOfCurrentType() { return nullptr; }
    // The pnParam1 of the page of an equipment type, shown or not; nullptr
    // when the type selects none.
    virtual QWidget* PageOfType(const QString& /*equipmentType*/) { return nullptr; }
    // The equipment type the tree holds for a booster; empty when no node
    // has its code.
    virtual QString BoosterType(const QString& /*equipmentCode*/) { return {}; }
    // The main window's pnParam1 (not the test panel) is showing.
    virtual bool PageAreaVisible() { return false; }
    // Runs the query button's click handler of a page.
    virtual void PressQueryButton(QWidget* /*pnParam1*/) {}
    // Stops the request spacing timer early (a set has been fully answered).
    virtual void StopIntervalClick() {}

    // The request being sent comes from the automatic refresh, not from the user.
    virtual bool AutomaticRefresh() { return false; }
};

// A window bound to one booster that takes the values of that booster's
// replies while it is open, before the page does. The list keeps this order
// whichever window opens first; one sink per place.
enum class TSinkOrder { AntennaTool, EditWindow, TestPanel };

struct TValueSink {
    TSinkOrder Order = TSinkOrder::AntennaTool;
    // The Orbel ID code of the booster the window is bound to.
    QString Booster;
    // The window; its sink leaves the list when it is destroyed.
    QPointer<QObject> Window;
    // One value of that booster; false when the window takes none now (it
    // is hidden), so the next sink or the page has it.
    std::function<bool(const TCommPackInfo&)> Take;
};

// One request chunk the relay handed to a channel, or that could not go
// out, as the history records it.
struct TSentChunk {
    QString Key;            // the booster's Orbel ID code: pairs the chunk with its reply
    QString Site;           // the booster's name (local mode: its ID code)
    QString EquipmentType;  // resolves the data unit's codes
    QString DataUnit;
    QString Frame;   // the frame as sent; through the server, one built from the chunk alone
    QString Serial;  // the frame's serial number where the channel numbers it (local mode)
    bool Poll = false;  // sent by the automatic refresh, not by the user
    bool Sent = false;
};

// What a cache replay put on the page.
struct TCacheReplay {
    int Entries = 0;          // cached replies and reports shown
    bool QueryReply = false;  // one of them was a query reply: the page holds the booster's values
    QDateTime Arrived;        // when the last of them arrived
};

// The chunks of one request to a booster, and the booster as it was when
// the request was sent: its replies are resolved and followed up with it.
struct TSendDataInfo {
    int AllRecord = 0;     // chunks of the last request
    int RecRecord = 0;     // replies counted since
    QStringList lstValue;  // complete "01" messages of the chunks not yet sent, in order
    // For the history: the data units of lstValue, in step, and the request's
    // operate flag, site name (the booster's name) and whether it came from
    // the automatic refresh.
    QStringList Chunks;
    QString OperateFlag, Site;
    bool Poll = false;
    QString EquipmentCode, EquipmentType;
    // Replies of the last request are still to come.
    bool Pending() const { return RecRecord < AllRecord; }
    TCurrentBooster Booster() const { return {Site, EquipmentCode, EquipmentType, {}}; }
};

class TRelay : public QObject {
    Q_OBJECT
public:
    // The frame overhead in hex characters (17 bytes besides the data unit).
    static constexpr int FrameOverheadChars = 34;
    static constexpr int LocalSendWaitMs = 800;
    static constexpr int LocalSettleWaitMs = 300;

    // The engine writes the values into the page; it may be nullptr (no page routing).
    TRelay(TRelayHost* host, TPageEngine* engine, QObject* parent = nullptr);

    // Splits the data unit for MaxPackageLen and sends it for the current
    // booster: in local mode each chunk to the serial channel, one at a
    // time with the unit's gap after each; in remote mode the first through
    // the server with the rest queued. Returns at once.
    void SendDataToAdd(const QString& operateFlag, const QString& dictate);
    // The same for a given booster (a window bound to one).
    void SendDataToAdd(const QString& operateFlag, const QString& dictate, const TCurrentBooster& booster);
    // The chunks a data unit is sent in at the given MaxPackageLen.
    static QStringList SplitDictate(const QString& dictate, int maxPackageLen);

    // A relayed frame: the payload of a server message "01". Never throws.
    void NetPackageShow(const QString& s);
    // flag + "^" + code + "#" + data unit: resolves with the booster's type
    // (ReplyType), updates the tree icons, routes the values and keeps the cache.
    void AddToRecQueryPack(const QString& s);
    // Routes a booster's resolved values: to the first sink bound to that
    // booster that takes them, else to the page when it is the current booster.
    void OnRecQueryPack(const QString& equipmentCode, const TCommPackList& lst);
    // A window joins the sinks while it is open; it takes the place of the
    // sink of its order, if any.
    void JoinSinks(TValueSink sink);
    void LeaveSinks(TSinkOrder order);
    // The booster the sink of that order is bound to; empty when none is in the list.
    QString SinkBooster(TSinkOrder order) const;
    // The type a booster's replies are resolved with: its pending request's,
    // else the tree's, else its last request's, else the current booster's.
    QString ReplyType(const QString& equipmentCode) const;
    // The cached entries of a booster shown again, in order (selecting it
    // in the tree).
    TCacheReplay ReplayCache(const QString& equipmentCode);

    // A query or set reply the serial channel resolved: routed as any, and
    // recorded against the request of its frame serial number (-1: unknown).
    void LocalReply(const QString& equipmentCode, const TCommPackList& lst, int serial = -1);
    // Hands on the alarm reports of the serial channel (alarmReported).
    void AttachLocalChannel(TLocalBase& channel);

    // The time replies are stamped with in the cache; tests replace it.
    std::function<QDateTime()> Clock = &QDateTime::currentDateTime;

    // The unit's gap after each local chunk (LocalSendWaitMs +
    // LocalSettleWaitMs) before the next chunk of any request goes; tests
    // shorten it.
    void SetLocalGapMs(int ms) { m_localGap.setInterval(ms); }
    // The gap after a local chunk ended: the next waiting chunk goes.
    void LocalGapEnded();
    // Local chunks not sent yet.
    qsizetype LocalChunksWaiting() const { return m_localChunks.size(); }

    QHash<QString, TSendDataInfo> lstSendData;  // per Orbel ID code, kept for the run
    QStringList lstRecQueryPack;                 // code + "#" + data unit, in arrival order

signals:
    // Each value put on the page of the current type.
    void pageValueShown(const TCommPackInfo& item);
    // Alarm states for the tree's icons (remote mode): code + ":" + level +
    // ";" per parameter, told whether they come from the unit's own report.
    void alarmReading(const QString& equipmentCode, const QString& codeContent, bool report);
    // One communication log line; LogDefaultColor = the log's default colours.
    void logLine(const QString& s, quint32 color);
    // A relayed query ("02") or set ("03") reply of a booster has been handled.
    void replyHandled(const QString& equipmentCode, const QString& flag);

    // For the history, each as it happens and in that order: a request chunk
    // went out (or could not); a query or set reply of a booster came, with
    // the frame's serial number where the channel knows it (-1: unknown); an
    // alarm report came, under the site it is recorded for.
    void chunkSent(const TSentChunk& chunk);
    void replyReceived(const QString& equipmentCode, const TCommPackList& lst, int serial);
    void alarmReported(const QString& site, const TCommPackList& lst);

private:
    void Log(const QString& s, quint32 color);
    // Resolves, routes and caches; the resolved list for the history.
    TCommPackList addToRecQueryPack(const QString& flag, const QString& code, const QString& dataUnit,
                                    const QString& type);
    // A set has been fully answered: the values now valid are asked for.
    void followUpSet(const TSendDataInfo& info);
    // The request being sent now comes from the automatic refresh.
    bool pollRequest() const;
    void reportChunk(const QString& key, const QString& site, const QString& type, const QString& flag,
                     const QString& chunk, const QString& frame, const QString& serial, bool poll, bool sent);

    // Per booster: its cached query reply (the entry as cached) and when the
    // last of its cached entries arrived.
    struct TCacheTimes {
        QString QueryEntry;
        QDateTime Last;
    };
    QHash<QString, TCacheTimes> m_cacheTimes;
    QList<TValueSink> m_sinks;  // in their order

    TRelayHost* m_host;
    TPageEngine* m_engine;
    // Local chunks in the order their requests came, each with its booster
    // and whether its request came from the automatic refresh.
    struct TLocalChunk {
        QString Flag, Chunk, Site, Type;
        bool Poll = false;
    };
    void sendLocalChunk(const TLocalChunk& c);
    QList<TLocalChunk> m_localChunks;
    QTimer m_localGap;
};

// Makes the relay the handler of relayed frames (code 0x01) on the link.
void AttachRelay(TServerLink& link, TRelay& relay);
