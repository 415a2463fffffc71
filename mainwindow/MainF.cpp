#include "MainF.h"
#include "DataType.h"
#include "DialogService.h"
#include "LocalCom.h"
#include "OrbelError.h"
#include "PublicU.h"
#include "ServerMessages.h"
#include "Widgets.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QFrame* panel(const QString& name, QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    return f;
}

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

    buildLayout();
    buildMenus();

    m_tree = std::make_unique<TEquipmentTree>(TreeView, *this);
    m_tree->Register(*m_link);
    buildTreeMenu();
    AttachRelay(*m_link, *m_relay);

    m_config = LoadClientConfig(programDir, [](const QString& text) { Dialogs().Error(QString(), text); });
    miAlarmFlash->setChecked(m_config.AlarmFlash);
    const QString codePageName = TClientConfig(*m_config.FParamIni).CodePage();
    const TCodePage codePage(codePageName);
    // Said at start, not found out from garbled names in the tree.
    if (!codePage.Known()) Dialogs().Error(QString(), TCodePage::UnknownNameMessage(codePageName));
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
    lblShowRestart->removeEventFilter(this);
    // The tree and the relay hold this window as their host: they go first.
    m_tree.reset();
    m_relay.reset();
    m_link.reset();
    // The pages' panels live in pnParam1 and are deleted with it; the page
    // objects keep only guarded pointers to them.
    m_typeForms.reset();
}

void TfrmMain::buildLayout()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* outer = new QHBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);

    Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    outer->addWidget(Splitter1);

    Panel1 = panel(QStringLiteral("Panel1"), Splitter1);
    auto* left = new QVBoxLayout(Panel1);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    pnAddBooster = new QWidget(Panel1);
    pnAddBooster->setObjectName(QStringLiteral("pnAddBooster"));
    pnAddBooster->setFixedHeight(26);
    auto* buttons = new QHBoxLayout(pnAddBooster);
    buttons->setContentsMargins(0, 0, 0, 0);
    btnAddBooster = new QPushButton(QStringLiteral("Add Booster"), pnAddBooster);
    btnAddBooster->setObjectName(QStringLiteral("btnAddBooster"));
    btnAddBooster->hide();  // its window comes later
    btnCreateFolder = new QPushButton(QStringLiteral("Create Folder"), pnAddBooster);
    btnCreateFolder->setObjectName(QStringLiteral("btnCreateFolder"));
    buttons->addWidget(btnAddBooster);
    buttons->addWidget(btnCreateFolder);
    left->addWidget(pnAddBooster);
    TreeView = new QTreeWidget(Panel1);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setStyleSheet(QStringLiteral("QTreeView::item { height: 20px; }"));
    left->addWidget(TreeView);
    Panel1->setMinimumWidth(5);
    Panel1->resize(167, Panel1->height());

    Panel2 = panel(QStringLiteral("Panel2"), Splitter1);
    Splitter1->setStretchFactor(1, 1);
    auto* right = new QVBoxLayout(Panel2);
    right->setContentsMargins(0, 0, 0, 0);
    Splitter3 = new QSplitter(Qt::Vertical, Panel2);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    right->addWidget(Splitter3);

    pnSite = panel(QStringLiteral("pnSite"), Splitter3);
    auto* site = new QVBoxLayout(pnSite);
    site->setContentsMargins(0, 0, 0, 0);
    site->setSpacing(0);
    pnEquipmenAddress = panel(QStringLiteral("pnEquipmenAddress"), pnSite);
    pnEquipmenAddress->setFixedHeight(32);
    pnEquipmenAddress->setFrameShape(QFrame::StyledPanel);
    auto* header = new QHBoxLayout(pnEquipmenAddress);
    header->setContentsMargins(0, 0, 0, 0);
    Panel3 = panel(QStringLiteral("Panel3"), pnEquipmenAddress);
    Panel3->setFixedWidth(11);
    lblEquipmenAddress = new QLabel(pnEquipmenAddress);
    lblEquipmenAddress->setObjectName(QStringLiteral("lblEquipmenAddress"));
    Panel5 = panel(QStringLiteral("Panel5"), pnEquipmenAddress);
    Panel5->setFixedWidth(13);
    header->addWidget(Panel3);
    header->addWidget(lblEquipmenAddress, 1);
    header->addWidget(Panel5);
    Panel3->installEventFilter(this);
    Panel5->installEventFilter(this);
    site->addWidget(pnEquipmenAddress);

    pnParam1 = panel(QStringLiteral("pnParam1"), pnSite);
    auto* pages = new QVBoxLayout(pnParam1);
    pages->setContentsMargins(0, 0, 0, 0);
    site->addWidget(pnParam1, 1);

    // The test-parameter panel: one code at a time, for the installer who
    // needs a parameter no page shows.
    pnParam2 = panel(QStringLiteral("pnParam2"), pnSite);
    auto* test = new QHBoxLayout(pnParam2);
    test->addWidget(new QLabel(QStringLiteral("Parameter Code 0x"), pnParam2));
    edtParameterCode = new QLineEdit(pnParam2);
    edtParameterCode->setObjectName(QStringLiteral("edtParameterCode"));
    test->addWidget(edtParameterCode);
    connect(edtParameterCode, &QLineEdit::textChanged, this, &TfrmMain::edtParameterCodeChange);
    connect(edtParameterCode, &QLineEdit::returnPressed, this, &TfrmMain::btnQueryParamClick);
    test->addWidget(new QLabel(QStringLiteral("Set Value"), pnParam2));
    cboSetValue = new QComboBox(pnParam2);
    cboSetValue->setObjectName(QStringLiteral("cboSetValue"));
    cboSetValue->setEditable(true);
    cboSetValue->setFixedHeight(24);
    cboSetValue->setEnabled(false);
    test->addWidget(cboSetValue);
    btnQueryParam = new QPushButton(QStringLiteral("Query"), pnParam2);
    btnQueryParam->setObjectName(QStringLiteral("btnQueryParam"));
    btnQueryParam->setEnabled(false);
    btnSetParam = new QPushButton(QStringLiteral("Set"), pnParam2);
    btnSetParam->setObjectName(QStringLiteral("btnSetParam"));
    btnSetParam->setEnabled(false);
    connect(btnQueryParam, &QPushButton::clicked, this, &TfrmMain::btnQueryParamClick);
    connect(btnSetParam, &QPushButton::clicked, this, &TfrmMain::btnSetParamClick);
    test->addWidget(btnQueryParam);
    test->addWidget(btnSetParam);
    test->addWidget(new QLabel(QStringLiteral("Value:"), pnParam2));
    lblQueryValue = new QLabel(pnParam2);
    lblQueryValue->setObjectName(QStringLiteral("lblQueryValue"));
    test->addWidget(lblQueryValue, 1);
    SpeedButton1 = new QPushButton(QStringLiteral("X"), pnParam2);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setFlat(true);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmMain::SpeedButton1Click);
    test->addWidget(SpeedButton1);
    lblShowRestart = new QLabel(pnParam2);
    lblShowRestart->setObjectName(QStringLiteral("lblShowRestart"));
    lblShowRestart->setFixedSize(19, 18);
    lblShowRestart->installEventFilter(this);
    test->addWidget(lblShowRestart, 0, Qt::AlignTop);
    pnParam2->hide();
    site->addWidget(pnParam2, 1);
    pnSite->hide();

    Panel4 = panel(QStringLiteral("Panel4"), Splitter3);
    auto* log = new QVBoxLayout(Panel4);
    log->setContentsMargins(0, 0, 0, 0);
    mmoCommInfo = new QTextEdit(Panel4);
    mmoCommInfo->setObjectName(QStringLiteral("mmoCommInfo"));
    mmoCommInfo->setReadOnly(true);
    mmoCommInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoCommInfo->setTextColor(TColors::ToQColor(0x800000));  // navy
    log->addWidget(mmoCommInfo);
    Panel4->hide();
    Splitter3->setStretchFactor(0, 1);
    // "Agreements Analyzing" comes with the analyzer window.
    PopupMenu2 = new QMenu(mmoCommInfo);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    miCommClearInfo = PopupMenu2->addAction(QStringLiteral("Clear Information"));
    miCommClearInfo->setObjectName(QStringLiteral("miCommClearInfo"));
    connect(miCommClearInfo, &QAction::triggered, mmoCommInfo, &QTextEdit::clear);
    connect(PopupMenu2, &QMenu::aboutToShow, this, &TfrmMain::PopupMenu2Popup);
    mmoCommInfo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mmoCommInfo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(mmoCommInfo->viewport()->mapToGlobal(at)); });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);
    // A permanent panel: menu hints do not wipe the login information.
    lblStatus = new QLabel(StatusBar1);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    StatusBar1->addWidget(lblStatus, 1);
}

void TfrmMain::buildMenus()
{
    miTool = menuBar()->addMenu(QStringLiteral("Tools"));
    miTool->setObjectName(QStringLiteral("miTool"));
    miTestParameter2 = miTool->addAction(QStringLiteral("Test Parameter"));
    miTestParameter2->setObjectName(QStringLiteral("miTestParameter2"));
    miTestParameter2->setVisible(false);  // local mode, while the log is on
    connect(miTestParameter2, &QAction::triggered, this, &TfrmMain::miTestParameterClick);
    miRepeatQuery = miTool->addMenu(QStringLiteral("Automatic Refresh"));
    miRepeatQuery->setObjectName(QStringLiteral("miRepeatQuery"));
    miOpenQuery = miRepeatQuery->addAction(QStringLiteral("Open"));
    miOpenQuery->setObjectName(QStringLiteral("miOpenQuery"));
    miOpenQuery->setCheckable(true);
    miIntervalTime = miRepeatQuery->addAction(QStringLiteral("60 seconds"));
    miIntervalTime->setObjectName(QStringLiteral("miIntervalTime"));
    miIntervalTime->setVisible(false);
    connect(miOpenQuery, &QAction::toggled, miIntervalTime, &QAction::setVisible);
    connect(miIntervalTime, &QAction::triggered, this, &TfrmMain::miIntervalTimeClick);
    miAlarmFlash = miTool->addAction(QStringLiteral("Alarm Status Flashing"));
    miAlarmFlash->setObjectName(QStringLiteral("miAlarmFlash"));
    miAlarmFlash->setCheckable(true);
    connect(miAlarmFlash, &QAction::triggered, this, [this](bool checked) {
        m_engine->SetAlarmFlashing(checked, pagePanels());
        if (m_config.FParamIni) {
            try {
                TClientConfig(*m_config.FParamIni).WriteAlarmFlash(checked);
            } catch (const TAppError& e) {
                Dialogs().Error(QString(), e.Message());
            }
        }
    });
    miChangeUser = miTool->addAction(QStringLiteral("Change User"));
    miChangeUser->setObjectName(QStringLiteral("miChangeUser"));
    connect(miChangeUser, &QAction::triggered, this, &TfrmMain::miChangeUserClick);
    miInterfaceStyle = miTool->addMenu(QStringLiteral("Interface Style"));
    miInterfaceStyle->setObjectName(QStringLiteral("miInterfaceStyle"));
    miInterfaceStyle->menuAction()->setVisible(false);  // nothing shows it
    miStyle1 = miInterfaceStyle->addAction(QStringLiteral("Style 1"));
    miStyle1->setObjectName(QStringLiteral("miStyle1"));
    miStyle1->setData(1);
    miStyle2 = miInterfaceStyle->addAction(QStringLiteral("Style 2"));
    miStyle2->setObjectName(QStringLiteral("miStyle2"));
    miStyle2->setData(2);
    for (QAction* style : {miStyle1, miStyle2}) {
        style->setCheckable(true);
        connect(style, &QAction::triggered, this, [this, style] { miStyleClick(style); });
    }
    miRestartComputer = miTool->addAction(QStringLiteral("Restart Server Computer"));
    miRestartComputer->setObjectName(QStringLiteral("miRestartComputer"));
    miRestartComputer->setVisible(false);  // revealed by the test panel's small label
    connect(miRestartComputer, &QAction::triggered, this, &TfrmMain::miRestartComputerClick);
    miTool->addSeparator();
    miExit = miTool->addAction(QStringLiteral("Exit"));
    miExit->setObjectName(QStringLiteral("miExit"));
    connect(miExit, &QAction::triggered, this, &QWidget::close);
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

void TfrmMain::buildTreeMenu()
{
    PopupMenu1 = new QMenu(TreeView);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const char* name, const QString& caption, auto handler) {
        QAction* a = PopupMenu1->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setVisible(false);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    // The commands of windows that come later are not on the menu yet.
    miTestParameter = item("miTestParameter", QStringLiteral("Test Parameter"), [this] { miTestParameterClick(); });
    miCreateFolder =
        item("miCreateFolder", QStringLiteral("Create Folder"), [this] { m_tree->miCreateFolderClick(false); });
    miDelFolder = item("miDelFolder", QStringLiteral("Delete Folder"), [this] { m_tree->miDelFolderClick(); });
    miDelEquipment =
        item("miDelEquipment", QStringLiteral("Delete Booster"), [this] { m_tree->miDelEquipmentClick(); });
    miMoveUp = item("miMoveUp", QStringLiteral("Move Up"), [this] { m_tree->miMoveUpClick(1); });
    miMoveDown = item("miMoveDown", QStringLiteral("Move Down"), [this] { m_tree->miMoveUpClick(2); });
    miOutofFolder =
        item("miOutofFolder", QStringLiteral("Move out of Folder"), [this] { m_tree->miOutofFolderClick(); });
    miIntoFolder = item("miIntoFolder", QStringLiteral("Move into Folder"), [this] { m_tree->miIntoFolderClick(); });
    PopupMenu1->addSeparator();
    miSearchSite = item("miSearchSite", QStringLiteral("Search Booster"), [this] { m_tree->miSearchSiteClick(); });
    miRefreshLoad = item("miRefreshLoad", QStringLiteral("Refresh"), [this] { m_tree->miRefreshLoadClick(); });
    PopupMenu1->addSeparator();
    miSuspend = item("miSuspend", QStringLiteral("Suspend User"), [this] { miSuspendClick(); });
    miSuspend->setCheckable(true);
    miReboot = item("miReboot", QStringLiteral("Reboot Orbel"), [this] { miRebootClick(); });
    miRestoreDefault =
        item("miRestoreDefault", QStringLiteral("Restore Default Settings"), [this] { miRestoreDefaultClick(); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TfrmMain::PopupMenu1Popup);
    TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TreeView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(TreeView->viewport()->mapToGlobal(at)); });
    connect(btnCreateFolder, &QPushButton::clicked, this, [this] { m_tree->miCreateFolderClick(true); });
}

void TfrmMain::PopupMenu1Popup()
{
    const TTreeMenuState state = m_tree->PopupMenuState();
    miTestParameter->setVisible(state.TestParameterVisible);
    miTestParameter->setEnabled(state.TestParameterEnabled);
    miCreateFolder->setVisible(state.CreateFolder);
    miDelFolder->setVisible(state.DeleteFolder);
    miDelEquipment->setVisible(state.DeleteBooster);
    miMoveUp->setVisible(state.MoveUp);
    miMoveDown->setVisible(state.MoveDown);
    miOutofFolder->setVisible(state.MoveOutOfFolder);
    miIntoFolder->setVisible(state.MoveIntoFolder);
    miSearchSite->setVisible(state.Search);
    miRefreshLoad->setVisible(state.Refresh);
    miSuspend->setVisible(state.Suspend);
    miSuspend->setChecked(state.SuspendChecked);
    miReboot->setVisible(state.RebootVisible);
    miReboot->setEnabled(state.RebootEnabled);
    miRestoreDefault->setVisible(state.RestoreVisible);
    miRestoreDefault->setEnabled(state.RestoreEnabled);
}

void TfrmMain::miChangeUserClick()
{
    if (Dialogs().Confirm(QString(), QStringLiteral("Do you want to quit of the current user and log in again?"),
                          TConfirmButtons::YesNo) != TDialogAnswer::Yes)
        return;
    pnSite->hide();
    hide();
    show();  // the show steps again
    if (OnChangeUser) OnChangeUser();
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

void TfrmMain::miTestParameterClick()
{
    pnParam1->hide();
    pnParam2->show();
    edtParameterCode->setFocus();
}

void TfrmMain::edtParameterCodeChange(const QString& text)
{
    if (text.length() != 4) return;
    lblQueryValue->clear();
    AutoLoadDropDown(text);
}

void TfrmMain::AutoLoadDropDown(const QString& code)
{
    cboSetValue->clear();
    cboSetValue->setEditable(true);
    cboSetValue->setFixedHeight(24);
    cboSetValue->setEnabled(false);
    btnSetParam->setEnabled(false);
    const TParameterRecord* rec = Public().Dict.Record(code);
    if (!rec || !rec->CanSet) return;
    cboSetValue->setEnabled(true);
    btnSetParam->setEnabled(true);
    QStringList items;
    const auto type = TDataType(rec->DataType);
    if (type == TDataType::Enumeration) {
        for (const TEnumEntry& e : Public().Dict.Enumeration(code)) items << e.Name.trimmed();
    } else if (const TDataTypeRow* row = FindDataType(type)) {
        // The state types offer their states as a set takes them.
        for (const TStateText& state : row->States) items << state.Entered.toString();
    }
    if (items.isEmpty()) return;
    cboSetValue->setEditable(false);
    cboSetValue->addItems(items);
    cboSetValue->setMaxVisibleItems(int(items.size()));
    cboSetValue->setCurrentIndex(-1);
}

QString TfrmMain::testPanelCodeOrAsk()
{
    lblQueryValue->clear();
    const QString code = edtParameterCode->text().trimmed();
    if (code.isEmpty()) {
        Dialogs().Information(QString(), QStringLiteral("Please input parameter code."));
        edtParameterCode->setFocus();
    }
    return code;
}

void TfrmMain::btnQueryParamClick()
{
    const QString code = testPanelCodeOrAsk();
    if (code.isEmpty()) return;
    if (!Public().Dict.lstParamProperty.contains(code)) {
        Dialogs().Information(QString(), QStringLiteral("Invalid parameter code."));
        edtParameterCode->setFocus();
        return;
    }
    // Straight to the relay: no request spacing, no keep-alive restart.
    m_relay->SendDataToAdd(QStringLiteral("02"), TPageEngine::QueryObject(code));
}

void TfrmMain::btnSetParamClick()
{
    const QString code = testPanelCodeOrAsk();
    if (code.isEmpty()) return;
    const QString value = cboSetValue->currentText();
    if (value.isEmpty()) {
        Dialogs().Information(QString(), QStringLiteral("Please input set parameter."));
        cboSetValue->setFocus();
        return;
    }
    if (!Public().Dict.lstParamProperty.contains(code)) return;
    QString object;
    try {
        object = TPageEngine::SetObject(code, value);
    } catch (const TAppError& e) {
        // A value the code's type cannot carry: shown, nothing sent.
        Dialogs().Error(QString(), e.Message());
        cboSetValue->setFocus();
        return;
    }
    m_relay->SendDataToAdd(QStringLiteral("03"), object);
}

void TfrmMain::SpeedButton1Click()
{
    pnParam2->hide();
    pnParam1->show();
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
    m_link->Send(ServerMessage::RestartServerComputer());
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
    if (p->parentWidget() != pnParam1) {
        p->setParent(pnParam1);
        // The page takes the whole area, so its scroll box grows with the window.
        static_cast<QBoxLayout*>(pnParam1->layout())->addWidget(p, 1);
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

void TfrmMain::PopupMenu2Popup() { miCommClearInfo->setVisible(LogLineCount() > 0); }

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

bool TfrmMain::FormCloseQuery()
{
    if (Dialogs().Confirm(QString(), QStringLiteral("Exit Software?"), TConfirmButtons::YesNo) != TDialogAnswer::Yes)
        return false;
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
        if (watched == lblShowRestart) {
            lblShowRestartDblClick();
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
    bool& on = Public().Settings.DictateTest;
    on = !on;
    Panel4->setVisible(on);
    miTestParameter2->setVisible(on && !Public().Login.RemoteMode);
}

void TfrmMain::CommInfoHint(const QString& s, quint32 color)
{
    if (!Public().Settings.DictateTest) return;
    try {
        QTextDocument* doc = mmoCommInfo->document();
        if (LogLineCount() > LogMaxLines) mmoCommInfo->clear();
        const int lines = LogLineCount();
        quint32 bgr = color;
        if (color == LogDefaultColor) bgr = (lines % 2 == 1) ? 0x000000 : 0xFF0000;
        QTextCharFormat format;
        format.setForeground(TColors::ToQColor(bgr));
        QTextCursor cursor(doc);
        cursor.movePosition(QTextCursor::End);
        if (lines > 0) cursor.insertBlock();
        cursor.insertText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("->") + s,
                          format);
        mmoCommInfo->verticalScrollBar()->setValue(mmoCommInfo->verticalScrollBar()->maximum());
    } catch (...) {
        // A log line is never worth an error.
    }
}

int TfrmMain::LogLineCount() const
{
    const QTextDocument* doc = mmoCommInfo->document();
    return doc->isEmpty() ? 0 : doc->blockCount();
}

QString TfrmMain::HeaderText() const { return lblEquipmenAddress->text(); }
QString TfrmMain::StatusText() const { return lblStatus->text(); }

TDevicePage* TfrmMain::PageOf(const QString& equipmentType) const { return m_typeForms->PageOfType(equipmentType); }

void TfrmMain::RemoteLoginSucceeded(const QString& serverAddress)
{
    auto& login = Public().Login;
    login.RemoteMode = true;
    miTestParameter2->setVisible(false);
    TreeView->show();
    Splitter1->handle(1)->show();
    // A wide page must not squeeze the tree away; on a narrow screen the
    // page's columns (alarms among them) win over the tree's last pixels.
    Panel1->setMinimumWidth(120);
    Splitter1->setCollapsible(0, false);
    Panel1->setMaximumWidth(QWIDGETSIZE_MAX);
    m_engine->timIntervalClick().stop();
    m_link->timKeepConnect.stop();
    Splitter1->setSizes({167, qMax(width() - 167, 1)});
    m_statusBeforeRefusal.clear();
    lblStatus->setText(QStringLiteral(" Server Address:") + serverAddress + QStringLiteral("   UserName:") +
                       (login.SuperUser ? QStringLiteral("SuperUser") : login.OperateUserName) +
                       QStringLiteral("   LoginTime:") +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    m_link->timRecPackage.start();
    // Replies awaited by the last session are not this one's.
    m_tree->ForgetPendingReplies();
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

void TfrmMain::LocalLoginSucceeded(const QString& comText)
{
    Public().Login.RemoteMode = false;
    miTestParameter2->setVisible(Public().Settings.DictateTest);
    m_engine->timIntervalClick().stop();
    m_link->timKeepConnect.stop();
    // The tree belongs to remote mode; a narrow strip of its panel stays.
    TreeView->hide();
    pnAddBooster->hide();
    Splitter1->handle(1)->hide();
    Panel1->setFixedWidth(5);
    Splitter1->setSizes({5, qMax(width() - 5, 1)});  // the room the tree had goes to the page
    pnSite->show();
    btnQueryParam->setEnabled(true);
    btnSetParam->setEnabled(true);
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

void TfrmMain::hideAllPages()
{
    for (TDevicePage* page : m_typeForms->BuiltPages())
        if (page->pnParam1()) page->pnParam1()->hide();
}

void TfrmMain::setPageButtons(TDevicePage* page, bool enabled)
{
    if (!page) return;
    for (const char* name : {"btnQuery2", "btnSet2"})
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
    QCoreApplication::processEvents();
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
        TDevicePage* page = showPage(booster.Type, booster.Online, booster.Code);
        const int replayed = m_relay->ReplayCache(booster.Code);
        m_heldSelectionQuery.clear();
        if (replayed == 0 && booster.Online && PageAreaVisible() && page) {
            // Within the request spacing the query would be dropped and the
            // page left empty until the next refresh: it waits for the end
            // of the spacing instead.
            if (m_engine->timIntervalClick().isActive())
                m_heldSelectionQuery = booster.Code;
            else
                PressQueryButton(page->pnParam1());
        }
        btnQueryParam->setEnabled(booster.Online);
        btnSetParam->setEnabled(booster.Online);
        restartRepeatQuery(booster.Online);
    } catch (...) {
        // A selection that fails leaves the window as it is.
    }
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
        if (query)
            m_engine->OperateQueryParameter(page->pnParam1());
        else if (!online)
            m_engine->UsualTextClear(page->pnParam1(), false);
        setPageButtons(page, online);
    }
    btnQueryParam->setEnabled(online);
    btnSetParam->setEnabled(online);
    const auto& b = Public().Booster;
    setHeader(type, QStringLiteral("   Name: ") + b.OperateEquipmentName + QStringLiteral("   Address: ") +
              b.OperateInstallAddress);
    restartRepeatQuery(online && page);
}

void TfrmMain::HideSite()
{
    pnSite->hide();
    m_heldSelectionQuery.clear();
}

void TfrmMain::OnShowEquipmentWin(TLocalBase*, const QString& equipmentType, const QString& equipmentCode)
{
    setHeader(equipmentType, QStringLiteral("   Orbel ID Code: ") + equipmentCode);
    hideAllPages();
    m_engine->timRepeatQuery().stop();
    if (showPage(equipmentType, true, equipmentCode)) m_engine->timRepeatQuery().start();
}

void TfrmMain::OnRecQueryPack(TLocalBase*, const QString& equipmentCode, const TCommPackList& lst)
{
    m_relay->OnRecQueryPack(equipmentCode, lst);
}

void TfrmMain::OnCommInfoHint(TLocalBase*, const QString& s, quint32 color) { CommInfoHint(s, color); }

void TfrmMain::LinkOutage()
{
    m_tree->MarkAllOffline();
    for (TDevicePage* page : m_typeForms->BuiltPages()) setPageButtons(page, false);
    btnQueryParam->setEnabled(false);
    btnSetParam->setEnabled(false);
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
    m_relay->SendDataToAdd(operateFlag, dictate);
}

void TfrmMain::RestartKeepConnect() { m_link->RestartKeepAlive(); }

TLocalBase* TfrmMain::LocalChannel() { return LocalChannelSource ? LocalChannelSource() : nullptr; }

QWidget* TfrmMain::CurrentPage() { return PageAreaVisible() ? PageOfCurrentType() : nullptr; }

bool TfrmMain::AutoRefreshOn() { return miOpenQuery->isChecked(); }

void TfrmMain::PressQueryButton(QWidget* page)
{
    for (TDevicePage* p : m_typeForms->BuiltPages())
        if (p->pnParam1() == page) {
            p->QueryClick();
            return;
        }
}

bool TfrmMain::SendServerMessage(const QString& message) { return m_link->Send(message); }

QWidget* TfrmMain::PageOfCurrentType()
{
    TDevicePage* page = PageOf(Public().Booster.OperateEquipmentType);
    return page ? page->pnParam1() : nullptr;
}

bool TfrmMain::PageAreaVisible() { return !pnSite->isHidden() && !pnParam1->isHidden(); }

void TfrmMain::StopIntervalClick()
{
    m_engine->timIntervalClick().stop();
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

void TfrmMain::TreeIconCheckShow(const QString& equipmentCode, const QString& codeContent)
{
    m_tree->TreeIconCheckShow(equipmentCode, codeContent);
}

bool TfrmMain::TestPanelVisible() { return !pnSite->isHidden() && !pnParam2->isHidden(); }

QString TfrmMain::TestPanelCode() { return edtParameterCode->text(); }

void TfrmMain::SetTestPanelValue(const QString& text) { lblQueryValue->setText(text); }

void TfrmMain::SendMessage(const QString& message) { m_link->Send(message); }
