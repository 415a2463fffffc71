#include "MainF.h"

#include "FindPasswordTarget.h"
#include "ServerText.h"
#include "CommLog.h"
#include "FleetDock.h"
#include "DialogService.h"
#include "FindPasswordTarget.h"
#include "LocalCom.h"
#include "OrbelError.h"
#include "PublicU.h"
#include "ServerMessages.h"
#include "ServerText.h"
#include "SettingsTransfer.h"
#include "TestParamPanel.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFrame>
#include <QScopedValueRollback>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

const QString kTitle = QStringLiteral("Orbel Remote Monitoring and Control System");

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
    m_timTreeWidth.setSingleShot(true);
    m_timTreeWidth.setInterval(TreeWidthSaveDelayMs);
    connect(&m_timTreeWidth, &QTimer::timeout, this, &TfrmMain::SaveTreeWidth);
    connect(Splitter1, &QSplitter::splitterMoved, this, &TfrmMain::Splitter1Moved);
    connect(&m_dataState, &TPageDataState::Changed, lblDataState, &QLabel::setText);
    connect(&m_engine->timIntervalClick(), &QTimer::timeout, &m_dataState, &TPageDataState::SpacingEnded);

    m_tree = std::make_unique<TEquipmentTree>(TreeView, *this);
    m_tree->Register(*m_link);
    buildTreeMenu();
    AttachRelay(*m_link, *m_relay);
    // A recovery's answer names the user it is for: it answers the oldest
    // pending recovery of that user.
    m_link->SetReplyHandler(
        0x14, [this](const QString& s, const TRequestRecord&) { FindUserPasswordReturn(s); },
        [](const QString& s, const TRequestRecord& r) {
            return s.section(ServerText::RecoverySep, 0, 0) == r.Field(QStringLiteral("UserName"));
        });

    m_config = LoadClientConfig(programDir, [](const QString& text) { Dialogs().Error(kTitle, text); });
    miAlarmFlash->setChecked(m_config.AlarmFlash);
    const QString codePageName = TClientConfig(*m_config.FParamIni).CodePage();
    const TCodePage codePage(codePageName);
    // Said at start, not found out from garbled names in the tree.
    if (!codePage.Known()) Dialogs().Error(kTitle, TCodePage::UnknownNameMessage(codePageName));
    m_link->SetCodePage(codePage);
    m_fleet = new TFleetDock(*m_tree, [this] { return m_config.FParamIni.get(); }, this);
    addDockWidget(Qt::LeftDockWidgetArea, m_fleet);
    menuBar()->findChild<QMenu*>(QStringLiteral("miTool"))
        ->insertActions(miRestartComputer, {m_fleet->miFleet(), m_fleet->miDesktopNotices()});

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
    // The tree and the relay hold this window as their host: they go first,
    // after the dock that follows the tree.
    delete m_fleet;
    m_tree.reset();
    m_relay.reset();
    m_link.reset();
    // The pages' panels live in pnParam1 and are deleted with it; the page
    // objects keep only guarded pointers to them.
    m_typeForms.reset();
}

void TfrmMain::miIntervalTimeClick()
{
    bool ok = false;
    const QString text = Dialogs().InputBox(QString(), QStringLiteral("Please input interval time(seconds):"),
                                            QString(), ok);
    if (!ok) return;
    bool number = false;
    const int seconds = text.trimmed().toInt(&number);
    if (!number || seconds <= 2) return;
    m_engine->timRepeatQuery().setInterval(seconds * 1000);
    miIntervalTime->setText(QString::number(seconds) + QStringLiteral(" seconds"));
}

void TfrmMain::PopupMenu1Popup()
{
    const TTreeMenuState state = m_tree->PopupMenuState();
    miTestParameter->setVisible(state.TestParameterVisible);
    miTestParameter->setEnabled(state.TestParameterEnabled);
    miAddEquipment->setVisible(state.AddBooster);
    miCreateFolder->setVisible(state.CreateFolder);
    miDelFolder->setVisible(state.DeleteFolder);
    miModifyEquipment->setVisible(state.EditBooster);
    miEquipmentRecycle2->setVisible(state.RecycleBin);
    miDelEquipment->setVisible(state.DeleteBooster);
    miMoveUp->setVisible(state.MoveUp);
    miMoveDown->setVisible(state.MoveDown);
    miOutofFolder->setVisible(state.MoveOutOfFolder);
    miIntoFolder->setVisible(state.MoveIntoFolder);
    miSearchSite->setVisible(state.Search);
    miRefreshLoad->setVisible(state.Refresh);
    miSuspend->setVisible(state.Suspend);
    miSuspend->setChecked(state.SuspendChecked);
    miRssiPosition->setVisible(state.AntennaVisible);
    miRssiPosition->setEnabled(state.AntennaEnabled);
    miReport->setVisible(state.EditBooster);  // any booster: its history is here, online or not
    miReboot->setVisible(state.RebootVisible);
    miReboot->setEnabled(state.RebootEnabled);
    miRestoreDefault->setVisible(state.RestoreVisible);
    miRestoreDefault->setEnabled(state.RestoreEnabled);
}

void TfrmMain::miAddEquipmentClick()
{
    emit addBoosterRequested();
    if (TreeView->topLevelItemCount() == 0) return;
    QTreeWidgetItem* node = TreeView->currentItem();
    if (node && TEquipmentTree::IsBooster(node)) pnSite->show();
    else pnSite->hide();
}

void TfrmMain::miSetEquipmentPropertyClick()
{
    // Both never hold the port at once.
    auto* channel = dynamic_cast<TLocalCom*>(LocalChannel());
    if (channel) channel->CloseCom();
    emit addBoosterRequested();
    if (channel) channel->OpenCom(m_localPort);  // the login window's COM box text
}

void TfrmMain::miChangeUserClick()
{
    if (Dialogs().Confirm(QString(), QStringLiteral("Do you want to quit of the current user and log in again?"),
                          TConfirmButtons::YesNo) != TDialogAnswer::Yes)
        return;
    pnSite->hide();
    hide();
    show();  // the show steps again
    emit changeUserRequested();
}

void TfrmMain::miSuspendClick()
{
    if (!Public().Login.SuperUser) return;
    QTreeWidgetItem* node = TreeView->currentItem();
    if (!node || TEquipmentTree::NodeLevel(node) != 0) return;
    const QString user = node->text(0);
    const int icon = TEquipmentTree::NodeIcon(node);
    const bool suspend = icon != TEquipmentTree::IconUserSuspended;
    const ServerMessage::TMessage message = ServerMessage::UserUseState(suspend, user);
    if (message.Refused()) {
        Dialogs().Information(QString(), message.Refusal);
        return;
    }
    if (!suspend) {
        // The icon follows only a message that went out.
        if (m_link->Send(message.Text))
            m_tree->SetNodeIcon(node, TEquipmentTree::IconUser, TEquipmentTree::IconUser);
        return;
    }
    if (icon != TEquipmentTree::IconUser) return;
    if (Dialogs().Confirm(QString(), QStringLiteral("Do you want to suspend this user?"), TConfirmButtons::YesNo) !=
        TDialogAnswer::Yes)
        return;
    // Replies handled while the question was open may have reloaded the tree.
    node = TreeView->currentItem();
    if (!node || TEquipmentTree::NodeLevel(node) != 0 || node->text(0) != user ||
        TEquipmentTree::NodeIcon(node) != TEquipmentTree::IconUser)
        return;
    if (m_link->Send(message.Text))
        m_tree->SetNodeIcon(node, TEquipmentTree::IconUserSuspended, TEquipmentTree::IconUserSuspended);
}

void TfrmMain::confirmAndSet(const QString& question, const QString& dataUnit)
{
    if (Dialogs().Confirm(QString(), question, TConfirmButtons::YesNo) != TDialogAnswer::Yes) return;
    // Without a current booster the request would go to no one.
    if (Public().Login.RemoteMode && Public().Booster.OperateEquipmentCode.isEmpty()) return;
    // A command the user asked for: it does not wait for the request spacing.
    SendDataToAdd(QStringLiteral("03"), dataUnit);
}

void TfrmMain::miRebootClick()
{
    confirmAndSet(QStringLiteral("Do you want to Reboot Orbel?"), QStringLiteral("04800101"));
}

void TfrmMain::miRestoreDefaultClick()
{
    confirmAndSet(QStringLiteral("Do you want to Restore Default Settings?"), QStringLiteral("04810101"));
}

void TfrmMain::miModifyEquipmentClick()
{
    // Without a current booster the query would go to no one.
    if (Public().Booster.OperateEquipmentCode.isEmpty()) return;
    if (m_propertyWait.isActive()) return;  // the window is about to show
    // The booster the identity query goes to; the window is filled from it,
    // and takes its values (modal in the program) until the wait has ended.
    m_equipmentPropertyCode = Public().Booster.OperateEquipmentCode;
    m_relay->JoinSinks({TSinkOrder::EditWindow, m_equipmentPropertyCode, this, [this](const TCommPackInfo& item) {
                            emit editBoosterValue(item.ParamCode, item.DestContent);
                            return true;
                        }});
    SendDataToAdd(QStringLiteral("02"),
                  QStringLiteral("170A0000000000000000000000000000000000000000001B2200000000000000000000000000000000"
                                 "0000000000000000001730000000000000000000000000000000000000000000093701000000000000"));
    m_propertyWait.start();
}

void TfrmMain::PropertyWaitEnded()
{
    m_propertyWait.stop();
    if (m_equipmentPropertyCode.isEmpty()) return;
    // Another booster selected meanwhile: the window would show its name
    // with the identity of the one asked, so it does not open. Otherwise the
    // replies keep coming to it while it is open (modal in the program).
    if (Public().Booster.OperateEquipmentCode == m_equipmentPropertyCode) emit editBoosterRequested();
    m_relay->LeaveSinks(TSinkOrder::EditWindow);
    m_equipmentPropertyCode.clear();
}

void TfrmMain::miRssiPositionClick()
{
    // Without a current booster its measurements would go to no one.
    if (Public().Login.RemoteMode && Public().Booster.OperateEquipmentCode.isEmpty()) return;
    // The tool is bound to the booster it opens for (it shows that one).
    emit antennaToolRequested();
}

void TfrmMain::miReportClick()
{
    // Without a current booster there is no month to show.
    if (!Public().Booster.OperateEquipmentCode.isEmpty()) emit reportRequested();
}

void TfrmMain::BoosterEdited(const QString& code, const QString& name, const QString& address)
{
    m_tree->RenameBooster(code, name, address);
    // The header and the current booster follow only when it is that booster.
    auto& booster = Public().Booster;
    if (booster.OperateEquipmentCode != code) return;
    booster.OperateEquipmentName = name;
    booster.OperateInstallAddress = address;
    setHeader(booster.OperateEquipmentType, QStringLiteral("   Name: ") + booster.OperateEquipmentName +
                                                QStringLiteral("   Address: ") + booster.OperateInstallAddress);
}

void TfrmMain::miTestParameterClick()
{
    pnParam1->hide();
    m_testPanel->Open(Public().Booster);
    // Its booster's values are its own while it shows; its query goes out
    // with the trimmed code, and its reply is matched the same way.
    m_relay->JoinSinks({TSinkOrder::TestPanel, m_testPanel->Booster().OperateEquipmentCode, m_testPanel,
                        [this](const TCommPackInfo& item) {
                            if (!TestPanelVisible()) return false;
                            if (item.ParamCode == m_testPanel->Code().trimmed())
                                m_testPanel->SetValue(item.DestContent + QStringLiteral("  ") + item.ErrorHint);
                            return true;
                        }});
}

void TfrmMain::lblShowRestartDblClick()
{
    if (++m_showRestartCount > 5) {
        miRestartComputer->setVisible(true);
        m_showRestartCount = 0;
    }
}

void TfrmMain::miRestartComputerClick()
{
    m_link->SendRequest(ServerMessage::RestartServerComputer(), TRequestRecord::For(0x50, 0x50, this));
    miRestartComputer->setVisible(false);
    m_showRestartCount = 0;
}

void TfrmMain::MainWindowTextDisplay()
{
    // The application title: captionless message boxes are titled with it.
    QGuiApplication::setApplicationDisplayName(kTitle);
    setWindowTitle(kTitle + QLatin1Char('(') + Public().Settings.SoftWareVerNumber + QLatin1Char(')'));
}

QList<QWidget*> TfrmMain::pagePanels() const
{
    QList<QWidget*> panels;
    for (TDevicePage* page : m_typeForms->BuiltPages())
        if (page->pnParam1() && !panels.contains(page->pnParam1())) panels << page->pnParam1();
    return panels;
}

void TfrmMain::mountPage(TDevicePage* page)
{
    QWidget* p = page->pnParam1();
    if (!p) return;
    p->hide();
    if (p->parentWidget() != pnPages) {
        p->setParent(pnPages);
        // The page takes the whole area, so its scroll box grows with the window.
        static_cast<QBoxLayout*>(pnPages->layout())->addWidget(p, 1);
        m_settings->AddPageButtons(page);
    }
}

void TfrmMain::mountPages()
{
    // Pages are built when a type first asks for one; each is mounted and
    // styled as it comes.
    const QFont pageFont = pnParam1->font();
    m_typeForms->Prepare(&pageFont, [this](TDevicePage* page) {
        mountPage(page);
        if (page->pnParam1()) m_engine->InterfaceStyle({page->pnParam1()}, Public().Settings.StyleFlag);
    });
    for (TDevicePage* page : m_typeForms->BuiltPages()) mountPage(page);
    m_engine->InterfaceStyle(pagePanels(), Public().Settings.StyleFlag);
}

void TfrmMain::miAlarmFlashClick(bool checked)
{
    m_engine->SetAlarmFlashing(checked, pagePanels());
    if (m_config.FParamIni) {
        try {
            TClientConfig(*m_config.FParamIni).WriteAlarmFlash(checked);
        } catch (const TAppError& e) {
            Dialogs().Error(QString(), e.Message());
        }
    }
}

void TfrmMain::miStyleClick(QAction* item)
{
    const int flag = item->data().toInt();
    m_engine->InterfaceStyle(pagePanels(), flag);
    miStyle1->setChecked(item == miStyle1);
    miStyle2->setChecked(item == miStyle2);
    Public().Settings.StyleFlag = flag;
    if (m_config.FParamIni) {
        try {
            TClientConfig(*m_config.FParamIni).WriteStyleFlag(flag);
        } catch (const TAppError& e) {
            Dialogs().Error(QString(), e.Message());
        }
    }
}

void TfrmMain::FormShow()
{
    MainWindowTextDisplay();
    mountPages();
    m_engine->SetAlarmFlashing(miAlarmFlash->isChecked(), pagePanels());
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

int TfrmMain::savedTreeWidth() const
{
    return m_config.FParamIni ? TClientConfig(*m_config.FParamIni).TreeWidth() : ClientConfigKeys::TreeWidth.Default;
}

int TfrmMain::TreeWidth() const { return Panel1->width(); }

void TfrmMain::Splitter1Moved()
{
    // Only the tree of remote mode has a width worth keeping (local mode's
    // strip is fixed).
    if (!Public().Login.RemoteMode || TreeView->isHidden()) return;
    m_treeWidthToSave = Panel1->width();
    m_timTreeWidth.start();  // a drag moves it many times: one write when it rests
}

void TfrmMain::SaveTreeWidth()
{
    m_timTreeWidth.stop();
    const int width = m_treeWidthToSave;
    m_treeWidthToSave = 0;
    if (width <= 0 || !m_config.FParamIni || width == savedTreeWidth()) return;
    try {
        TClientConfig(*m_config.FParamIni).WriteTreeWidth(width);
    } catch (const TAppError& e) {
        Dialogs().Error(QString(), e.Message());
    }
}

bool TfrmMain::FormCloseQuery()
{
    if (Dialogs().Confirm(QString(), QStringLiteral("Exit Software?"), TConfirmButtons::YesNo) != TDialogAnswer::Yes)
        return false;
    SaveTreeWidth();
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
    Dialogs().Information(QStringLiteral("File Path"), QCoreApplication::applicationFilePath());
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

TDevicePage* TfrmMain::PageOf(const QString& equipmentType) const { return m_typeForms->PageOfType(equipmentType); }

void TfrmMain::RemoteLoginSucceeded(const QString& serverAddress)
{
    auto& login = Public().Login;
    login.RemoteMode = true;
    miTestParameter2->setVisible(false);
    miSetEquipmentProperty->setVisible(false);
    miRssiPosition2->setVisible(false);
    miHistoryQuery2->setVisible(false);
    miReport2->setVisible(false);
    TreeView->show();
    Splitter1->handle(1)->show();
    // The page area scrolls, so the tree keeps the width it is given; the
    // splitter can narrow it, never make it vanish.
    Panel1->setMinimumWidth(TreeMinWidth);
    Splitter1->setCollapsible(0, false);
    Panel1->setMaximumWidth(QWIDGETSIZE_MAX);
    m_engine->timIntervalClick().stop();
    m_link->timKeepConnect.stop();
    // A width from a larger screen (or a hand-edited file) leaves the page half the window.
    const int tree = qBound(TreeMinWidth, savedTreeWidth(), qMax(ClientConfigKeys::TreeWidth.Default, width() / 2));
    Splitter1->setSizes({tree, qMax(width() - tree, 1)});
    m_statusBeforeRefusal.clear();
    lblStatus->setText(QStringLiteral(" Server Address:") + serverAddress + QStringLiteral("   UserName:") +
                       (login.SuperUser ? QStringLiteral("SuperUser") : login.OperateUserName) +
                       QStringLiteral("   LoginTime:") +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    m_link->timRecPackage.start();
    m_dataState.Clear();
    // Replies awaited by the last session are not this one's.
    m_link->EndRequests();
    miEquipmentRecycle->setVisible(!login.SuperUser);
    miRegisterOperate->setVisible(!login.SuperUser);
    miModifyPassword->setVisible(!login.SuperUser);
    m_fleet->StartSession(true);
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
    if (sep < 0 || !FindPasswordWindow) return;
    bool ok = false;
    const int result = s.mid(sep + ServerText::RecoverySep.size()).trimmed().toInt(&ok);
    if (ok) FindPasswordWindow->FindPasswordResult(result);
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
    miRegisterOperate->setVisible(false);  // the accounts are the server's
    setSearchingHeader();
    miTestParameter2->setVisible(Public().Settings.DictateTest);
    m_engine->timIntervalClick().stop();
    m_link->timKeepConnect.stop();
    // The tree belongs to remote mode; a narrow strip of its panel stays.
    TreeView->hide();
    pnAddBooster->hide();
    miEquipmentRecycle->setVisible(false);
    Splitter1->handle(1)->hide();
    Panel1->setFixedWidth(5);
    Splitter1->setSizes({5, qMax(width() - 5, 1)});  // the room the tree had goes to the page
    pnSite->show();
    miSetEquipmentProperty->setVisible(true);
    miRssiPosition2->setVisible(true);
    miHistoryQuery2->setVisible(true);
    miReport2->setVisible(true);
    m_testPanel->SetCommandsEnabled(true);
    m_fleet->StartSession(false);
    m_engine->SetIntervalClick(TPageEngine::IntervalClickLocalMs);
    lblStatus->setText(QStringLiteral(" Local:") + comText + QStringLiteral("   LoginTime:") +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

QString TfrmMain::typeName(const QString& type) const
{
    quint8 alert = 0;
    try {
        return FromAscToNormal(QStringLiteral("0003"), type, TDataType::EquipmentType, QStringLiteral("00"), alert);
    } catch (const TAppError&) {
        return QString();
    }
}

void TfrmMain::setHeader(const QString& type, const QString& tail)
{
    lblEquipmenAddress->setText(QStringLiteral("   Type: ") + typeName(type) + tail);
}

void TfrmMain::setSearchingHeader()
{
    m_dataState.Clear();
    lblEquipmenAddress->setText(QStringLiteral("Searching for the Orbel unit on ") + m_localPort +
                                QStringLiteral("\u2026"));
}

void TfrmMain::pageReplied(const QString& flag)
{
    if (PageAreaVisible() && PageOfCurrentType()) m_dataState.Reply(flag, m_relay->Clock().time());
}

void TfrmMain::hideAllPages()
{
    for (TDevicePage* page : m_typeForms->BuiltPages())
        if (page->pnParam1()) page->pnParam1()->hide();
}

void TfrmMain::setPageButtons(TDevicePage* page, bool enabled)
{
    if (!page) return;
    for (const char* name : {"btnQuery2", "btnSet2", "btnSaveSettings", "btnCompareSettings", "btnApplySettings"})
        if (QWidget* b = page->Find(QString::fromLatin1(name))) b->setEnabled(enabled);
}

void TfrmMain::takePageFor(TDevicePage* page, const QString& equipmentCode)
{
    QWidget* p = page->pnParam1();
    const auto it = m_pageBooster.constFind(p);
    if (it != m_pageBooster.cend() && *it == equipmentCode) return;
    // Another booster's values: the ones every refresh keeps (tag 11) go too.
    m_engine->ClearKeptValues(p);
    m_pageBooster.insert(p, equipmentCode);
}

TDevicePage* TfrmMain::showPage(const QString& type, bool online, const QString& equipmentCode)
{
    TDevicePage* page = PageOf(type);
    if (!page || !page->pnParam1()) return nullptr;
    takePageFor(page, equipmentCode);
    page->pnParam1()->show();
    m_engine->UsualTextClear(page->pnParam1(), false);
    setPageButtons(page, online);
    return page;
}

void TfrmMain::restartRepeatQuery(bool online)
{
    m_engine->timRepeatQuery().stop();
    if (online) m_engine->timRepeatQuery().start();
}

void TfrmMain::BoosterSelected(const TBoosterSelection& booster)
{
    try {
        pnSite->show();
        setHeader(booster.Type,
                  QStringLiteral("   Name: ") + booster.Name + QStringLiteral("   Address: ") + booster.Address);
        hideAllPages();
        m_dataState.Clear();
        TDevicePage* page = showPage(booster.Type, booster.Online, booster.Code);
        m_heldSelectionQuery.clear();
        if (!booster.Online) {
            // Already offline: nothing it sent before it went is shown as
            // its values now, as when it goes offline while shown.
            if (page) m_engine->ClearAllValues(page->pnParam1());
            m_dataState.Offline(offlineSince(booster.Code));
            m_testPanel->SetCommandsEnabled(false);
            restartRepeatQuery(false);
            return;
        }
        const TCacheReplay replay = m_relay->ReplayCache(booster.Code);
        if (replay.Entries > 0) m_dataState.Replayed(replay.Arrived.time());
        // Cached alarm reports alone leave the page nearly empty: only a
        // cached query reply spares the query.
        if (!replay.QueryReply && PageAreaVisible() && page) {
            // Within the request spacing the query would be dropped and the
            // page left empty until the next refresh: it waits for the end
            // of the spacing instead.
            if (m_engine->timIntervalClick().isActive()) {
                m_heldSelectionQuery = booster.Code;
                m_dataState.Sent(QStringLiteral("02"), 1);
            } else {
                PressQueryButton(page->pnParam1());
            }
        }
        m_testPanel->SetCommandsEnabled(booster.Online);
        restartRepeatQuery(booster.Online);
    } catch (...) {
        // A selection that fails leaves the window as it is.
    }
}

QTime TfrmMain::offlineSince(const QString& equipmentCode) const
{
    const TFleetBooster* b = m_fleet->State().Find(equipmentCode);
    if (!b || b->Line != TFleetLine::Offline || b->LineSince == TFleetBooster::BeforeLogin) return {};
    return QDateTime::fromMSecsSinceEpoch(b->LineSince).time();
}

void TfrmMain::CurrentBoosterState(const QString& type, bool online, bool query)
{
    // A type that selects no page leaves every page hidden.
    hideAllPages();
    TDevicePage* page = PageOf(type);
    if (page && !page->pnParam1()) page = nullptr;
    if (page) {
        takePageFor(page, Public().Booster.OperateEquipmentCode);
        page->pnParam1()->show();
        if (online && m_dataState.IsOffline()) m_dataState.Clear();
        if (query) {
            const QScopedValueRollback automatic(m_automaticPress, true);
            m_engine->OperateQueryParameter(page->pnParam1());
        } else if (!online) {
            // Nothing on the page is the booster's any more, not even what
            // every refresh keeps; the header says since when.
            m_engine->ClearAllValues(page->pnParam1());
            m_dataState.Offline(m_relay->Clock().time());
        }
        setPageButtons(page, online);
    }
    m_testPanel->SetCommandsEnabled(online);
    const auto& b = Public().Booster;
    setHeader(type, QStringLiteral("   Name: ") + b.OperateEquipmentName + QStringLiteral("   Address: ") +
              b.OperateInstallAddress);
    restartRepeatQuery(online && page);
}

void TfrmMain::HideSite()
{
    pnSite->hide();
    m_heldSelectionQuery.clear();
    m_dataState.Clear();
}

void TfrmMain::OnShowEquipmentWin(const QString& equipmentType, const QString& equipmentCode)
{
    m_dataState.Clear();
    // "00": the unit went away and discovery runs again.
    if (equipmentType == QLatin1String("00") && equipmentCode.isEmpty() && !Public().Login.RemoteMode)
        setSearchingHeader();
    else
        setHeader(equipmentType, QStringLiteral("   Orbel ID Code: ") + equipmentCode);
    hideAllPages();
    m_engine->timRepeatQuery().stop();
    if (showPage(equipmentType, true, equipmentCode)) m_engine->timRepeatQuery().start();
    m_fleet->LocalUnit(equipmentType, equipmentCode);
}

void TfrmMain::OnRecQueryPack(const QString& equipmentCode, const TCommPackList& lst, int serial)
{
    // The unit numbers its reply as the request it answers.
    m_relay->LocalReply(equipmentCode, lst, serial);
    m_fleet->LocalReply(lst);
    // The serial channel does not say whether it was a query's or a set's reply.
    pageReplied(QString());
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
    lblStatus->setText(QStringLiteral(" The server refused the re-login: ") + reason +
                       QStringLiteral("   Use Change User to log in again."));
}

void TfrmMain::LinkRestored()
{
    if (!m_statusBeforeRefusal.isEmpty()) lblStatus->setText(m_statusBeforeRefusal);
    m_statusBeforeRefusal.clear();
    // The re-login reloads the tree; its online states then set the
    // buttons of the current page again booster by booster.
    if (TDevicePage* page = PageOf(Public().Booster.OperateEquipmentType)) setPageButtons(page, true);
}

void TfrmMain::SendDataToAdd(const QString& operateFlag, const QString& dictate)
{
    // Said before the send: in local mode the replies come during it.
    m_dataState.Sent(operateFlag, int(TRelay::SplitDictate(dictate, Public().Counters.MaxPackageLen).size()));
    m_relay->SendDataToAdd(operateFlag, dictate);
}

void TfrmMain::RestartKeepConnect() { m_link->RestartKeepAlive(); }

TLocalBase* TfrmMain::LocalChannel() { return LocalChannelSource ? LocalChannelSource() : nullptr; }

QWidget* TfrmMain::CurrentPage() { return PageAreaVisible() ? PageOfCurrentType() : nullptr; }

bool TfrmMain::AutoRefreshOn() { return miOpenQuery->isChecked(); }

void TfrmMain::PressQueryButton(QWidget* page)
{
    const QScopedValueRollback automatic(m_automaticPress, true);
    for (TDevicePage* p : m_typeForms->BuiltPages())
        if (p->pnParam1() == page) {
            p->QueryClick();
            return;
        }
}

void TfrmMain::RequestRefusedBySpacing()
{
    // Only a press of the user's own goes unanswered; the window's presses
    // (selection, refresh, read-back) have their own ways.
    if (!m_automaticPress) m_dataState.Busy();
}

void TfrmMain::RelayReplyHandled(const QString& equipmentCode, const QString& flag)
{
    if (equipmentCode == Public().Booster.OperateEquipmentCode) pageReplied(flag);
}

bool TfrmMain::SendServerMessage(const QString& message) { return m_link->Send(message); }

QWidget* TfrmMain::PageOfCurrentType() { return PageOfType(Public().Booster.OperateEquipmentType); }

QWidget* TfrmMain::PageOfType(const QString& equipmentType)
{
    TDevicePage* page = PageOf(equipmentType);
    return page ? page->pnParam1() : nullptr;
}

QString TfrmMain::BoosterType(const QString& equipmentCode)
{
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
        if (TEquipmentTree::IsBooster(*it) && TEquipmentTree::NodeCode(*it) == equipmentCode)
            return TEquipmentTree::NodeData(*it).section(QLatin1Char('@'), 1).left(2);
    return QString();
}

bool TfrmMain::PageAreaVisible() { return !pnSite->isHidden() && !pnParam1->isHidden(); }

void TfrmMain::StopIntervalClick()
{
    m_engine->timIntervalClick().stop();
    m_dataState.SpacingEnded();
    RunHeldSelectionQuery();
}

void TfrmMain::RunHeldSelectionQuery()
{
    const QString code = m_heldSelectionQuery;
    m_heldSelectionQuery.clear();
    // Only for the booster still selected, with its page still shown.
    if (code.isEmpty() || code != Public().Booster.OperateEquipmentCode || !PageAreaVisible()) return;
    if (QWidget* page = PageOfCurrentType(); page && !page->isHidden()) PressQueryButton(page);
}

void TfrmMain::AlarmReading(const QString& equipmentCode, const QString& codeContent, bool report)
{
    m_tree->TreeIconCheckShow(equipmentCode, codeContent, report);
}

bool TfrmMain::TestPanelVisible() const { return !pnSite->isHidden() && !m_testPanel->isHidden(); }

QString TfrmMain::TestPanelBooster() const
{
    return TestPanelVisible() ? m_testPanel->Booster().OperateEquipmentCode : QString();
}

void TfrmMain::SendMessage(const QString& message) { m_link->Send(message); }
