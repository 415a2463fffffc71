/*
 * Holds every booster in one list and keeps the counts, the code index and the two row lists in
 * step with it. Reset replaces the list; ApplyOnline, AlarmChanged and AllOffline then change
 * states in place. The index, the rows and m_order store positions in that list, so they hold only
 * until the next Reset. Line changes go through lineChanged, which adjusts the counts; after that
 * place moves single rows, or rebuildRows sorts them all afresh.
 */
#include "fleet/FleetState.h"

#include <QDateTime>
#include <algorithm>

using TLine = TFleetBooster::TLine;

qint64 TFleetState::now() const { return Clock ? Clock() : QDateTime::currentMSecsSinceEpoch(); }

// The pointer leads into m_boosters, so the next Reset invalidates it; null for a code the tree
// does not have.
const TFleetBooster* TFleetState::Find(const QString& code) const
{
    const auto it = m_index.constFind(TCodeKey(code));
    return it == m_index.constEnd() ? nullptr : &m_boosters[*it];
}

void TFleetState::Reset(const QList<TFleetNode>& nodes, TReset how)
{
    QHash<QString, TFleetBooster> old;
    if (how != NewSession) {
        old.reserve(m_boosters.size());
        for (TFleetBooster& b : m_boosters) old.insert(b.Code, std::move(b));
    } else {
        m_beforeLogin = true;
    }
    m_index.clear();
    // Its positions belong to the old list and could lie past the end of the new one.
    m_order.clear();
    m_boosters.clear();
    m_boosters.reserve(nodes.size());
    QHash<QString, bool> seen;  // a code twice (the super user's tree): its first node, as the tree's index
    for (const TFleetNode& n : nodes) {
        if (n.Code.isEmpty() || seen.contains(n.Code)) continue;
        seen.insert(n.Code, true);
        // A code not held before gives a default booster: line Unknown, since BeforeLogin.
        TFleetBooster b = old.take(n.Code);
        // Only the node half is overwritten; the line and alarm half keeps what was carried over.
        static_cast<TFleetNode&>(b) = n;
        b.TypeHex[0] = n.Type.size() == 2 ? n.Type[0].toLatin1() : 0;
        b.TypeHex[1] = n.Type.size() == 2 ? n.Type[1].toLatin1() : 0;
        if (how == Reload) {
            // The load forgot every alarm; the lines come with the next message.
            b.Alarm = false;
            b.AlarmKnown = false;
        }
        b.Moved = false;
        m_boosters.append(std::move(b));
    }
    m_online = m_alarm = 0;
    for (qsizetype i = 0; i < m_boosters.size(); ++i) {
        const TFleetBooster& b = m_boosters[i];
        m_index.insert(TCodeKey(b.Code), int(i));
        if (b.Line == TLine::Online) ++m_online;
        if (b.InAlarm()) ++m_alarm;
    }
    rebuildRows();
}

// The old state is taken off the counts before the new one goes on. No alarm is added back, as
// Alarm is set only while online and cleared on leaving it.
void TFleetState::lineChanged(TFleetBooster& b, TLine line, qint64 since)
{
    if (b.Line == TLine::Online) --m_online;
    if (b.InAlarm()) --m_alarm;
    b.Line = line;
    b.LineSince = since;
    if (line == TLine::Online) ++m_online;
    else {
        // Coming online again, its alarm states start afresh (as the tree's).
        b.Alarm = false;
        b.AlarmKnown = false;
    }
}

void TFleetState::ApplyOnline(const QList<TreeMessages::TOnlineItem>& items)
{
    ++m_serial;
    const bool first = m_beforeLogin;
    m_beforeLogin = false;
    const qint64 t = now();
    bool typed = false;
    m_moved.clear();
    // New places start at -1, which forces a lookup by code.
    m_order.resize(items.size(), -1);
    for (qsizetype n = 0; n < items.size(); ++n) {
        const TreeMessages::TOnlineItem& i = items[n];
        int index = m_order[n];
        // The remembered position is only a guess, checked by its code, so a reordered message
        // costs lookups but never hits the wrong booster.
        if (index < 0 || m_boosters[index].Code != i.Code) {
            const auto it = m_index.constFind(TCodeKey(i.Code));
            index = it == m_index.constEnd() ? -1 : *it;
            m_order[n] = index;
            if (index < 0) continue;
        }
        TFleetBooster& b = m_boosters[index];
        if (b.Seen == m_serial) continue;  // the first item of a code holds, as in the tree
        b.Seen = m_serial;
        if (b.TypeHex[0] != i.Type[0].toLatin1() || b.TypeHex[1] != i.Type[1].toLatin1()) {
            b.Type = QString(i.Type);
            b.TypeHex[0] = i.Type[0].toLatin1();
            b.TypeHex[1] = i.Type[1].toLatin1();
            typed = true;
        }
        const TLine line = i.Online ? TLine::Online : TLine::Offline;
        if (b.Line == line) continue;
        const TLine was = b.Line;
        // Read before lineChanged, which clears Alarm on going offline.
        const bool wasNormal = was == TLine::Online && !b.Alarm;
        // A booster first named by the session's first message gets BeforeLogin; one first named
        // by a later message gets that message's time.
        lineChanged(b, line, was == TLine::Unknown && first ? TFleetBooster::BeforeLogin : t);
        // The handler runs before place, so it sees the new counts but the old rows.
        if (line == TLine::Offline && wasNormal) event(TFleetEvent::Offline, b);
        b.Moved = true;
        m_moved.append(index);
    }
    if (!m_moved.isEmpty()) place(m_moved);
    if (typed || !m_moved.isEmpty()) ++m_version;
}

void TFleetState::AlarmChanged(const QString& code, bool alarm, bool report)
{
    const auto it = m_index.constFind(TCodeKey(code));
    if (it == m_index.constEnd()) return;
    TFleetBooster& b = m_boosters[*it];
    const bool known = b.AlarmKnown;
    b.AlarmKnown = true;
    if (b.Line != TLine::Online || b.Alarm == alarm) return;
    b.Alarm = alarm;
    if (alarm) {
        ++m_alarm;
        // A first reading of a booster online since before the login shows
        // what stood then; a report, or a later change, is news.
        const bool news = report || known || b.LineSince != TFleetBooster::BeforeLogin;
        b.AlarmSince = news ? now() : TFleetBooster::BeforeLogin;
        // Narrower than news: a booster that came online at 500 and whose first query finds an
        // alarm at 600 is dated 600 but raises no event.
        if (report || known) event(TFleetEvent::Alarm, b);
    } else {
        --m_alarm;
    }
    b.Moved = true;
    m_moved.clear();
    m_moved.append(*it);
    place(m_moved);
    ++m_version;
}

// Raises no events, and boosters still Unknown keep their state and time.
void TFleetState::AllOffline()
{
    const qint64 t = now();
    for (TFleetBooster& b : m_boosters)
        if (b.Line == TLine::Online) lineChanged(b, TLine::Offline, t);
    rebuildRows();
    ++m_version;
}

// Rows whose booster moved leave their place and go in by their since; a
// message's changes share one time, so they go in at the end, in message order.
void TFleetState::place(QList<int>& moved)
{
    // True takes the row out: its booster is moving or no longer belongs in that list.
    auto stays = [this](bool alarmRows) {
        return [this, alarmRows](int i) {
            const TFleetBooster& b = m_boosters[i];
            return b.Moved || (alarmRows ? !b.InAlarm() : !b.NotOnline());
        };
    };
    m_alarmRows.removeIf(stays(true));
    m_offlineRows.removeIf(stays(false));
    for (int i : std::as_const(moved)) {
        TFleetBooster& b = m_boosters[i];
        b.Moved = false;
        if (!b.InAlarm() && !b.NotOnline()) continue;
        QList<int>& rows = b.InAlarm() ? m_alarmRows : m_offlineRows;
        const qint64 since = b.Since();
        if (rows.isEmpty() || m_boosters[rows.last()].Since() <= since) {
            rows.append(i);
            continue;
        }
        // Needed when a since is older than the last row's: with rows at BeforeLogin, 100 and 300,
        // another BeforeLogin goes in at position 1, behind its equal.
        const auto at = std::upper_bound(rows.begin(), rows.end(), since,
                                         [this](qint64 s, int r) { return s < m_boosters[r].Since(); });
        rows.insert(at, i);
    }
}

void TFleetState::rebuildRows()
{
    m_alarmRows.clear();
    m_offlineRows.clear();
    for (qsizetype i = 0; i < m_boosters.size(); ++i) {
        const TFleetBooster& b = m_boosters[i];
        if (b.InAlarm()) m_alarmRows.append(int(i));
        else if (b.NotOnline()) m_offlineRows.append(int(i));
    }
    // The sort is stable, so boosters with the same since stay in tree order.
    auto bySince = [this](int x, int y) { return m_boosters[x].Since() < m_boosters[y].Since(); };
    std::stable_sort(m_alarmRows.begin(), m_alarmRows.end(), bySince);
    std::stable_sort(m_offlineRows.begin(), m_offlineRows.end(), bySince);
    ++m_version;
}
