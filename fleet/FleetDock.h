#pragma once
// The "Fleet" dock below the tree: a summary line of the boosters online,
// offline and in alarm, and a table of those offline or in alarm (remote
// mode), kept from the tree's signals; desktop notices of changes. In local
// mode only the attached unit's state shows.
#include "fleet/DesktopNotifier.h"
#include "fleet/FleetState.h"
#include "protocol/ValueFormat.h"

#include <QDockWidget>
#include <QHash>
#include <functional>

class QLabel;
class QLineEdit;
class QTableView;
class TFleetTable;
class TIniFile;

class TFleetDock : public QDockWidget {
    Q_OBJECT
public:
    // `ini`: ClientConfig.ini, or none once the window has let it go.
    TFleetDock(TEquipmentTree& tree, std::function<TIniFile*()> ini, QWidget* parent = nullptr);
    ~TFleetDock() override;

    // A login: remote with the table, local with the unit's line only. The
    // dock shows as the user last left it.
    void StartSession(bool remote);
    // Local mode: the unit found ("00": none attached) and its replies.
    void LocalUnit(const QString& equipmentType, const QString& equipmentCode);
    void LocalReply(const TCommPackList& lst);

    // Tools menu items: the dock's own and "Desktop Notices".
    QAction* miFleet() const;
    QAction* miDesktopNotices() const { return m_miNotices; }

    TFleetState& State() { return m_state; }
    TNoticeGrouper& Notices() { return m_notices; }
    QString SummaryText() const;
    QLineEdit* Filter() const { return m_filter; }
    QTableView* Table() const { return m_table; }
    // The table's shown rows as text, a line each, cells joined by "|".
    QStringList TableText() const;
    // Selects the booster of a shown row in the tree (a double click, Enter).
    void ActivateRow(int row);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild(TFleetState::TReset how);
    void refresh();
    void saveShown(bool shown);
    void miDesktopNoticesClick(bool checked);
    void showLocal();

    TEquipmentTree& m_tree;
    std::function<TIniFile*()> m_ini;
    TFleetState m_state;
    TNoticeGrouper m_notices;
    TFleetTable* m_model = nullptr;
    QLabel* m_summary = nullptr;
    QLineEdit* m_filter = nullptr;
    QTableView* m_table = nullptr;
    QAction* m_miNotices = nullptr;
    bool m_remote = true;
    bool m_newSession = true;  // the next load starts a session
    quint64 m_shownVersion = 0;
    QString m_currentCode;     // the booster of the table's current row
    bool m_refreshing = false;  // the rows are being made again
    // Local mode: the unit and the last alert level of each of its type's alarm codes.
    QString m_localCode;
    QString m_localType = QStringLiteral("00");
    QHash<QString, int> m_localLevels;
};
