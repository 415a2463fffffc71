#include "mainwindow/Relay.h"
#include "protocol/FrameCodec.h"
#include "channels/LocalCom.h"
#include "mainwindow/PageEngine.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include "channels/ServerLink.h"
#include "channels/ServerMessages.h"
#include <QMetaMethod>
#include <QPointer>
#include <QWidget>
#include <algorithm>

TRelay::TRelay(TRelayHost* host, TPageEngine* engine, QObject* parent)
    : QObject(parent), m_host(host), m_engine(engine)
{
    m_localGap.setSingleShot(true);
    m_localGap.setInterval(LocalSendWaitMs + LocalSettleWaitMs);
    connect(&m_localGap, &QTimer::timeout, this, &TRelay::LocalGapEnded);
}

void TRelay::Log(const QString& s, quint32 color) { emit logLine(s, color); }

bool TRelay::pollRequest() const { return m_host && m_host->AutomaticRefresh(); }

void TRelay::reportChunk(const QString& key, const QString& site, const QString& type, const QString& flag,
                         const QString& chunk, const QString& frame, const QString& serial, bool poll, bool sent)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&TRelay::chunkSent))) return;  // nobody keeps it
    QString text = frame;
    if (text.isEmpty()) {
        // The server numbers and addresses the frame it relays: the history
        // keeps one built from the request alone, which splits the same way.
        try {
            text = BuildFrame(TFrameAddress{QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("00"),
                                            QStringLiteral("00")},
                              flag, chunk, 0);
        } catch (...) {
            text = chunk;
        }
    }
    emit chunkSent(TSentChunk{key, site, type, chunk, text, serial, poll, sent});
}

void TRelay::LocalReply(const QString& equipmentCode, const TCommPackList& lst, int serial)
{
    OnRecQueryPack(equipmentCode, lst);
    emit replyReceived(equipmentCode, lst, serial);
}

void TRelay::AttachLocalChannel(TLocalBase& channel)
{
    // Every local login attaches the one channel again: one connection.
    connect(&channel, &TLocalBase::alarmReported, this, &TRelay::alarmReported, Qt::UniqueConnection);
}

void TRelay::LocalGapEnded()
{
    m_localGap.stop();
    if (m_localChunks.isEmpty()) return;
    sendLocalChunk(m_localChunks.takeFirst());
    m_localGap.start();
}

void TRelay::sendLocalChunk(const TLocalChunk& c)
{
    if (TLocalBase* channel = m_host ? m_host->LocalChannel() : nullptr) {
        channel->SendToEquipment(c.Flag, c.Chunk);
        const TSentFrame& f = channel->LastSent;
        reportChunk(c.Site, c.Site, c.Type, c.Flag, c.Chunk, f.Frame, f.Serial ? QString::number(f.Serial) : QString(),
                    c.Poll, f.Written);
    } else {
        reportChunk(c.Site, c.Site, c.Type, c.Flag, c.Chunk, QString(), QString(), c.Poll, false);
    }
}

// maxPackageLen counts bytes and dictate is hex text, two characters a byte. Each object starts
// with a length byte that counts itself. With a package size of 22 the limit is 44 characters,
// which leaves 10 beside the overhead of 34: "0400010104000202" holds two objects of 4 bytes, 8
// characters each, and becomes "04000101" and "04000202".
QStringList TRelay::SplitDictate(const QString& dictate, int maxPackageLen)
{
    // In 64 bits: twice a package size near INT_MAX does not fit an int.
    const qint64 limit = 2 * qint64(maxPackageLen);
    // A data unit that fits goes out unchanged and its objects are not looked at. An empty one
    // gives one empty chunk, not an empty list, as long as the limit covers the overhead.
    if (dictate.size() + FrameOverheadChars <= limit) return {dictate};
    QStringList chunks;
    QString current;
    QString rest = dictate;
    while (rest.size() > 5) {
        bool ok = false;
        const int n = rest.left(2).toInt(&ok, 16);
        // A length byte that is no positive number would never shorten the
        // rest: the split ends there.
        if (!ok || n <= 0) break;
        // The chunk is closed before the object that would overflow it, so an object is not cut
        // across two chunks.
        if (current.size() + FrameOverheadChars + 2 * qint64(n) > limit) {
            chunks << current;  // even when empty: an object that alone exceeds the limit
            current.clear();
        }
        current += rest.left(2 * n);
        rest = rest.mid(2 * n).trimmed();
    }
    if (!current.isEmpty()) chunks << current;
    return chunks;
}

void TRelay::SendDataToAdd(const QString& operateFlag, const QString& dictate)
{
    SendDataToAdd(operateFlag, dictate, Public().Booster);
}

void TRelay::SendDataToAdd(const QString& operateFlag, const QString& dictate, const TCurrentBooster& booster)
{
    const QStringList chunks = SplitDictate(dictate, Public().Counters.MaxPackageLen);
    if (chunks.isEmpty()) return;

    const bool poll = pollRequest();
    if (!Public().Login.RemoteMode) {
        // The unit's ID code names it in local mode.
        for (const QString& chunk : chunks)
            m_localChunks.append({operateFlag, chunk, booster.OperateEquipmentCode, booster.OperateEquipmentType, poll});
        if (!m_localGap.isActive()) LocalGapEnded();  // the unit is free: the first goes now
        return;
    }

    // Copies: the booster may be the current one, which a handler run by
    // the send may change.
    const QString code = booster.OperateEquipmentCode;
    const QString name = booster.OperateEquipmentName;
    const QString type = booster.OperateEquipmentType;
    QStringList messages;
    for (const QString& chunk : chunks) {
        const ServerMessage::TMessage m = ServerMessage::Relay(code, operateFlag, chunk, name);
        if (m.Refused()) {
            // Nothing of the request goes: a separator would split it on the server.
            Log(m.Refusal, 0x0000FF);
            return;
        }
        messages << m.Text;
    }
    const bool sent = m_host && m_host->SendServerMessage(messages.first());
    reportChunk(code, name, type, operateFlag, chunks.first(), QString(), QString(), poll, sent);
    TSendDataInfo& info = lstSendData[code];
    info.EquipmentCode = code;
    info.EquipmentType = type;
    info.AllRecord = int(messages.size());
    info.RecRecord = 0;
    info.lstValue = messages.mid(1);
    info.Chunks = chunks.mid(1);
    info.OperateFlag = operateFlag;
    info.Site = name;
    info.Poll = poll;
}

void TRelay::NetPackageShow(const QString& s)
{
    try {
        const qsizetype at = s.indexOf(QLatin1Char('@'));
        const qsizetype amp = at < 0 ? -1 : s.indexOf(QLatin1Char('&'), at + 1);
        const qsizetype caret = amp < 0 ? -1 : s.indexOf(QLatin1Char('^'), amp + 1);
        const qsizetype hash = caret < 0 ? -1 : s.indexOf(QLatin1Char('#'), caret + 1);
        if (hash < 0) return;
        const QString code = s.left(at);
        const QString ip = s.mid(at + 1, amp - at - 1);
        const QString port = s.mid(amp + 1, caret - amp - 1);
        const QString source = s.mid(caret + 1, hash - caret - 1);
        const QString name = s.mid(hash + 1).trimmed();

        const QString frame = ReceiveTransFormat(source);
        const QString logText =
            //: the frame as it came, then as it reads once unescaped
            source == frame ? source : tr("%1(Truly %2)").arg(source, frame);
        const QString head = tr("Receive (Equipment:%1  EquipmentIP:%2  EquipmentPort:%3").arg(name, ip, port);

        const qsizetype L = frame.size();
        bool crcOk = false;
        if (L >= 8) {
            const QString got = frame.mid(L - 6, 4);
            crcOk = (got.mid(2, 2) + got.left(2)).compare(GetCRC16(frame.mid(2, L - 8)), Qt::CaseInsensitive) == 0;
        }
        if (!crcOk) {
            Log(head + QStringLiteral(")\r") + logText + tr("  Check code error"), LogDefaultColor);
            return;
        }

        const TOnePackRecord r = ResolveOnePackRecord(frame);
        const QString dataUnit = r.ObjStr;
        Log(head +
                tr("  StationNo.:0x%1  EquipmentNo.:%2  SerialId:%3")
                    .arg(r.SiteNum, QString::number(r.EquipmentNum), QString::number(r.SerialId)) +
                QStringLiteral(")\r") + logText,
            LogDefaultColor);

        if (!NpFlagAccepted(r)) {
            Log(tr("NP interact flag error(error code:0x%1)").arg(r.NPEachFlag), LogRedColor);
            return;
        }
        if (!ResponseFlagAccepted(r)) {
            Log(tr("Response error:%1").arg(Public().Dict.GetResponseFlag(r.ResponseFlag)), LogRedColor);
            bool ok = false;
            const int value = r.ResponseFlag.toInt(&ok, 16);
            if (!ok || value > 1) return;
        }
        const QString flag = r.OperateFlag;
        if (flag == QLatin1String("01") && (r.SerialId < 0x8000 || r.SerialId > 0x8FFF)) {
            Log(tr("Serial number error"), LogRedColor);
            return;
        }

        bool ok = false;
        const int op = flag.toInt(&ok, 10);
        if (!ok) return;
        // The booster's own type, not the one selected now.
        const QString type = ReplyType(code);
        if (op == 1 || op == 2) {
            // A report starts with its type object, which carries no parameter.
            const QString objects = op == 1 ? dataUnit.mid(8).trimmed() : dataUnit;
            const TCommPackList lst = addToRecQueryPack(flag, code, objects, type);
            if (op == 1) emit alarmReported(name, lst);
            else emit replyReceived(code, lst, -1);
        } else if (op == 3 && isSignalConnected(QMetaMethod::fromSignal(&TRelay::replyReceived))) {
            // Only the history reads a set reply's values: resolved only when it listens.
            emit replyReceived(code, ResolveCommPack(Public().Dict, dataUnit, type), -1);
        }
        if (op == 2 || op == 3) {
            const auto it = lstSendData.find(code);
            if (it != lstSendData.end()) {
                ++it->RecRecord;
                if (!it->lstValue.isEmpty()) {
                    const QString next = it->lstValue.takeFirst();
                    const QString chunk = it->Chunks.isEmpty() ? QString() : it->Chunks.takeFirst();
                    const TSendDataInfo info = *it;  // the send may run handlers that change the queue
                    const bool sent = m_host && m_host->SendServerMessage(next);
                    reportChunk(code, info.Site, info.EquipmentType, info.OperateFlag, chunk, QString(), QString(),
                                info.Poll, sent);
                } else if (op == 3 && m_host) {
                    followUpSet(*it);
                }
            }
            emit replyHandled(code, flag);
        }
    } catch (...) {
        // A relayed frame that cannot be handled is dropped without a message.
    }
}

void TRelay::followUpSet(const TSendDataInfo& info)
{
    // A copy: what the host runs may send requests, which change the queues.
    const TCurrentBooster booster = info.Booster();
    m_host->StopIntervalClick();
    if (booster.OperateEquipmentCode == Public().Booster.OperateEquipmentCode) {
        // Still the booster shown: its page shows the values now valid.
        if (m_host->PageAreaVisible())
            if (QWidget* page = m_host->PageOfCurrentType()) m_host->PressQueryButton(page);
        return;
    }
    // The user has moved on: the page shown is another booster's and stays
    // as it is; this booster's values are asked for its cache, so that
    // selecting it again shows them and not the ones before the set.
    QWidget* page = m_host->PageOfType(booster.OperateEquipmentType);
    const QString dataUnit = page ? TPageEngine::QueryParameterSum(page) : QString();
    if (!dataUnit.isEmpty()) SendDataToAdd(QStringLiteral("02"), dataUnit, booster);
}

QString TRelay::ReplyType(const QString& equipmentCode) const
{
    const auto it = lstSendData.constFind(equipmentCode);
    const bool known = it != lstSendData.cend() && !it->EquipmentType.isEmpty();
    if (known && it->Pending()) return it->EquipmentType;
    if (m_host) {
        const QString type = m_host->BoosterType(equipmentCode);
        if (!type.isEmpty()) return type;
    }
    if (known) return it->EquipmentType;
    return Public().Booster.OperateEquipmentType;
}

void TRelay::AddToRecQueryPack(const QString& s)
{
    const qsizetype caret = s.indexOf(QLatin1Char('^'));
    const qsizetype hash = caret < 0 ? -1 : s.indexOf(QLatin1Char('#'), caret + 1);
    if (hash < 0) return;
    const QString code = s.mid(caret + 1, hash - caret - 1);
    addToRecQueryPack(s.left(caret), code, s.mid(hash + 1), ReplyType(code));
}

TCommPackList TRelay::addToRecQueryPack(const QString& flag, const QString& code, const QString& unit,
                                        const QString& type)
{
    const QString dataUnit = unit.trimmed();
    const TCommPackList lst = ResolveCommPack(Public().Dict, dataUnit, type);
    if (Public().Login.RemoteMode) {
        QString alertText;
        for (const TCommPackInfo& item : lst)
            if (item.ErrorHint.isEmpty())
                alertText += item.ParamCode + QLatin1Char(':') + QString::number(item.AlertLevel) + QLatin1Char(';');
        emit alarmReading(code, alertText, flag == QLatin1String("01"));
    }
    OnRecQueryPack(code, lst);

    const QString entry = code + QLatin1Char('#') + dataUnit;
    TCacheTimes& times = m_cacheTimes[code];
    times.Last = Clock();
    if (flag == QLatin1String("02")) {
        const QString key = code + QLatin1Char('#');
        lstRecQueryPack.removeIf([&](const QString& e) { return e.startsWith(key); });
        times.QueryEntry = entry;
    }
    lstRecQueryPack << entry;
    return lst;
}

void TRelay::JoinSinks(TValueSink sink)
{
    LeaveSinks(sink.Order);
    const auto at = std::find_if(m_sinks.begin(), m_sinks.end(), [&](const TValueSink& s) { return s.Order > sink.Order; });
    m_sinks.insert(at, std::move(sink));
}

void TRelay::LeaveSinks(TSinkOrder order)
{
    m_sinks.removeIf([&](const TValueSink& s) { return s.Order == order; });
}

QString TRelay::SinkBooster(TSinkOrder order) const
{
    for (const TValueSink& s : m_sinks)
        if (s.Order == order && s.Window) return s.Booster;
    return {};
}

void TRelay::OnRecQueryPack(const QString& equipmentCode, const TCommPackList& lst)
{
    m_sinks.removeIf([](const TValueSink& s) { return !s.Window; });
    // A copy: a sink may open or close windows, which changes the list.
    const QList<TValueSink> sinks = m_sinks;
    try {
        for (const TCommPackInfo& item : lst) {
            // A window takes only the values of the booster it is bound to.
            const bool taken = std::any_of(sinks.cbegin(), sinks.cend(), [&](const TValueSink& s) {
                return s.Window && s.Take && !s.Booster.isEmpty() && s.Booster == equipmentCode && s.Take(item);
            });
            if (taken || equipmentCode != Public().Booster.OperateEquipmentCode) {
                // Another booster's: the tree and the cache have it, the page does not.
                continue;
            }
            QWidget* page = m_host ? m_host->PageOfCurrentType() : nullptr;
            if (!page) continue;
            if (m_engine) {
                bool ok = false;
                const int type = Public().Booster.OperateEquipmentType.toInt(&ok, 16);
                m_engine->WindowValueShow(page, quint8(ok ? type : 0), item.ParamCode, item.DestContent.trimmed(),
                                          item.ErrorHint, item.AlertLevel);
            }
            emit pageValueShown(item);
        }
    } catch (...) {
        // The first failure ends the display of the remaining values.
    }
}

TCacheReplay TRelay::ReplayCache(const QString& equipmentCode)
{
    const QString key = equipmentCode + QLatin1Char('#');
    // A copy: routing may run other handlers, which may add to the cache.
    const QStringList entries = lstRecQueryPack;
    const TCacheTimes times = m_cacheTimes.value(equipmentCode);
    const QString type = ReplyType(equipmentCode);
    TCacheReplay replay;
    for (const QString& e : entries) {
        if (!e.startsWith(key)) continue;
        ++replay.Entries;
        // Alarm reports alone leave most of the page empty: only a query
        // reply fills it.
        if (!times.QueryEntry.isEmpty() && e == times.QueryEntry) replay.QueryReply = true;
        OnRecQueryPack(equipmentCode, ResolveCommPack(Public().Dict, e.mid(key.size()), type));
    }
    if (replay.Entries > 0) replay.Arrived = times.Last;
    return replay;
}

// The link can keep this handler after the relay is gone; frames are then ignored.
void AttachRelay(TServerLink& link, TRelay& relay)
{
    link.SetHandler(0x01, [r = QPointer<TRelay>(&relay)](const QString& payload) {
        if (r) r->NetPackageShow(payload);
    });
}
