#pragma once
// Folder app/: FM_Client and its start-up; it may use every folder.
//
// The client's start-up: the data module, then every window once, in the
// order the program needs them, wired together. FM_Client runs one of these;
// tests run one against the simulated peers.
#include "accounts/AddEquipmentF.h"
#include "app/ClientLanguage.h"
#include "accounts/LoginF.h"
#include "mainwindow/MainF.h"
#include "accounts/ModifyEquipmentF.h"
#include "accounts/RecycleEquipmentF.h"
#include "historywin/ReportF.h"
#include "tools/RssiPositionF.h"
#include "historywin/HistoryF.h"
#include "history/HistoryRecorder.h"
#include "historywin/TrendF.h"
#include "historywin/TrendMenu.h"
#include "store/NetD.h"

#include <memory>

// The caption of the boxes of the start-up: they come before any window
// that would lend them a title.
inline const QString ClientProductName = QStringLiteral("Orbel Remote Monitoring and Control System");

class TFleetDock;
class TRouterProcess;
class TfrmModifyPassword;

class TClientApp {
public:
    // `databasePath` is the local data file, `programDir` the folder of
    // ClientConfig.ini.
    TClientApp(const QString& databasePath, const QString& programDir);
    ~TClientApp();
    TClientApp(const TClientApp&) = delete;
    TClientApp& operator=(const TClientApp&) = delete;

    // Shows the main window maximized and, once it is up, the login window
    // over it. A modal login runs its own loop (the program); a non-modal
    // one only shows, so a caller can drive it (tests, the start-up check).
    void Start(bool modalLogin = true);

    TdmNet& DataModule() { return *m_dmNet; }
    TfrmMain& Main() { return *m_main; }
    TFleetDock& Fleet() { return *m_fleet; }
    TfrmLogin& Login() { return *m_login; }
    TfrmAddEquipment& AddEquipment() { return *m_addEquipment; }
    TfrmModifyEquipment& ModifyEquipment() { return *m_modifyEquipment; }
    TfrmRecycleEquipment& RecycleEquipment() { return *m_recycleEquipment; }
    TfrmRssiPosition& RssiPosition() { return *m_rssiPosition; }
    // The history, report and trend windows are made when first needed: their
    // grids and charts would otherwise double the time to the login window.
    TfrmHistory& HistoryWindow();
    // The boosters the history window offers: the tree's as it is now, the
    // unit's in local mode.
    QList<THistorySite> HistorySites() const;
    TfrmReport& Report();
    TfrmModifyPassword& ModifyPasswordWindow() { return *m_modifyPassword; }
    History::THistoryRecorder& HistoryRecorder() { return *m_history; }
    TfrmTrend& Trend();
    TTrendMenu& TrendMenu() { return *m_trendMenu; }
    const TClientLanguage& Language() const { return m_language; }
    // The router window's own process, started from the main window's menu.
    TRouterProcess& Routers() { return *m_routers; }

    // Called when "Exit Software?" was answered Yes in the login window.
    std::function<void()> OnExit;

private:
    void showLogin();
    // Opens History.db (beside the local data file) for the relay's records.
    void openHistory();
    // Modal for the program; only shown for a caller that drives it.
    void showWindow(QDialog* window);
    // The login window and the serial channel it makes, to the main window.
    void connectLogin();
    // The edit-booster and recycle-bin windows, reached from the main window's menus.
    void connectEquipmentWindows();
    // The pages' value controls open the trend window.
    void connectTrendMenu();

    // First, so every window is built in the chosen language, and last to go.
    TClientLanguage m_language;
    bool m_modal = true;
    QString m_historyPath;
    std::unique_ptr<History::THistoryRecorder> m_history;
    std::unique_ptr<TdmNet> m_dmNet;
    std::unique_ptr<TfrmMain> m_main;
    TFleetDock* m_fleet = nullptr;  // beside the main window's tree, its child
    std::unique_ptr<TfrmLogin> m_login;
    std::unique_ptr<TfrmAddEquipment> m_addEquipment;
    std::unique_ptr<TfrmModifyEquipment> m_modifyEquipment;
    std::unique_ptr<TfrmRecycleEquipment> m_recycleEquipment;
    std::unique_ptr<TfrmRssiPosition> m_rssiPosition;
    std::unique_ptr<TfrmHistory> m_historyWindow;
    std::unique_ptr<TfrmTrend> m_trend;
    std::unique_ptr<TTrendMenu> m_trendMenu;
    std::unique_ptr<TfrmReport> m_report;
    std::unique_ptr<TfrmModifyPassword> m_modifyPassword;
    std::unique_ptr<TRouterProcess> m_routers;
};
