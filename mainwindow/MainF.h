#pragma once
// mainwindow/ holds the main window and its parts: the page engine, the page
// list, the relay, the equipment tree, the communication log and the
// test-parameter panel. It may use pages/, widgets/, channels/, store/ and
// protocol/, and Qt Widgets; the window folders below it and app/ include it.
//
// The main window: the equipment tree in a dock of the left column, the page area with the
// header line of the current booster and the device pages (or the
// test-parameter panel) on the right, the communication log below it and the
// status line. It owns the server link, the page engine, the pages, the relay
// and the tree, and answers what each of them asks of the window through
// their host interfaces. Its controls are its own: tests find them by name.
#include "store/ClientConfig.h"
#include "mainwindow/BoosterEdits.h"
#include "mainwindow/EquipmentTree.h"
#include "mainwindow/PageDataState.h"
#include "mainwindow/PageEngine.h"
#include "mainwindow/Relay.h"
#include "channels/ServerLink.h"
#include "mainwindow/TypeForms.h"
#include "protocol/ValueFormat.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class QAction;
class QDockWidget;
class QFrame;
class QIcon;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTreeWidget;
class TCommLog;
class TLocalBase;
class TTestParamPanel;
class TSettingsTransfer;

class TfrmMain : public QMainWindow,
                 public TPageEngineHost,
                 public TRelayHost,
                 public TEquipmentTreeHost,
                 public TBoosterEdits {
    Q_OBJECT
public:
    // Reads <programDir>/ClientConfig.ini (the program's folder in use).
    explicit TfrmMain(const QString& programDir, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // What the login window calls once it has logged in. `serverAddress` is
    // its server field, `comText` its COM box text, for the status line.
    void RemoteLoginSucceeded(const QString& serverAddress);
    void LocalLoginSucceeded(const QString& comText);

    // The communication log; a no-op while the log is off.
    void CommInfoHint(const QString& s, quint32 color) override;
    // The log switch: the log panel shows exactly while it is on.
    void SwitchCommLog();
    // The tree's context menu offers what the selected node allows.
    void PopupMenu1Popup();
    // The test panel in place of the page.
    void miTestParameterClick();
    // Double clicks on the test panel's small label since the last reveal
    // of "Restart Server Computer" (the sixth reveals it).
    int ShowRestartCount() const { return m_showRestartCount; }

    // The server's answer to a password recovery: user name "%@%" result;
    // its result goes out as passwordRecoveryAnswered.
    void FindUserPasswordReturn(const QString& s);
    void miAddEquipmentClick();
    // The serial channel lets go of the port while the property window has it.
    void miSetEquipmentPropertyClick();
    // The serial channel of local mode, owned by the login window; the
    // application hands over how to reach it.
    std::function<TLocalBase*()> LocalChannelSource;
    void miRssiPositionClick();
    void miReportClick();
    // "Edit Booster Info": asks the unit for its identity and returns; its
    // replies go to the edit window, which shows when the wait
    // (PropertyWaitMs) ends. A second press meanwhile does nothing.
    static constexpr int PropertyWaitMs = 1200;
    void miModifyEquipmentClick();
    // The wait ended: the edit window shows, for the booster it was asked
    // for; not at all when the selection moved meanwhile.
    void PropertyWaitEnded();
    // The wait before the edit window shows; tests shorten it.
    void SetPropertyWaitMs(int ms) { m_propertyWait.setInterval(ms); }
    // The server took a booster's new name and address: its nodes follow,
    // and the current booster and header line when it is that booster.
    void BoosterEdited(const QString& code, const QString& name, const QString& address) override;
    // The rest of what the edit and recycle-bin windows change.
    void BoosterRestored(const QString& userName, const QString& code) override;
    quint64 TreeLoads() const override;

    // Receivers of the serial channel's signals (local mode): the unit found
    // (or gone, type "00"), and a resolved reply with its frame serial number.
    void OnShowEquipmentWin(const QString& equipmentType, const QString& equipmentCode);
    void OnRecQueryPack(const QString& equipmentCode, const TCommPackList& lst, int serial);

    // The link's outage and its end.
    void LinkOutage();
    void LinkRestored();
    void LinkReloginRefused(const QString& reason);

    TServerLink& Link() { return *m_link; }
    TPageEngine& Engine() { return *m_engine; }
    TTypeForms& TypeForms() { return *m_typeForms; }
    TRelay& Relay() { return *m_relay; }
    TEquipmentTree& Tree() { return *m_tree; }
    // A dock of the application's below the tree, in the same left column,
    // its menu items in Tools before "Restart Server Computer". A dock that
    // follows the tree goes before it: the window deletes it first.
    void AddTreeDock(QDockWidget* dock, const QList<QAction*>& toolsItems);
    // Since when a booster is offline, for the header; an invalid time, or
    // no source, when that is not known.
    void SetOfflineSince(std::function<QTime(const QString& equipmentCode)> since) { m_offlineSince = std::move(since); }
    // Save Settings, Compare With File, Apply Settings File.
    TSettingsTransfer& Settings() { return *m_settings; }
    const TClientConfigState& Config() const { return m_config; }
    // The header line: the booster it is about (HeaderText), then the state
    // of the page's values (HeaderState: querying, their time, no reply...).
    QString HeaderText() const;
    // The width of the left column (the tree's dock). The docks' places and
    // sizes are kept in ClientConfig.ini as "WindowLayout": restored at the
    // first login, written when a dock moves (once it rests) and at close.
    // Without it the column starts at the width an earlier version kept as
    // "TreeWidth" (167 by default).
    int TreeWidth() const;
    void SaveLayout();
    // "View > Reset Layout": every dock back in the left column, shown, the
    // tree above and the rest below it, the column at the default width.
    void ResetLayout();
    static constexpr int TreeMinWidth = 60;
    static constexpr int LayoutSaveDelayMs = 500;
    QString HeaderState() const;
    TPageDataState& DataState() { return m_dataState; }
    QString StatusText() const;
    // The status line's tooltip: which files this run uses.
    void SetFilesHint(const QString& text);
    QString FilesHint() const;
    // The history recorder's state at the end of the status line: why
    // History.db is not being written, hidden while it is.
    void SetHistoryState(const QString& text);
    QString HistoryStateText() const;
    // The page of an equipment type, or nullptr.
    TDevicePage* PageOf(const QString& equipmentType) const;

    // TPageEngineHost
    void SendDataToAdd(const QString& operateFlag, const QString& dictate) override;
    void RestartKeepConnect() override;
    QWidget* CurrentPage() override;
    // The area the device pages are shown in (the trend menu watches it).
    QWidget* PageArea() const { return pnParam1; }
    bool AutoRefreshOn() override;
    void PressQueryButton(QWidget* pnParam1) override;  // also TRelayHost's
    void RequestRefusedBySpacing() override;

    // TRelayHost
    bool SendServerMessage(const QString& message) override;
    QWidget* PageOfCurrentType() override;
    QWidget* PageOfType(const QString& equipmentType) override;
    QString BoosterType(const QString& equipmentCode) override;
    bool PageAreaVisible() override;
    TLocalBase* LocalChannel() override;
    void StopIntervalClick() override;
    // What the relay tells: the alarm states of a reply for the tree's icons,
    // and that a relayed reply of a booster has been handled.
    void AlarmReading(const QString& equipmentCode, const QString& codeContent, bool report);
    void RelayReplyHandled(const QString& equipmentCode, const QString& flag);
    // The test panel shows in place of the page; the booster it is for while it shows.
    bool TestPanelVisible() const;
    QString TestPanelBooster() const;
    bool AutomaticRefresh() override { return m_engine->Refreshing(); }

    // The query a booster selection could not send within the request
    // spacing, sent when the spacing ends.
    void RunHeldSelectionQuery();
    QString HeldSelectionQuery() const { return m_heldSelectionQuery; }

    // TEquipmentTreeHost
    void SendMessage(const QString& message) override;
    void HideSite() override;
    void BoosterSelected(const TBoosterSelection& booster) override;
    void CurrentBoosterState(const QString& type, bool online, bool query) override;
    int PageCount() override { return TTypeForms::EntryCount; }

signals:
    // What the window's commands ask of the windows it does not know; the
    // application connects them.
    // "Change User" has shown this window anew: the login window again, with
    // its focus flag set, modally.
    void changeUserRequested();
    // "Modify User Information": the account window.
    void modifyUserInformationRequested();
    // "Add Booster" in its remote use, "Set Orbel Property" in its property
    // use: the add-booster window, modally (the commands go on when it closes).
    void addBoosterRequested();
    // The identity query's wait ended for the booster still selected: the
    // edit window, filled from the current booster, modally.
    void editBoosterRequested();
    // One identity value of the booster the edit window is for, while it waits or shows.
    void editBoosterValue(const QString& paramCode, const QString& value);
    // "Booster Recycle Bin".
    void recycleBinRequested();
    // "Router Operate" (hidden); FM_Client connects the router window.
    void routerOperateRequested();
    // "Antenna Position Debug": the tool, for the current booster.
    void antennaToolRequested();
    // "History Query".
    void historyRequested();
    // "Monthly report" of the current booster.
    void reportRequested();
    // The server's result of a password recovery, for the recovery window:
    // 0 mailed, 1 the mail failed, 2 user name and e-mail do not match.
    void passwordRecoveryAnswered(int result);
    // A login set the window up for remote or local mode; a remote one
    // before its tree loads.
    void sessionStarted(bool remote);
    // Local mode: the unit the serial channel found ("00": none attached),
    // and each resolved reply of it, once the relay has it.
    void localUnitShown(const QString& equipmentType, const QString& equipmentCode);
    void localReplied(const TCommPackList& lst);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The show steps that come before the login: texts, mounting the pages
    // with the configured style, the alarm flashing timer.
    void FormShow();
    // Closing asks "Exit Software?" first; false when the answer was No.
    bool FormCloseQuery();
    void MainWindowTextDisplay();
    void Panel3DblClick() { SwitchCommLog(); }
    void Panel5DblClick();
    // Asks for the automatic refresh interval in seconds (not saved).
    void miIntervalTimeClick();
    // Asks first; Yes hides the window and shows it again with a new login.
    void miChangeUserClick();
    // Suspends the selected user after asking, or resumes a suspended one.
    void miSuspendClick();
    // Object 0180 (reboot) or 0181 (restore defaults) set on the current booster, after asking.
    void miRebootClick();
    void miRestoreDefaultClick();
    // The sixth double click on the test panel's small label reveals
    // "Restart Server Computer".
    void lblShowRestartDblClick();
    void miRestartComputerClick();
    // Starts or stops the alarm flashing and keeps it as the setting.
    void miAlarmFlashClick(bool checked);
    // Restyles the pages with the item's tag (1 or 2) and keeps it as the setting.
    void miStyleClick(QAction* item);

    // The window's parts (MainLayout.cpp), built in this order, which is also the tab order.
    void buildLayout();
    void buildTreePanel();
    QPushButton* treeButton(const char* name, const QString& text, const QIcon& icon);
    void buildSite(QSplitter* parent);
    QFrame* buildHeader(QFrame* site);
    void buildStatusLine();
    void buildMenus();
    void buildAccountsMenu(QMenu* tools);
    void buildRefreshMenu(QMenu* tools);
    void buildStyleMenu(QMenu* tools);
    void buildTreeMenu();
    // F5 and Ctrl+F anywhere in the window (MainMenus.cpp).
    void buildShortcuts();
    // F5: the page's own Refresh button (its query), pressed as the user would.
    void refreshPageKey();
    // Ctrl+F: "Search Booster" wherever the focus is, when the tree offers it.
    void searchBoosterKey();
    // Alt+letter for the menus, the tree's buttons and a page's buttons.
    void assignMnemonics();
    QSet<QChar> windowMnemonics() const;
    void assignPageMnemonics(TDevicePage* page);
    void mountPages();
    QList<QWidget*> pagePanels() const;
    void mountPage(TDevicePage* page);
    void hideAllPages();
    // Shows the page of a type cleared, its buttons enabled exactly when
    // `online`; nullptr when the type selects none. `equipmentCode`: the
    // booster whose values the page is to show.
    TDevicePage* showPage(const QString& type, bool online, const QString& equipmentCode);
    // Queries the page just shown for the booster, or holds the query until the request spacing ends.
    void queryShownPage(TDevicePage* page, const QString& equipmentCode);
    // The page is to show this booster's values: when it showed another's,
    // the values every refresh keeps are cleared too.
    void takePageFor(TDevicePage* page, const QString& equipmentCode);
    void setPageButtons(TDevicePage* page, bool enabled);
    void setHeader(const QString& type, const QString& tail);
    // Local mode without a unit yet: the header says the port is searched.
    void setSearchingHeader();
    // A reply put values on the page now.
    void pageReplied(const QString& flag);
    QString typeName(const QString& type) const;
    void restartRepeatQuery(bool online);
    // When the booster went offline, as the online states told; invalid
    // when not known (offline since before the login, or never named).
    QTime offlineSince(const QString& equipmentCode) const;
    // The layout kept, else the default one with the column at `treeWidth`.
    void restoreLayout();
    void applyDefaultLayout(int treeWidth);
    void layoutChanged();
    void watchDock(QDockWidget* dock);
    QList<QDockWidget*> columnDocks() const;  // the tree's first
    void confirmAndSet(const QString& question, const QString& dataUnit);

    TClientConfigState m_config;
    std::unique_ptr<TPageEngine> m_engine;
    std::unique_ptr<TTypeForms> m_typeForms;
    std::unique_ptr<TServerLink> m_link;
    std::unique_ptr<TRelay> m_relay;
    std::unique_ptr<TEquipmentTree> m_tree;
    QList<QPointer<QDockWidget>> m_treeDocks;  // below the tree, in its column
    std::function<QTime(const QString&)> m_offlineSince;
    TSettingsTransfer* m_settings = nullptr;  // a child of the window
    int m_showRestartCount = 0;  // lblShowRestart's double clicks
    QString m_heldSelectionQuery;  // booster code
    QHash<QWidget*, QString> m_pageBooster;  // a page's pnParam1: the booster whose values it shows
    QString m_statusBeforeRefusal;  // the login's status line while a refused re-login is shown
    QTimer m_timLayout;             // a dock rests: the layout is written
    bool m_layoutRestored = false;  // at the first login
    TPageDataState m_dataState;
    bool m_automaticPress = false;  // a query button pressed by the window, not the user
    QString m_localPort;            // the port of the last local login
    // The booster the identity query went to; the edit window is for it.
    QString m_equipmentPropertyCode;
    QTimer m_propertyWait;  // from the identity query to the edit window

    // The controls the window changes after building them.
    QFrame* Panel1 = nullptr;
    QWidget* pnAddBooster = nullptr;
    QPushButton* btnCreateFolder = nullptr;
    QTreeWidget* TreeView = nullptr;
    QDockWidget* dkTree = nullptr;  // holds Panel1
    QFrame* pnSite = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* lblEquipmenAddress = nullptr;
    QLabel* lblDataState = nullptr;  // the end of the header line
    QFrame* Panel5 = nullptr;
    QFrame* pnParam1 = nullptr;
    QScrollArea* sbPages = nullptr;  // in pnParam1: scrolls a page larger than the room
    QWidget* pnPages = nullptr;      // sbPages' content: the pages' own pnParam1 panels
    TTestParamPanel* m_testPanel = nullptr;  // pnParam2
    TCommLog* m_log = nullptr;               // Panel4
    QLabel* lblStatus = nullptr;
    QLabel* lblHistoryState = nullptr;  // permanent, after lblStatus
    QAction* miTestParameter2 = nullptr;
    QAction* miRestartComputer = nullptr;
    QAction* miRegisterOperate = nullptr;  // "Accounts"
    QAction* miModifyPassword = nullptr;
    QAction* miSetEquipmentProperty = nullptr;
    QAction* miRssiPosition2 = nullptr;  // Tools, local mode
    QAction* miReport2 = nullptr;        // Tools, local mode
    QAction* miAddEquipment = nullptr;
    QAction* miStyle1 = nullptr;
    QAction* miStyle2 = nullptr;
    QAction* miOpenQuery = nullptr;
    QAction* miIntervalTime = nullptr;
    QAction* miAlarmFlash = nullptr;
    QAction* miRouter = nullptr;
    QMenu* PopupMenu1 = nullptr;  // the tree's context menu
    QAction* miTestParameter = nullptr;
    QAction* miCreateFolder = nullptr;
    QAction* miDelFolder = nullptr;
    QAction* miDelEquipment = nullptr;
    QAction* miMoveUp = nullptr;
    QAction* miMoveDown = nullptr;
    QAction* miOutofFolder = nullptr;
    QAction* miIntoFolder = nullptr;
    QAction* miSearchSite = nullptr;
    QAction* miRefreshLoad = nullptr;
    QAction* miSuspend = nullptr;
    QAction* miRssiPosition = nullptr;
    QAction* miHistoryQuery = nullptr;
    QAction* miHistoryQuery2 = nullptr;  // Tools, local mode
    QAction* miReport = nullptr;
    QAction* miReboot = nullptr;
    QAction* miRestoreDefault = nullptr;
    QAction* miModifyEquipment = nullptr;
    QAction* miEquipmentRecycle = nullptr;   // Tools
    QAction* miEquipmentRecycle2 = nullptr;  // the tree's menu
};
