#pragma once
// The main window: the equipment tree on the left, the page area with the
// header line of the current booster and the device pages on the right, the
// communication log below it and the status line. It owns the server link,
// the page engine, the pages, the relay and the tree, and answers what each
// of them asks of the window through their host interfaces.
#include "ClientConfig.h"
#include "EquipmentTree.h"
#include "PageEngine.h"
#include "Relay.h"
#include "ServerLink.h"
#include "TypeForms.h"
#include "ValueFormat.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTextEdit;
class QTreeWidget;
class TLocalBase;

class TfrmMain : public QMainWindow,
                 public TPageEngineHost,
                 public TRelayHost,
                 public TEquipmentTreeHost {
    Q_OBJECT
public:
    static constexpr int LogMaxLines = 1000;

    // Reads <programDir>/ClientConfig.ini (the program's folder in use).
    explicit TfrmMain(const QString& programDir, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // What the login window calls once it has logged in. `serverAddress` is
    // its server field, `comText` its COM box text, for the status line.
    void RemoteLoginSucceeded(const QString& serverAddress);
    void LocalLoginSucceeded(const QString& comText);

    // The show steps that come before the login: texts, mounting the pages
    // with the configured style, the alarm flashing timer.
    void FormShow();
    // Closing asks "Exit Software?" first; false when the answer was No.
    bool FormCloseQuery();

    // The communication log; a no-op while the log is off.
    void CommInfoHint(const QString& s, quint32 color) override;
    // The log switch: the log panel shows exactly while it is on.
    void SwitchCommLog();
    int LogLineCount() const;
    void Panel3DblClick() { SwitchCommLog(); }
    void Panel5DblClick();
    void MainWindowTextDisplay();
    // The tree's context menu offers what the selected node allows.
    void PopupMenu1Popup();
    // Asks for the automatic refresh interval in seconds (not saved).
    void miIntervalTimeClick();
    // Asks first; Yes hides the window and shows it again with a new login.
    void miChangeUserClick();
    // Suspends the selected user after asking, or resumes a suspended one.
    void miSuspendClick();
    // Object 0180 (reboot) or 0181 (restore defaults) set on the current booster, after asking.
    void miRebootClick();
    void miRestoreDefaultClick();
    // The test panel in place of the page, and back.
    void miTestParameterClick();
    void SpeedButton1Click();
    // The test panel's own commands: a typed code of four characters loads
    // the value box for it; Query and Set send one object of that code.
    void edtParameterCodeChange(const QString& text);
    void AutoLoadDropDown(const QString& code);
    void btnQueryParamClick();
    void btnSetParamClick();
    // Double clicks on the test panel's small label; the sixth reveals
    // "Restart Server Computer".
    void lblShowRestartDblClick();
    int ShowRestartCount() const { return m_showRestartCount; }
    void miRestartComputerClick();
    // The log's context menu offers what the log holds.
    void PopupMenu2Popup();
    // Restyles the pages with the item's tag (1 or 2) and keeps it as the setting.
    void miStyleClick(QAction* item);

    // The login window again, after "Change User" has shown this window
    // anew: sets the login window's focus flag and shows it modally. The
    // application connects it; the main window knows no login window.
    std::function<void()> OnChangeUser;
    // The serial channel of local mode, owned by the login window; the
    // application connects it.
    std::function<TLocalBase*()> LocalChannelSource;

    // Handlers of the serial channel's events (local mode).
    void OnShowEquipmentWin(TLocalBase* owner, const QString& equipmentType, const QString& equipmentCode);
    void OnRecQueryPack(TLocalBase* owner, const QString& equipmentCode, const TCommPackList& lst);
    void OnCommInfoHint(TLocalBase* owner, const QString& s, quint32 color);

    // The link's outage and its end.
    void LinkOutage();
    void LinkRestored();
    void LinkReloginRefused(const QString& reason);

    TServerLink& Link() { return *m_link; }
    TPageEngine& Engine() { return *m_engine; }
    TTypeForms& TypeForms() { return *m_typeForms; }
    TRelay& Relay() { return *m_relay; }
    TEquipmentTree& Tree() { return *m_tree; }
    const TClientConfigState& Config() const { return m_config; }
    QString HeaderText() const;
    QString StatusText() const;
    // The page of an equipment type, or nullptr.
    TDevicePage* PageOf(const QString& equipmentType) const;

    // TPageEngineHost
    void SendDataToAdd(const QString& operateFlag, const QString& dictate) override;
    void RestartKeepConnect() override;
    QWidget* CurrentPage() override;
    bool AutoRefreshOn() override;
    void PressQueryButton(QWidget* pnParam1) override;  // also TRelayHost's

    // TRelayHost
    bool SendServerMessage(const QString& message) override;
    QWidget* PageOfCurrentType() override;
    bool PageAreaVisible() override;
    TLocalBase* LocalChannel() override;
    void StopIntervalClick() override;
    void TreeIconCheckShow(const QString& equipmentCode, const QString& codeContent) override;
    bool TestPanelVisible() override;
    QString TestPanelCode() override;
    void SetTestPanelValue(const QString& text) override;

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

    // The controls other windows and tests reach by name.
    QFrame* Panel1 = nullptr;
    QWidget* pnAddBooster = nullptr;
    QPushButton* btnAddBooster = nullptr;
    QPushButton* btnCreateFolder = nullptr;
    QTreeWidget* TreeView = nullptr;
    QSplitter* Splitter1 = nullptr;
    QFrame* Panel2 = nullptr;
    QSplitter* Splitter3 = nullptr;
    QFrame* pnSite = nullptr;
    QFrame* pnEquipmenAddress = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* lblEquipmenAddress = nullptr;
    QFrame* Panel5 = nullptr;
    QFrame* pnParam1 = nullptr;
    QFrame* pnParam2 = nullptr;
    QLineEdit* edtParameterCode = nullptr;
    QComboBox* cboSetValue = nullptr;
    QPushButton* btnQueryParam = nullptr;
    QPushButton* btnSetParam = nullptr;
    QLabel* lblQueryValue = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QLabel* lblShowRestart = nullptr;
    QFrame* Panel4 = nullptr;
    QTextEdit* mmoCommInfo = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* lblStatus = nullptr;
    QMenu* miTool = nullptr;
    QAction* miTestParameter2 = nullptr;
    QAction* miRestartComputer = nullptr;
    QMenu* miInterfaceStyle = nullptr;
    QAction* miStyle1 = nullptr;
    QAction* miStyle2 = nullptr;
    QAction* miChangeUser = nullptr;
    QAction* miExit = nullptr;
    QMenu* miRepeatQuery = nullptr;
    QAction* miOpenQuery = nullptr;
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
    QAction* miIntervalTime = nullptr;
    QAction* miAlarmFlash = nullptr;
    QAction* miSuspend = nullptr;
    QAction* miReboot = nullptr;
    QAction* miRestoreDefault = nullptr;
    QMenu* PopupMenu2 = nullptr;  // the log's context menu
    QAction* miCommClearInfo = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void buildMenus();
    void buildTreeMenu();
    void mountPages();
    QList<QWidget*> pagePanels() const;
    void mountPage(TDevicePage* page);
    // The test panel's code, trimmed, its value cleared; empty after asking for one.
    QString testPanelCodeOrAsk();
    void hideAllPages();
    // Shows the page of a type cleared, its buttons enabled exactly when
    // `online`; nullptr when the type selects none. `equipmentCode`: the
    // booster whose values the page is to show.
    TDevicePage* showPage(const QString& type, bool online, const QString& equipmentCode);
    // The page is to show this booster's values: when it showed another's,
    // the values every refresh keeps are cleared too.
    void takePageFor(TDevicePage* page, const QString& equipmentCode);
    void setPageButtons(TDevicePage* page, bool enabled);
    void setHeader(const QString& type, const QString& tail);
    QString typeName(const QString& type) const;
    void restartRepeatQuery(bool online);
    void confirmAndSet(const QString& question, const QString& dataUnit);

    TClientConfigState m_config;
    std::unique_ptr<TPageEngine> m_engine;
    std::unique_ptr<TTypeForms> m_typeForms;
    std::unique_ptr<TServerLink> m_link;
    std::unique_ptr<TRelay> m_relay;
    std::unique_ptr<TEquipmentTree> m_tree;
    int m_showRestartCount = 0;  // lblShowRestart's double clicks
    QString m_heldSelectionQuery;  // booster code
    QHash<QWidget*, QString> m_pageBooster;  // a page's pnParam1: the booster whose values it shows
    QString m_statusBeforeRefusal;  // the login's status line while a refused re-login is shown
};
