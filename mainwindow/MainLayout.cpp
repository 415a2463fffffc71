// How the main window is built: its controls, in the order that is also
// the tab order, its menus and the connections to their handlers. What the
// window does with them is in MainF.cpp.
#include "mainwindow/MainF.h"
#include "mainwindow/CommLog.h"
#include "mainwindow/SettingsTransfer.h"
#include "mainwindow/TestParamPanel.h"

#include <QAction>
#include <QDockWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Makes a bare frame whose parent owns it. A QFrame draws no border until a shape is set, so these
// panels only group controls; the header frame is the one that asks for a border. The object name
// is what lookups by name rely on.
QFrame* panel(const QString& name, QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    return f;
}

}  // namespace

// Builds the controls but neither the menu bar nor the tree's context menu. The relay must exist
// before the call, since buildSite dereferences m_relay for the test panel. Afterwards TreeView
// and btnCreateFolder are there for buildTreeMenu.
void TfrmMain::buildLayout()
{
    // The tree is a dock of the left column, so the docks beside it share
    // that column with it instead of taking room from the page.
    buildTreePanel();

    auto* panel2 = panel(QStringLiteral("Panel2"), this);
    setCentralWidget(panel2);
    auto* right = new QVBoxLayout(panel2);
    right->setContentsMargins(0, 0, 0, 0);
    // A widget created with a splitter as parent joins it by itself, so no addWidget call follows.
    // Creation order is position: pnSite becomes index 0, above the log at index 1.
    auto* splitter3 = new QSplitter(Qt::Vertical, panel2);
    splitter3->setObjectName(QStringLiteral("Splitter3"));
    right->addWidget(splitter3);
    buildSite(splitter3);
    m_log = new TCommLog(splitter3);
    // Index 0 is pnSite, so the page area takes the height gained when the window grows. If the
    // log were created before the site, this factor would land on the log.
    splitter3->setStretchFactor(0, 1);

    buildStatusLine();
}

// Needs pnAddBooster to exist, as it becomes the button's parent. The caller still has to put the
// button into the row's layout and connect its click.
QPushButton* TfrmMain::treeButton(const char* name, const QString& text, const QIcon& icon)
{
    // An icon with the text as tooltip and name: a narrow column never cuts it.
    auto* b = new QPushButton(icon, QString(), pnAddBooster);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(text);
    b->setAccessibleName(text);
    b->setFlat(true);
    // The height equals the 26 pixels fixed for the pnAddBooster row, so a change to one needs the
    // same change to the other.
    b->setFixedSize(30, 26);
    return b;
}

// Nests the dock, Panel1, and inside that the button row above the tree. The row widget is created
// before its buttons because treeButton parents them to it.
void TfrmMain::buildTreePanel()
{
    dkTree = new QDockWidget(tr("Boosters"), this);
    // QMainWindow's saveState and restoreState recognise a dock by its object name, so a layout
    // saved under one name does not place a dock that has another.
    dkTree->setObjectName(QStringLiteral("dkTree"));
    // Always there in remote mode: it can move and float, not close.
    dkTree->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // Left or right only: docked, the tree stays a column beside the page and cannot become a
    // strip above or below it.
    dkTree->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    Panel1 = panel(QStringLiteral("Panel1"), dkTree);
    auto* left = new QVBoxLayout(Panel1);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    pnAddBooster = new QWidget(Panel1);
    pnAddBooster->setObjectName(QStringLiteral("pnAddBooster"));
    pnAddBooster->setFixedHeight(26);
    auto* buttons = new QHBoxLayout(pnAddBooster);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    const QStyle* st = style();
    // The desktop's icon theme is tried first. Where it has no such icon, or the platform has no
    // theme, the style's standard icon is the fallback, so the button is not left blank.
    auto* btnAddBooster = treeButton("btnAddBooster", tr("Add Booster"),
                                     QIcon::fromTheme(QStringLiteral("list-add"), st->standardIcon(QStyle::SP_FileIcon)));
    connect(btnAddBooster, &QPushButton::clicked, this, &TfrmMain::miAddEquipmentClick);
    // Kept as a member because its click is connected later, in buildTreeMenu, while the add
    // button is connected right here.
    btnCreateFolder =
        treeButton("btnCreateFolder", tr("Create Folder"),
                   QIcon::fromTheme(QStringLiteral("folder-new"), st->standardIcon(QStyle::SP_FileDialogNewFolder)));
    buttons->addWidget(btnAddBooster);
    buttons->addWidget(btnCreateFolder);
    // The stretch takes the spare width, which keeps both buttons at the left edge however wide
    // the column gets.
    buttons->addStretch(1);
    left->addWidget(pnAddBooster);
    TreeView = new QTreeWidget(Panel1);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setAccessibleName(tr("Boosters"));  // its items speak for themselves by their text
    TreeView->setStyleSheet(QStringLiteral("QTreeView::item { height: 20px; }"));
    left->addWidget(TreeView);
    dkTree->setWidget(Panel1);
    dkTree->setMinimumWidth(TreeMinWidth);
    addDockWidget(Qt::LeftDockWidgetArea, dkTree);
    dkTree->hide();  // until a remote login
}

// Stacks the header, the page area and the test panel in one column. The last two both have
// stretch 1, so whichever is shown alone fills the room under the header; shown together they
// would share it.
void TfrmMain::buildSite(QSplitter* parent)
{
    pnSite = panel(QStringLiteral("pnSite"), parent);
    auto* site = new QVBoxLayout(pnSite);
    site->setContentsMargins(0, 0, 0, 0);
    site->setSpacing(0);
    site->addWidget(buildHeader(pnSite));

    pnParam1 = panel(QStringLiteral("pnParam1"), pnSite);
    auto* area = new QVBoxLayout(pnParam1);
    area->setContentsMargins(0, 0, 0, 0);
    // A page larger than the room scrolls here instead of growing the
    // window past the screen; one smaller than it is stretched to fill it.
    sbPages = new QScrollArea(pnParam1);
    sbPages->setObjectName(QStringLiteral("sbPages"));
    sbPages->setFrameShape(QFrame::NoFrame);
    sbPages->setWidgetResizable(true);
    sbPages->setFocusPolicy(Qt::NoFocus);  // no tab stop of its own; it follows the focus to a page's control
    pnPages = new QWidget(sbPages);
    pnPages->setObjectName(QStringLiteral("pnPages"));
    // Holds the panels of all mounted pages. A box layout gives hidden widgets no room, so a
    // single shown page gets the whole area.
    auto* pages = new QVBoxLayout(pnPages);
    pages->setContentsMargins(0, 0, 0, 0);
    sbPages->setWidget(pnPages);
    area->addWidget(sbPages);
    site->addWidget(pnParam1, 1);

    m_testPanel = new TTestParamPanel(*m_relay, pnSite);
    // Slots run in the order they were connected: the page area is shown again first, then the
    // relay drops the test panel from its sinks.
    connect(m_testPanel, &TTestParamPanel::Closed, pnParam1, &QWidget::show);
    connect(m_testPanel, &TTestParamPanel::Closed, this, [this] { m_relay->LeaveSinks(TSinkOrder::TestPanel); });
    connect(m_testPanel, &TTestParamPanel::ShowRestartDoubleClicked, this, &TfrmMain::lblShowRestartDblClick);
    site->addWidget(m_testPanel, 1);
    // Hides header, page area and test panel together. Each keeps its own shown or hidden state
    // for when pnSite is shown again.
    pnSite->hide();
}

// Returns the frame without placing it; buildSite adds it above the page area. Panel3 and Panel5
// are narrow strips at the two ends that react to double clicks.
QFrame* TfrmMain::buildHeader(QFrame* site)
{
    auto* pnEquipmenAddress = panel(QStringLiteral("pnEquipmenAddress"), site);
    pnEquipmenAddress->setFixedHeight(32);
    pnEquipmenAddress->setFrameShape(QFrame::StyledPanel);
    auto* header = new QHBoxLayout(pnEquipmenAddress);
    header->setContentsMargins(0, 0, 0, 0);
    Panel3 = panel(QStringLiteral("Panel3"), pnEquipmenAddress);
    Panel3->setFixedWidth(11);
    lblEquipmenAddress = new QLabel(pnEquipmenAddress);
    lblEquipmenAddress->setObjectName(QStringLiteral("lblEquipmenAddress"));
    // A long name or address is cut at the right rather than widening the window.
    lblEquipmenAddress->setMinimumWidth(1);
    lblDataState = new QLabel(pnEquipmenAddress);
    lblDataState->setObjectName(QStringLiteral("lblDataState"));
    // These side margins, 20 pixels in all, come out of the minimum width set next, which adds 24
    // to the text. A text 180 pixels wide gives a minimum of 204, leaving 184 for it, 4 to spare.
    lblDataState->setContentsMargins(12, 0, 8, 0);
    // Room for the longest state from the start, so a change of state never
    // shows a cut text or moves the booster's text.
    lblDataState->setMinimumWidth(lblDataState->fontMetrics().horizontalAdvance(
                                      tr("Settings sent, reading back\u2026")) + 24);
    lblDataState->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Panel5 = panel(QStringLiteral("Panel5"), pnEquipmenAddress);
    Panel5->setFixedWidth(13);
    header->addWidget(Panel3);
    // Only this label stretches, so a change of window width is absorbed by the booster's text
    // while the state and the strips stay at the right.
    header->addWidget(lblEquipmenAddress, 1);
    header->addWidget(lblDataState);
    header->addWidget(Panel5);
    // A QFrame has no double click signal, so the window filters the events of both strips.
    // Without the filter eventFilter would not see their double clicks.
    Panel3->installEventFilter(this);
    Panel5->installEventFilter(this);
    return pnEquipmenAddress;
}

void TfrmMain::buildStatusLine()
{
    auto* statusBar1 = new QStatusBar(this);
    statusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(statusBar1);
    // A permanent panel: menu hints do not wipe the login information.
    lblStatus = new QLabel(statusBar1);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    // An ignored horizontal policy leaves the text's length out of the window's minimum width, so
    // a long status line is cut instead of widening the window.
    lblStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar1->addWidget(lblStatus, 1);
    // Shown only while the history cannot be written; the text is the value.
    lblHistoryState = new QLabel(statusBar1);
    lblHistoryState->setObjectName(QStringLiteral("lblHistoryState"));
    // Plain text keeps a message containing angle brackets or markup as it is, instead of having
    // it read as rich text.
    lblHistoryState->setTextFormat(Qt::PlainText);
    lblHistoryState->setStyleSheet(QStringLiteral("color: #c00000;"));
    lblHistoryState->setVisible(false);
    // Permanent widgets sit at the right end, and temporary status bar messages do not cover them.
    statusBar1->addPermanentWidget(lblHistoryState);
}

// The order of the calls is the order of the entries. Items that depend on the mode or the user
// are created hidden and kept as members, so they can be shown later without rebuilding the menu.
// m_settings must be set before this runs.
void TfrmMain::buildMenus()
{
    auto* miTool = menuBar()->addMenu(tr("Tools"));
    miTool->setObjectName(QStringLiteral("miTool"));
    miTestParameter2 = miTool->addAction(tr("Test Parameter"));
    miTestParameter2->setObjectName(QStringLiteral("miTestParameter2"));
    miTestParameter2->setVisible(false);  // local mode, while the log is on
    connect(miTestParameter2, &QAction::triggered, this, &TfrmMain::miTestParameterClick);
    buildAccountsMenu(miTool);
    miEquipmentRecycle = miTool->addAction(tr("Booster Recycle Bin"));
    miEquipmentRecycle->setObjectName(QStringLiteral("miEquipmentRecycle"));
    miEquipmentRecycle->setVisible(false);  // an ordinary user in remote mode
    connect(miEquipmentRecycle, &QAction::triggered, this, [this] {
        emit recycleBinRequested();
    });
    buildRefreshMenu(miTool);
    miAlarmFlash = miTool->addAction(tr("Alarm Status Flashing"));
    miAlarmFlash->setObjectName(QStringLiteral("miAlarmFlash"));
    miAlarmFlash->setCheckable(true);
    // Connected to triggered, not toggled: setting the check mark from code does not run the
    // handler, which would otherwise store the setting again.
    connect(miAlarmFlash, &QAction::triggered, this, &TfrmMain::miAlarmFlashClick);
    // Hidden for good: installers open the router window with FM_Client --routers.
    miRouter = miTool->addAction(tr("Router Operate"));
    miRouter->setObjectName(QStringLiteral("miRouter"));
    miRouter->setVisible(false);
    connect(miRouter, &QAction::triggered, this, [this] {
        emit routerOperateRequested();
    });
    auto* miChangeUser = miTool->addAction(tr("Change User"));
    miChangeUser->setObjectName(QStringLiteral("miChangeUser"));
    connect(miChangeUser, &QAction::triggered, this, &TfrmMain::miChangeUserClick);
    buildStyleMenu(miTool);
    miSetEquipmentProperty = miTool->addAction(tr("Set Orbel Property"));
    miSetEquipmentProperty->setObjectName(QStringLiteral("miSetEquipmentProperty"));
    miSetEquipmentProperty->setVisible(false);  // local mode
    connect(miSetEquipmentProperty, &QAction::triggered, this, &TfrmMain::miSetEquipmentPropertyClick);
    // Local mode has no tree, so its context menu entry is here.
    miRssiPosition2 = miTool->addAction(tr("Antenna Position Debug"));
    miRssiPosition2->setObjectName(QStringLiteral("miRssiPosition2"));
    miRssiPosition2->setVisible(false);  // local mode
    connect(miRssiPosition2, &QAction::triggered, this, &TfrmMain::miRssiPositionClick);
    miHistoryQuery2 = miTool->addAction(tr("History Query"));
    miHistoryQuery2->setObjectName(QStringLiteral("miHistoryQuery2"));
    miHistoryQuery2->setVisible(false);  // local mode
    // One signal feeds the other directly; the action's checked argument is dropped because
    // historyRequested takes none.
    connect(miHistoryQuery2, &QAction::triggered, this, &TfrmMain::historyRequested);
    miReport2 = miTool->addAction(tr("Monthly report"));
    miReport2->setObjectName(QStringLiteral("miReport2"));
    miReport2->setVisible(false);  // local mode
    connect(miReport2, &QAction::triggered, this, &TfrmMain::miReportClick);
    miRestartComputer = miTool->addAction(tr("Restart Server Computer"));
    miRestartComputer->setObjectName(QStringLiteral("miRestartComputer"));
    miRestartComputer->setVisible(false);  // revealed by the test panel's small label
    connect(miRestartComputer, &QAction::triggered, this, &TfrmMain::miRestartComputerClick);
    // Called at this point so that the settings entries come after the restart item and before the
    // separator and Exit.
    m_settings->AddToMenu(miTool);
    miTool->addSeparator();
    auto* miExit = miTool->addAction(tr("Exit"));
    miExit->setObjectName(QStringLiteral("miExit"));
    // Goes through close(), so closeEvent runs just as it does for the title bar's button and can
    // still refuse.
    connect(miExit, &QAction::triggered, this, &QWidget::close);

    auto* miView = menuBar()->addMenu(tr("View"));
    miView->setObjectName(QStringLiteral("miView"));
    auto* miResetLayout = miView->addAction(tr("Reset Layout"));
    miResetLayout->setObjectName(QStringLiteral("miResetLayout"));
    connect(miResetLayout, &QAction::triggered, this, &TfrmMain::ResetLayout);
}

void TfrmMain::buildAccountsMenu(QMenu* tools)
{
    auto* accounts = tools->addMenu(tr("Accounts"));
    accounts->setObjectName(QStringLiteral("miRegisterOperate"));
    // The member is the submenu's entry in Tools, so hiding it hides the whole submenu. The object
    // name is on the QMenu, not on this action.
    miRegisterOperate = accounts->menuAction();
    miRegisterOperate->setVisible(false);  // an ordinary user in remote mode
    miModifyPassword = accounts->addAction(tr("Modify User Information"));
    miModifyPassword->setObjectName(QStringLiteral("miModifyPassword"));
    connect(miModifyPassword, &QAction::triggered, this, [this] {
        emit modifyUserInformationRequested();
    });
}

void TfrmMain::buildRefreshMenu(QMenu* tools)
{
    auto* miRepeatQuery = tools->addMenu(tr("Automatic Refresh"));
    miRepeatQuery->setObjectName(QStringLiteral("miRepeatQuery"));
    miOpenQuery = miRepeatQuery->addAction(tr("Open"));
    miOpenQuery->setObjectName(QStringLiteral("miOpenQuery"));
    miOpenQuery->setCheckable(true);
    // The 60 is only the caption's starting value; nothing here passes it to the page engine.
    miIntervalTime = miRepeatQuery->addAction(tr("%1 seconds").arg(60));
    miIntervalTime->setObjectName(QStringLiteral("miIntervalTime"));
    miIntervalTime->setVisible(false);
    // toggled also fires when code changes the check mark, so the interval entry follows the state
    // however it was set. It fires only on a change, which is why the entry is hidden by hand
    // above, to match the unchecked start.
    connect(miOpenQuery, &QAction::toggled, miIntervalTime, &QAction::setVisible);
    connect(miIntervalTime, &QAction::triggered, this, &TfrmMain::miIntervalTimeClick);
}

void TfrmMain::buildStyleMenu(QMenu* tools)
{
    auto* miInterfaceStyle = tools->addMenu(tr("Interface Style"));
    miInterfaceStyle->setObjectName(QStringLiteral("miInterfaceStyle"));
    miInterfaceStyle->menuAction()->setVisible(false);  // nothing shows it
    miStyle1 = miInterfaceStyle->addAction(tr("Style 1"));
    miStyle1->setObjectName(QStringLiteral("miStyle1"));
    // The tag tells miStyleClick which style was chosen, so the handler does not depend on the
    // translated caption.
    miStyle1->setData(1);
    miStyle2 = miInterfaceStyle->addAction(tr("Style 2"));
    miStyle2->setObjectName(QStringLiteral("miStyle2"));
    miStyle2->setData(2);
    for (QAction* style : {miStyle1, miStyle2}) {
        style->setCheckable(true);
        // The action is captured by value, as the loop variable is gone by the time the item is
        // clicked.
        connect(style, &QAction::triggered, this, [this, style] { miStyleClick(style); });
    }
}

// Must run after buildTreePanel, because it uses TreeView and btnCreateFolder at once. m_tree is
// read only when an item is triggered, so it need not exist yet.
void TfrmMain::buildTreeMenu()
{
    PopupMenu1 = new QMenu(TreeView);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Adds one hidden entry and connects it. The handler is a generic parameter because each
    // lambda has its own type. With the window as context, the connection ends when the window is
    // destroyed.
    auto item = [this](const char* name, const QString& caption, auto handler) {
        QAction* a = PopupMenu1->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setVisible(false);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    // The commands of windows that come later are not on the menu yet.
    miTestParameter = item("miTestParameter", tr("Test Parameter"), [this] { miTestParameterClick(); });
    miAddEquipment = item("miAddEquipment", tr("Add Booster"), [this] { miAddEquipmentClick(); });
    miModifyEquipment =
        item("miModifyEquipment", tr("Edit Booster Info"), [this] { miModifyEquipmentClick(); });
    miCreateFolder =
        item("miCreateFolder", tr("Create Folder"), [this] { m_tree->miCreateFolderClick(false); });
    miDelFolder = item("miDelFolder", tr("Delete Folder"), [this] { m_tree->miDelFolderClick(); });
    miDelEquipment =
        item("miDelEquipment", tr("Delete Booster"), [this] { m_tree->miDelEquipmentClick(); });
    // Both directions share one handler: 1 moves up, 2 moves down.
    miMoveUp = item("miMoveUp", tr("Move Up"), [this] { m_tree->miMoveUpClick(1); });
    miMoveDown = item("miMoveDown", tr("Move Down"), [this] { m_tree->miMoveUpClick(2); });
    miOutofFolder =
        item("miOutofFolder", tr("Move out of Folder"), [this] { m_tree->miOutofFolderClick(); });
    miIntoFolder = item("miIntoFolder", tr("Move into Folder"), [this] { m_tree->miIntoFolderClick(); });
    // QMenu collapses separators that have no visible entry beside them, so a node that hides a
    // whole group leaves no stray line.
    PopupMenu1->addSeparator();
    miSearchSite = item("miSearchSite", tr("Search Booster"), [this] { m_tree->miSearchSiteClick(); });
    miRefreshLoad = item("miRefreshLoad", tr("Refresh"), [this] { m_tree->miRefreshLoadClick(); });
    PopupMenu1->addSeparator();
    miEquipmentRecycle2 = item("miEquipmentRecycle2", tr("Booster Recycle Bin"), [this] {
        emit recycleBinRequested();
    });
    miSuspend = item("miSuspend", tr("Suspend User"), [this] { miSuspendClick(); });
    // A click flips the check mark before miSuspendClick runs, so the handler finds the mark
    // already changed, even if the user then answers No.
    miSuspend->setCheckable(true);
    miRssiPosition =
        item("miRssiPosition", tr("Antenna Position Debug"), [this] { miRssiPositionClick(); });
    miHistoryQuery = item("miHistoryQuery", tr("History Query"), [this] {
        emit historyRequested();
    });
    miHistoryQuery->setVisible(true);  // whatever node is selected
    miReport = item("miReport", tr("Monthly report"), [this] { miReportClick(); });
    miReboot = item("miReboot", tr("Reboot Orbel"), [this] { miRebootClick(); });
    miRestoreDefault =
        item("miRestoreDefault", tr("Restore Default Settings"), [this] { miRestoreDefaultClick(); });
    // aboutToShow comes before the menu is displayed, so the entries are shown or hidden for the
    // selected node in time.
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TfrmMain::PopupMenu1Popup);
    TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in its viewport's coordinates, hence the mapping through
    // viewport(). popup() returns at once and does not block as exec() would.
    connect(TreeView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(TreeView->viewport()->mapToGlobal(at)); });
    // The button passes true where the menu's own entry passes false, so miCreateFolderClick can
    // tell the two apart.
    connect(btnCreateFolder, &QPushButton::clicked, this, [this] { m_tree->miCreateFolderClick(true); });
}
