#include "mainwindow/MainF.h"

#include "channels/ServerText.h"
#include "mainwindow/CommLog.h"
#include "widgets/DialogService.h"
#include "channels/LocalCom.h"
#include "protocol/OrbelError.h"
#include "protocol/PublicU.h"
#include "mainwindow/SettingsTransfer.h"
#include "mainwindow/TestParamPanel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDockWidget>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QTreeWidget>

namespace {

QString Title() { return TfrmMain::tr("Orbel Remote Monitoring and Control System"); }

}  // namespace

TfrmMain::TfrmMain(const QString& programDir, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);
    setFont(f);
    resize(937, 485);

    auto& pub = Public();
    pub.Counters.MaxPackageLen = 500;
    pub.Booster.OperateEquipmentType = QStringLiteral("00");
    pub.Settings.DictateTest = false;

    m_engine = std::make_unique<TPageEngine>(this);
    // After the engine's own handler, which ends the spacing.
    connect(&m_engine->timIntervalClick(), &QTimer::timeout, this, &TfrmMain::RunHeldSelectionQuery);
    m_typeForms = std::make_unique<TTypeForms>(m_engine.get());
    m_link = std::make_unique<TServerLink>();
    m_relay = std::make_unique<TRelay>(this, m_engine.get());
    m_settings = new TSettingsTransfer(*this, programDir);
    connect(m_relay.get(), &TRelay::pageValueShown, m_settings, &TSettingsTransfer::PageValueShown);
    connect(m_relay.get(), &TRelay::logLine, this, &TfrmMain::CommInfoHint);
    connect(m_relay.get(), &TRelay::alarmReading, this, &TfrmMain::AlarmReading);
    connect(m_relay.get(), &TRelay::replyHandled, this, &TfrmMain::RelayReplyHandled);

    buildLayout();
    buildMenus();
    m_propertyWait.setSingleShot(true);
    m_propertyWait.setInterval(PropertyWaitMs);
    connect(&m_propertyWait, &QTimer::timeout, this, &TfrmMain::PropertyWaitEnded);
    m_timLayout.setSingleShot(true);
    m_timLayout.setInterval(LayoutSaveDelayMs);
    connect(&m_timLayout, &QTimer::timeout, this, &TfrmMain::SaveLayout);
    watchDock(dkTree);
    connect(&m_dataState, &TPageDataState::Changed, lblDataState, &QLabel::setText);
    connect(&m_engine->timIntervalClick(), &QTimer::timeout, &m_dataState, &TPageDataState::SpacingEnded);

    m_tree = std::make_unique<TEquipmentTree>(TreeView, *this);
    m_tree->Register(*m_link);
    buildTreeMenu();
    buildShortcuts();
    AttachRelay(*m_link, *m_relay);
    // A recovery's answer names the user it is for: it answers the oldest
    // pending recovery of that user.
    m_link->SetReplyHandler(
        0x14, [this](const QString& s, const TRequestRecord&) { FindUserPasswordReturn(s); },
        [](const QString& s, const TRequestRecord& r) {
            return s.section(ServerText::RecoverySep, 0, 0) == r.Field(QStringLiteral("UserName"));
        });

    m_config = LoadClientConfig(programDir, [](const QString& text) { Dialogs().Error(Title(), text); });
    miAlarmFlash->setChecked(m_config.AlarmFlash);
    const QString codePageName = TClientConfig(*m_config.FParamIni).CodePage();
    const TCodePage codePage(codePageName);
    // Said at start, not found out from garbled names in the tree.
    if (!codePage.Known()) Dialogs().Error(Title(), TCodePage::UnknownNameMessage(codePageName));
    m_link->SetCodePage(codePage);

    connect(m_link.get(), &TServerLink::CommInfoHint, this,
            [this](const QString& s, quint32 c) { CommInfoHint(s, c); });
    // A box raised by a server message must not hold the dispatcher.
    connect(m_link.get(), &TServerLink::Information, this,
            [](const QString& caption, const QString& text) { Dialogs().InformationNotice(caption, text); });
    connect(m_link.get(), &TServerLink::Outage, this, &TfrmMain::LinkOutage);
    connect(m_link.get(), &TServerLink::Restored, this, &TfrmMain::LinkRestored);
    connect(m_link.get(), &TServerLink::ReloginRefused, this,
            [this](const QString&, const QString& reason) { LinkReloginRefused(reason); });
}

TfrmMain::~TfrmMain()
{
    Panel3->removeEventFilter(this);
    Panel5->removeEventFilter(this);
    dkTree->removeEventFilter(this);
    // The tree and the relay hold this window as their host: they go first,
    // after the docks that follow the tree.
    for (const QPointer<QDockWidget>& dock : std::as_const(m_treeDocks)) delete dock.data();
    m_offlineSince = nullptr;
    m_tree.reset();
    m_relay.reset();
    m_link.reset();
    // The pages' panels live in pnParam1 and are deleted with it; the page
    // objects keep only guarded pointers to them.
    m_typeForms.reset();
}

void TfrmMain::AddTreeDock(QDockWidget* dock, const QList<QAction*>& toolsItems)
{
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    splitDockWidget(m_treeDocks.isEmpty() ? dkTree : m_treeDocks.last().data(), dock, Qt::Vertical);
    m_treeDocks << dock;
    watchDock(dock);
    menuBar()->findChild<QMenu*>(QStringLiteral("miTool"))->insertActions(miRestartComputer, toolsItems);
}

void TfrmMain::MainWindowTextDisplay()
{
    const QString caption = Title() + QLatin1Char('(') + Public().Settings.SoftWareVerNumber + QLatin1Char(')');
    // The application title: captionless message boxes are titled with it,
    // and the desktop appends it to every window's title that does not end
    // with it. Being the caption itself, it is not appended to this one, so
    // the product's name shows once.
    QGuiApplication::setApplicationDisplayName(caption);
    setWindowTitle(caption);
}

void TfrmMain::FormShow()
{
    MainWindowTextDisplay();
    assignMnemonics();
    mountPages();
    m_engine->SetAlarmFlashing(miAlarmFlash->isChecked(), pagePanels());
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

int TfrmMain::TreeWidth() const { return dkTree->width(); }

void TfrmMain::watchDock(QDockWidget* dock)
{
    // A drag of the column's edge resizes the docks; moving or floating one
    // says so.
    dock->installEventFilter(this);
    connect(dock, &QDockWidget::dockLocationChanged, this, &TfrmMain::layoutChanged);
    connect(dock, &QDockWidget::topLevelChanged, this, &TfrmMain::layoutChanged);
}

QList<QDockWidget*> TfrmMain::columnDocks() const
{
    QList<QDockWidget*> docks{dkTree};
    for (const QPointer<QDockWidget>& dock : m_treeDocks)
        if (dock) docks << dock.data();
    return docks;
}

void TfrmMain::layoutChanged()
{
    if (m_layoutRestored) m_timLayout.start();  // a drag resizes many times: one write when it rests
}

void TfrmMain::applyDefaultLayout(int treeWidth)
{
    const QList<QDockWidget*> docks = columnDocks();
    for (QDockWidget* dock : docks) dock->setFloating(false);
    addDockWidget(Qt::LeftDockWidgetArea, dkTree);
    for (int i = 1; i < docks.size(); ++i) {
        addDockWidget(Qt::LeftDockWidgetArea, docks[i]);
        splitDockWidget(docks[i - 1], docks[i], Qt::Vertical);
    }
    resizeDocks({dkTree}, {treeWidth}, Qt::Horizontal);
    if (docks.size() > 1) {
        // The tree keeps the larger part of the column's height.
        QList<int> heights{height() * 3 / 5};
        for (int i = 1; i < docks.size(); ++i) heights << height() * 2 / 5 / int(docks.size() - 1);
        resizeDocks(docks, heights, Qt::Vertical);
    }
}

void TfrmMain::restoreLayout()
{
    if (m_layoutRestored) return;
    m_layoutRestored = true;
    QByteArray state;
    int treeWidth = ClientConfigKeys::TreeWidth.Default;
    if (m_config.FParamIni) {
        const TClientConfig config(*m_config.FParamIni);
        state = config.WindowLayout();
        treeWidth = config.TreeWidth();
    }
    if (!state.isEmpty() && restoreState(state)) return;
    // A width from a larger screen (or a hand-edited file) leaves the page half the window.
    applyDefaultLayout(qBound(TreeMinWidth, treeWidth, qMax(ClientConfigKeys::TreeWidth.Default, width() / 2)));
}

void TfrmMain::ResetLayout()
{
    applyDefaultLayout(ClientConfigKeys::TreeWidth.Default);
    dkTree->setVisible(Public().Login.RemoteMode);
    // Through the docks' own switches, so that each keeps that it shows.
    for (QDockWidget* dock : columnDocks())
        if (dock != dkTree && dock->isHidden()) dock->toggleViewAction()->trigger();
    m_layoutRestored = true;
    SaveLayout();
}

void TfrmMain::SaveLayout()
{
    m_timLayout.stop();
    // Before the first login nothing has been arranged or restored yet.
    if (!m_layoutRestored || !m_config.FParamIni) return;
    const TClientConfig config(*m_config.FParamIni);
    const QByteArray state = saveState();
    if (state == config.WindowLayout()) return;
    try {
        config.WriteWindowLayout(state);
    } catch (const TAppError& e) {
        Dialogs().Error(QString(), e.Message());
    }
}

bool TfrmMain::FormCloseQuery()
{
    if (Dialogs().Confirm(QString(), tr("Exit Software?"), TConfirmButtons::YesNo) != TDialogAnswer::Yes)
        return false;
    SaveLayout();
    m_config.Release();
    return true;
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && qobject_cast<QDockWidget*>(watched)) layoutChanged();
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Panel3) {
            Panel3DblClick();
            return true;
        }
        if (watched == Panel5) {
            Panel5DblClick();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::Panel5DblClick()
{
    Dialogs().Information(tr("File Path"), QCoreApplication::applicationFilePath());
}

void TfrmMain::SwitchCommLog()
{
    m_log->Switch();
    miTestParameter2->setVisible(m_log->IsOn() && !Public().Login.RemoteMode);
}

void TfrmMain::CommInfoHint(const QString& s, quint32 color) { m_log->Hint(s, color); }

QString TfrmMain::HeaderText() const { return lblEquipmenAddress->text(); }

QString TfrmMain::HeaderState() const { return lblDataState->text(); }

QString TfrmMain::StatusText() const { return lblStatus->text(); }

void TfrmMain::SetFilesHint(const QString& text) { lblStatus->setToolTip(text); }

QString TfrmMain::FilesHint() const { return lblStatus->toolTip(); }

void TfrmMain::SetHistoryState(const QString& text)
{
    lblHistoryState->setText(text);
    lblHistoryState->setAccessibleName(text);
    lblHistoryState->setVisible(!text.isEmpty());
}

QString TfrmMain::HistoryStateText() const { return lblHistoryState->text(); }

void TfrmMain::RemoteLoginSucceeded(const QString& serverAddress)
{
    auto& login = Public().Login;
    login.RemoteMode = true;
    miTestParameter2->setVisible(false);
    miSetEquipmentProperty->setVisible(false);
    miRssiPosition2->setVisible(false);
    miHistoryQuery2->setVisible(false);
    miReport2->setVisible(false);
    restoreLayout();
    TreeView->show();
    dkTree->show();
    m_engine->timIntervalClick().stop();
    m_link->timKeepConnect.stop();
    m_statusBeforeRefusal.clear();
    lblStatus->setText(tr(" Server Address:%1   UserName:%2   LoginTime:%3")
                           .arg(serverAddress, login.SuperUser ? tr("SuperUser") : login.OperateUserName,
                                QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    m_link->timRecPackage.start();
    m_dataState.Clear();
    // Replies awaited by the last session are not this one's.
    m_link->EndRequests();
    miEquipmentRecycle->setVisible(!login.SuperUser);
    miRegisterOperate->setVisible(!login.SuperUser);
    miModifyPassword->setVisible(!login.SuperUser);
    emit sessionStarted(true);
    if (login.SuperUser) {
        pnAddBooster->hide();
        m_tree->LoadAllTreeView();
    } else {
        pnAddBooster->show();
        m_tree->LoadUserTreeView(login.OperateUserName);
    }
    m_engine->SetIntervalClick(TPageEngine::IntervalClickRemoteMs);
    m_link->timKeepConnect.start();
}

void TfrmMain::FindUserPasswordReturn(const QString& s)
{
    // Only the answer to a recovery of this user (the link matched it).
    const qsizetype sep = s.indexOf(ServerText::RecoverySep);
    if (sep < 0) return;
    bool ok = false;
    const int result = s.mid(sep + ServerText::RecoverySep.size()).trimmed().toInt(&ok);
    if (ok) emit passwordRecoveryAnswered(result);
}

void TfrmMain::LocalLoginSucceeded(const QString& comText)
{
    Public().Login.RemoteMode = false;
    // Until a unit answers on this port there is none: the last login's
    // unit must not be shown, refreshed or addressed.
    auto& booster = Public().Booster;
    booster.OperateEquipmentType = QStringLiteral("00");
    booster.OperateEquipmentCode.clear();
    booster.OperateEquipmentName.clear();
    booster.OperateInstallAddress.clear();
    if (TLocalBase* channel = LocalChannel()) {
        channel->OperateSiteNumber = QStringLiteral("00");
        channel->OperateEquipmentNumber = QStringLiteral("00");
        m_relay->AttachLocalChannel(*channel);
    }
    hideAllPages();
    m_engine->timRepeatQuery().stop();
    m_heldSelectionQuery.clear();
    m_localPort = comText;
    m_log->Clear();  // the frames of an earlier session are not this unit's
    miRegisterOperate->setVisible(false);  // the accounts are the server's
    setSearchingHeader();
    miTestParameter2->setVisible(Public().Settings.DictateTest);
    m_engine->timIntervalClick().stop();
    m_link->timKeepConnect.stop();
    // The tree belongs to remote mode: the room its dock had goes to the page.
    restoreLayout();
    TreeView->hide();
    dkTree->hide();
    pnAddBooster->hide();
    miEquipmentRecycle->setVisible(false);
    pnSite->show();
    miSetEquipmentProperty->setVisible(true);
    miRssiPosition2->setVisible(true);
    miHistoryQuery2->setVisible(true);
    miReport2->setVisible(true);
    m_testPanel->SetCommandsEnabled(true);
    emit sessionStarted(false);
    m_engine->SetIntervalClick(TPageEngine::IntervalClickLocalMs);
    lblStatus->setText(tr(" Local:%1   LoginTime:%2")
                           .arg(comText, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
}

void TfrmMain::LinkOutage()
{
    m_tree->MarkAllOffline();
    for (TDevicePage* page : m_typeForms->BuiltPages()) setPageButtons(page, false);
    m_testPanel->SetCommandsEnabled(false);
    m_engine->timRepeatQuery().stop();  // the automatic refresh would only empty the page
}

void TfrmMain::LinkReloginRefused(const QString& reason)
{
    // The session is dead: nothing on the screen may look alive, and the
    // user is told why and what brings it back.
    LinkOutage();
    if (m_statusBeforeRefusal.isEmpty()) m_statusBeforeRefusal = lblStatus->text();
    lblStatus->setText(tr(" The server refused the re-login: %1   Use Change User to log in again.").arg(reason));
}

void TfrmMain::LinkRestored()
{
    if (!m_statusBeforeRefusal.isEmpty()) lblStatus->setText(m_statusBeforeRefusal);
    m_statusBeforeRefusal.clear();
    // The re-login reloads the tree; its online states then set the
    // buttons of the current page again booster by booster.
    if (TDevicePage* page = PageOf(Public().Booster.OperateEquipmentType)) setPageButtons(page, true);
}

void TfrmMain::RestartKeepConnect() { m_link->RestartKeepAlive(); }

TLocalBase* TfrmMain::LocalChannel() { return LocalChannelSource ? LocalChannelSource() : nullptr; }

bool TfrmMain::SendServerMessage(const QString& message) { return m_link->Send(message); }

void TfrmMain::SendMessage(const QString& message) { m_link->Send(message); }
