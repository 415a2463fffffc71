/*
 * Builds the client's long-lived objects and joins them: menu signals of the main window open the
 * other windows, the relay's traffic goes to the history recorder, and the login window passes its
 * outcome and its serial channel to the main window. Construction only builds and connects; Start
 * shows the main window and queues the login and the opening of the history for the event loop.
 * The history, trend and report windows are made on first use and share one history path. The
 * destructor takes the objects down in an order that keeps the references between them valid.
 */
#include "app/ClientApp.h"
#include "app/RelayHistory.h"
#include "app/RouterProcess.h"
#include "accounts/AccountInput.h"
#include "store/ClientPaths.h"
#include "widgets/DialogService.h"
#include "accounts/FindPasswordF.h"
#include "channels/LocalCom.h"
#include "fleet/FleetWiring.h"
#include "help/HelpMenu.h"
#include "accounts/ModifyPasswordF.h"
#include "protocol/PublicU.h"
#include "widgets/Widgets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

// The order of construction matters: the login window takes the main window's link and settings
// and the data module by reference, and the relay is connected to a recorder that must already
// exist.
TClientApp::TClientApp(const QString& databasePath, const QString& programDir)
    : m_language(TClientLanguage::SettingIn(programDir))
{
    // Boxes without a caption of their own take the product's name, not the
    // program file's.
    QGuiApplication::setApplicationDisplayName(ClientProductName);
    m_dmNet = std::make_unique<TdmNet>(databasePath,
                                       [](const QString& text) { Dialogs().Error(ClientProductName, text); });
    m_main = std::make_unique<TfrmMain>(programDir);
    m_fleet = &AttachFleetDock(*m_main);
    AttachHelpMenu(*m_main);
    // There is something to tell only when the settings object exists and its read error is not
    // empty.
    if (const TIniFile* ini = m_main->Config().FParamIni.get(); ini && !ini->ReadError().isEmpty())
        Dialogs().Error(ClientProductName,
                        ini->ReadError() + QCoreApplication::translate("TClientApp", ". The settings are the defaults "
                                                                                     "for this run, and the file is "
                                                                                     "left as it is."));
    TClientPaths paths;
    paths.ConfigDir = programDir;
    paths.DatabasePath = databasePath;
    m_main->SetFilesHint(paths.Describe().join(QLatin1Char('\n')));
    // The recorder and the history, trend and report windows all get this one path, so the windows
    // read the file that is being written.
    m_historyPath = paths.HistoryPath();
    m_history = std::make_unique<History::THistoryRecorder>();
    ConnectRelayHistory(m_main->Relay(), *m_history);
    QObject::connect(&m_main->Link(), &TServerLink::LinkEnded, m_history.get(),
                     &History::THistoryRecorder::LinkEnded);
    QObject::connect(m_history.get(), &History::THistoryRecorder::StateChanged, m_main.get(),
                     &TfrmMain::SetHistoryState);
    m_login = std::make_unique<TfrmLogin>(m_main->Link(), *m_dmNet, m_main->Config(), programDir);
    connectLogin();
    QObject::connect(m_main.get(), &TfrmMain::passwordRecoveryAnswered, &m_login->FindPasswordWindow(),
                     &TfrmFindPassword::FindPasswordResult);
    m_modifyPassword = std::make_unique<TfrmModifyPassword>(m_main->Link());
    QObject::connect(m_main.get(), &TfrmMain::modifyUserInformationRequested, m_modifyPassword.get(),
                     [this] { ShowModal(m_modifyPassword.get()); });
    // This is only a default. The handler in connectLogin looks at OnExit when the exit is
    // requested, so a caller can replace or clear it after construction.
    OnExit = [] { QCoreApplication::exit(0); };
    connectEquipmentWindows();
    // Report() has to run first, as m_report is null until then. FormShow() precedes showWindow()
    // because a modal window returns only once it is closed.
    QObject::connect(m_main.get(), &TfrmMain::reportRequested, m_main.get(), [this] {
        Report().FormShow();
        showWindow(m_report.get());
    });
    // The sites are worked out anew at each opening, so the window offers the boosters as they are
    // at that moment.
    QObject::connect(m_main.get(), &TfrmMain::historyRequested, m_main.get(), [this] {
        HistoryWindow().FormShow(HistorySites());
        showWindow(m_historyWindow.get());
    });
    connectTrendMenu();
    m_routers = std::make_unique<TRouterProcess>(programDir);
    QObject::connect(m_main.get(), &TfrmMain::routerOperateRequested, m_routers.get(), &TRouterProcess::Open);
}

TfrmReport& TClientApp::Report()
{
    if (!m_report) m_report = std::make_unique<TfrmReport>(m_historyPath);
    return *m_report;
}

TfrmHistory& TClientApp::HistoryWindow()
{
    if (m_historyWindow) return *m_historyWindow;
    m_historyWindow = std::make_unique<TfrmHistory>();
    m_historyWindow->SetHistoryFile(m_historyPath);
    // Given as a function and not as a value: the window is made once and kept, while the current
    // booster's type can change.
    m_historyWindow->EquipmentType = [] { return Public().Booster.OperateEquipmentType; };
    return *m_historyWindow;
}

// In local mode the list holds one site, identified by the current unit's ID code, which is also
// what the recorder writes there. In remote mode it comes from the main window's tree, with the
// login's user name and super-user flag.
QList<THistorySite> TClientApp::HistorySites() const
{
    const TLoginState& login = Public().Login;
    if (!login.RemoteMode)
        return {{QCoreApplication::translate("TClientApp", "Local"), QString::fromLatin1(NoFolderArea), Public().Booster.OperateEquipmentCode}};
    return HistorySitesOf(TEquipmentTree::Boosters(m_main->Tree().TreeView(), login.SuperUser, login.OperateUserName));
}

TfrmTrend& TClientApp::Trend()
{
    if (m_trend) return *m_trend;
    m_trend = std::make_unique<TfrmTrend>();
    m_trend->SetHistoryFile(m_historyPath);
    // Connected when the window is made, so replies recorded earlier do not reach it through this
    // signal.
    QObject::connect(m_history.get(), &History::THistoryRecorder::ReplyRecorded, m_trend.get(),
                     &TfrmTrend::ReplyRecorded);
    return *m_trend;
}

// The menu can ask for the trend window without causing it to be built: with `create` false it
// gets the existing window or null, with `create` true the window is made if needed.
void TClientApp::connectTrendMenu()
{
    // The site as the recorder writes it: the booster's name, or the unit's ID code in local mode.
    m_trendMenu = std::make_unique<TTrendMenu>(
        m_main->PageArea(), [this](bool create) { return create || m_trend ? &Trend() : nullptr; }, [] {
            // Read at each call, so the answer follows the current booster and login mode.
            const TCurrentBooster& b = Public().Booster;
            return TTrendBooster{Public().Login.RemoteMode ? b.OperateEquipmentName : b.OperateEquipmentCode,
                                 b.OperateEquipmentType};
        });
}

void TClientApp::openHistory()
{
    TfrmMain* main = m_main.get();
    // Set before Open(), so a failure while opening can already be shown. The lambda keeps a plain
    // pointer to the main window, which is why the destructor clears it before that window goes.
    m_history->OnWriteError = [main](const QString& text) { main->CommInfoHint(text, LogRedColor); };
    // A file that does not open is said by the recorder (the log and the
    // status line), which keeps trying it.
    m_history->Open(m_historyPath, TClientConfig(*m_main->Config().FParamIni).HistoryDays());
}

void TClientApp::connectLogin()
{
    TfrmMain* main = m_main.get();
    TfrmLogin* login = m_login.get();
    // The main window asks the login window for the channel each time instead of keeping a
    // pointer, since the channel is made later than this connection.
    main->LocalChannelSource = [login]() -> TLocalBase* { return login->LocalChannel(); };
    // No serial channel exists at start-up, so its signals are connected when the login window
    // reports a new one.
    QObject::connect(login, &TfrmLogin::localChannelMade, main, [this, main](TLocalCom* channel) {
        QObject::connect(channel, &TLocalBase::logLine, main, &TfrmMain::CommInfoHint);
        QObject::connect(channel, &TLocalBase::replyResolved, main, &TfrmMain::OnRecQueryPack);
        // The unit hung up, or was found anew: what was sent to it before is not answered.
        QObject::connect(channel, &TLocalBase::unitFound, m_history.get(),
                         &History::THistoryRecorder::LocalLinkEnded);
        // Connected after the recorder's slot on the same signal. Qt runs slots in the order of
        // connection, so the recorder ends the old exchange before OnShowEquipmentWin runs.
        QObject::connect(channel, &TLocalBase::unitFound, main, &TfrmMain::OnShowEquipmentWin);
    });
    QObject::connect(login, &TfrmLogin::loginSucceeded, main, [main, login](bool remote) {
        if (remote)
            main->RemoteLoginSucceeded(main->Link().Host());
        else
            main->LocalLoginSucceeded(login->LocalLoginPort());
    });
    QObject::connect(login, &TfrmLogin::exitRequested, main, [this] {
        if (OnExit) OnExit();
    });
    // "Change User": the login window opens again with the user name field first.
    QObject::connect(main, &TfrmMain::changeUserRequested, login, [this] {
        // Must come before showLogin(), which in modal mode returns only after the login window
        // has closed.
        m_login->AskUserNameFirst();
        showLogin();
    });
}

void TClientApp::connectEquipmentWindows()
{
    // This window, the recycle bin and the add window are children of the main window and are also
    // held by unique_ptr. They must be reset before the main window, or it would delete them as
    // its children and the pointers would delete them again.
    m_modifyEquipment = std::make_unique<TfrmModifyEquipment>(m_main->Link(), *m_main, m_main.get());
    m_recycleEquipment = std::make_unique<TfrmRecycleEquipment>(m_main->Link(), *m_main, m_main.get());
    // m_modal is read when the signal comes, because Start() sets it after these connections are
    // made.
    QObject::connect(m_main.get(), &TfrmMain::editBoosterRequested, m_modifyEquipment.get(),
                     [this] { m_modifyEquipment->ShowForCurrentBooster(m_modal); });
    QObject::connect(m_main.get(), &TfrmMain::editBoosterValue, m_modifyEquipment.get(),
                     &TfrmModifyEquipment::ResolveParameter);
    m_addEquipment = std::make_unique<TfrmAddEquipment>(m_main->Link(), &m_main->Tree(), m_main->Config(), m_main.get());
    m_addEquipment->LoginServerAddress = [this] { return m_login->ServerAddress(); };
    m_addEquipment->LoginComText = [this] { return m_login->ComPortText(); };
    QObject::connect(m_main.get(), &TfrmMain::addBoosterRequested, m_addEquipment.get(),
                     [this] { m_addEquipment->exec(); });
    m_rssiPosition = std::make_unique<TfrmRssiPosition>();
    // The tool passes the booster first and the relay takes it last, so the arguments are
    // reordered here.
    m_rssiPosition->SendDataToAdd = [this](const TCurrentBooster& booster, const QString& flag,
                                           const QString& dictate) {
        m_main->Relay().SendDataToAdd(flag, dictate, booster);
    };
    // The tool takes its booster's values while it is open, before the page.
    QObject::connect(m_main.get(), &TfrmMain::antennaToolRequested, m_rssiPosition.get(), [this] {
        TfrmRssiPosition* tool = m_rssiPosition.get();
        tool->FormShow();
        // Joined before the window is shown: in modal mode showWindow() returns only after
        // closing, and the tool would get no values while open.
        m_main->Relay().JoinSinks({TSinkOrder::AntennaTool, tool->Booster().OperateEquipmentCode, tool,
                                   [tool](const TCommPackInfo& item) {
                                       tool->ResolveParameter(item.ParamCode, item.DestContent);
                                       return true;
                                   }});
        showWindow(tool);
    });
    // QDialog emits finished however the dialog is closed, by accept or by reject, so the tool
    // does not keep taking values once hidden.
    QObject::connect(m_rssiPosition.get(), &QDialog::finished, m_main.get(),
                     [this] { m_main->Relay().LeaveSinks(TSinkOrder::AntennaTool); });
    QObject::connect(m_main.get(), &TfrmMain::recycleBinRequested, m_recycleEquipment.get(),
                     [this] { showWindow(m_recycleEquipment.get()); });
}

TClientApp::~TClientApp()
{
    // What the history still holds is written while the main window can
    // still show a failure.
    m_history->Close();
    // The callback points at the main window, which is destroyed below while the recorder still
    // exists.
    m_history->OnWriteError = nullptr;
    // The windows go before the data module they read from, and before the
    // main window whose link their handlers are registered on.
    m_addEquipment.reset();
    m_recycleEquipment.reset();
    m_rssiPosition.reset();
    m_historyWindow.reset();
    // The menu's function hands out the trend window and would build a new one if called after the
    // reset, so the menu goes first.
    m_trendMenu.reset();
    m_trend.reset();
    m_report.reset();
    m_modifyEquipment.reset();
    m_modifyPassword.reset();
    m_login.reset();
    m_main.reset();
    // The remaining members go in reverse order of declaration: m_routers first, then the data
    // module, and the language last.
    m_history.reset();
}

void TClientApp::Start(bool modalLogin)
{
    // Set before the queued calls run, as showLogin() reads it. With a modal login the first call
    // stays inside exec(), whose own event loop then runs the second, so the history opens while
    // the login is still on screen.
    m_modal = modalLogin;
    // The whole screen even where no window manager maximizes (a bare X server).
    if (QScreen* screen = QGuiApplication::primaryScreen()) m_main->setGeometry(screen->availableGeometry());
    m_main->showMaximized();
    // The login opens once the main window is up, as its show handler would.
    QTimer::singleShot(0, m_login.get(), [this] { showLogin(); });
    // Opening and pruning the history waits until the login window is up:
    // nothing is recorded before a login, and the start-up stays as quick.
    QTimer::singleShot(0, m_main.get(), [this] { openHistory(); });
}

void TClientApp::showLogin() { showWindow(m_login.get()); }

// exec() blocks until the window closes, while open() returns at once. Callers therefore finish
// preparing the window before this call and leave nothing after it that the open window needs.
void TClientApp::showWindow(QDialog* window)
{
    if (m_modal)
        window->exec();
    else
        window->open();
}
