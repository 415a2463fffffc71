#pragma once
// What the fleet dock shows, without widgets: every booster of the tree with
// its line and alarm state and since when, the counts, and the boosters that
// are offline or in alarm, sorted by state then since. Fed from the tree's
// signals; an online-state message costs one lookup per item.
#include "mainwindow/EquipmentTree.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <limits>

// A booster node of the tree as the dock names it.
struct TFleetNode {
    QString Code;
    QString Name;
    QString User;    // the super user's tree: the user node above it
    QString Folder;  // empty at the top level
    QString Type;    // two hex digits
};

// What every item of a message reads, ahead of the names and next to the
// code, so an item touches one place of memory.
struct TFleetLine {
    enum TLine : quint8 { Unknown, Online, Offline };
    TLine Line = Unknown;  // Unknown: no message named it yet (the tree shows it offline)
    bool Alarm = false;
    bool AlarmKnown = false;  // a reading turned its alarm state since it came online
    bool Moved = false;       // its row changes place in the pass under way
    char TypeHex[2] = {};     // Type's two digits
    quint64 Seen = 0;         // the last message that named it: its first item counts
};

struct TFleetBooster : TFleetLine, TFleetNode {
    static constexpr qint64 BeforeLogin = std::numeric_limits<qint64>::min();
    qint64 LineSince = BeforeLogin;   // ms since the epoch
    qint64 AlarmSince = BeforeLogin;
    bool InAlarm() const { return Line == Online && Alarm; }
    bool NotOnline() const { return Line != Online; }
    qint64 Since() const { return InAlarm() ? AlarmSince : LineSince; }
};

// A change worth a desktop notice: an online, normal booster went into alarm
// or offline.
struct TFleetEvent {
    enum TKind { Alarm, Offline };
    TKind Kind;
    QString Name;
};

class TFleetState {
public:
    enum TReset {
        NewSession,  // a login: every state found in the first message is from before it
        Reload,      // the tree was loaded again: no alarm known, the lines stay until the next message
        Edit         // nodes moved, renamed, added or removed: states stay
    };
    void Reset(const QList<TFleetNode>& nodes, TReset how);
    void ApplyOnline(const QList<TreeMessages::TOnlineItem>& items);
    // `report`: from the unit's own report. An alarm found by the first
    // query of a booster that was online at login stood before the login.
    void AlarmChanged(const QString& code, bool alarm, bool report);
    void AllOffline();

    int Total() const { return int(m_boosters.size()); }
    int OnlineCount() const { return m_online; }
    int OfflineCount() const { return Total() - m_online; }
    int AlarmCount() const { return m_alarm; }
    // The boosters in alarm, then those offline, each by since.
    int RowCount() const { return int(m_alarmRows.size() + m_offlineRows.size()); }
    const TFleetBooster& Row(int row) const
    {
        return m_boosters[row < m_alarmRows.size() ? m_alarmRows[row] : m_offlineRows[row - m_alarmRows.size()]];
    }
    const TFleetBooster* Find(const QString& code) const;
    // Counts every pass that changed a count or a row.
    quint64 Version() const { return m_version; }

    std::function<void(const TFleetEvent&)> OnEvent;
    std::function<qint64()> Clock;  // default: the system clock

    // The clock's time now.
    qint64 Now() const { return now(); }

private:
    qint64 now() const;
    void lineChanged(TFleetBooster& b, TFleetBooster::TLine line, qint64 since);
    void place(QList<int>& moved);
    void rebuildRows();
    void event(TFleetEvent::TKind kind, const TFleetBooster& b)
    {
        if (OnEvent) OnEvent({kind, b.Name});
    }

    QList<TFleetBooster> m_boosters;
    QHash<TCodeKey, int> m_index;  // views of the boosters' codes
    QList<int> m_alarmRows, m_offlineRows;
    QList<int> m_moved;  // kept for its capacity
    // The booster of each item of the last message: a fleet's messages list
    // the boosters in the same order, so the hash is asked only on a miss.
    QList<int> m_order;
    int m_online = 0;
    int m_alarm = 0;
    quint64 m_serial = 0;
    quint64 m_version = 0;
    bool m_beforeLogin = true;  // the session's first message is still to come
};
