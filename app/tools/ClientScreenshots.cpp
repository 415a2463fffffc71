// Pictures of the running client for review, at 1366 x 768: the login
// window, the main window in remote mode with the tree and the widest page
// with values, then with the test panel, the edit-booster window and the
// recycle bin, the super user's tree, local mode on a simulated serial unit,
// the Help menu, About and the user guide (with the pictures taken before
// it), the add-booster window in both uses, the header line in each state of the
// page's values, the three account windows, the frame and data-unit
// analyzers, the history window's two tabs with results and an expanded
// group and its alarm tab in Chinese, the trend window over 24 hours of an output power and of an alarm
// lamp, the antenna position tool for a Brava5 and a SafePublic unit after
// Compare, the login window with a replaced logo in its sizing frame, and
// the monthly report of a month. Drives the whole
// client against orbelsim processes, offscreen.
// Usage: client_screenshots DIR
#include "app/ClientApp.h"
#include "accounts/FindPasswordF.h"
#include "fleet/FleetDock.h"
#include "help/HelpWindows.h"
#include "protocol/FrameCodec.h"
#include "historywin/CheckStringGridU.h"
#include "history/HistorySchema.h"
#include "history/HistorySeed.h"
#include "history/ReportMonth.h"
#include "tools/MapDataResolveF.h"
#include "channels/LocalCom.h"
#include "accounts/LogoPicture.h"
#include "accounts/ModifyPasswordF.h"
#include "peers/PeerProcess.h"
#include "protocol/PublicU.h"
#include "channels/TreeMessages.h"
#include "accounts/RegistF.h"
#include "tools/ResolveF.h"
#include "widgets/Widgets.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtMath>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// The output directory as an absolute path, set once in main before the first scene. save() joins
// it with each picture's file name, so the scenes pass bare names.
QString g_out;
// Counts everything that went wrong, in save() and fail() alike. A failure does not stop the run:
// the later scenes still write their pictures, and main turns a count above zero into exit status
// 1.
int g_failures = 0;

// Renders the widget into a pixmap at its present size and writes it, with the image format taken
// from the suffix of the name. A picture that cannot be written is counted and the scene goes on;
// a written one has its path printed on stdout.
void save(QWidget* w, const QString& name)
{
    const QString path = g_out + QLatin1Char('/') + name;
    if (!w->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++g_failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

// The windows keep their controls; the program reaches them by name.
template <class T> T* control(const QObject& window, const char* name)
{
    return window.findChild<T*>(QLatin1String(name));
}

// Returns void so that a scene can write "return fail(...)" and end there. Called without return,
// it only counts the failure, and the scene continues and may still save its picture.
void fail(const char* what)
{
    std::fprintf(stderr, "client_screenshots: %s\n", what);
    ++g_failures;
}

// The frame analyzer with the tree of the equipment-property query, and its
// data unit in the data-unit analyzer's grid, over the main window.
void analyzerWindows(QWidget& main)
{
    TfrmResolve resolve(&main);
    resolve.ShowFor(QString::fromLatin1(EquipmentPropertyQuery));
    resolve.findChild<QPushButton*>(QStringLiteral("btnResolvePack"))->click();
    if (resolve.findChild<QTreeWidget*>(QStringLiteral("TreeView"))->topLevelItemCount() == 0)
        return fail("the frame analyzer built no tree");
    save(&resolve, QStringLiteral("frame-analyzer.png"));
    resolve.findChild<QPushButton*>(QStringLiteral("btnMapPack"))->click();
    auto* dataUnit = resolve.findChild<TfrmMapDataResolve*>(QStringLiteral("frmMapDataResolve"));
    dataUnit->findChild<QPushButton*>(QStringLiteral("TeThemeButton1"))->click();
    if (dataUnit->findChild<QTableWidget*>(QStringLiteral("StringGrid"))->rowCount() <= 2)
        fail("the data-unit grid is empty");
    save(dataUnit, QStringLiteral("data-unit-analyzer.png"));
    dataUnit->close();
    resolve.close();
}

// Opening with WriteOnly truncates, so each scene replaces the settings of the one before in the
// same directory. The file is flushed and closed when f goes out of scope, which is before the
// caller goes on to startClient.
bool writeIni(const QDir& dir, const QString& text)
{
    QFile f(dir.filePath(QStringLiteral("ClientConfig.ini")));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(text.toUtf8());
    return true;
}

// A missing page or a hidden panel counts as not filled, so this can be polled while the page is
// still being built. One edit with text is enough; edits hidden inside the panel are ignored,
// whether or not the window itself is on screen.
bool pageFilled(TDevicePage* page)
{
    if (!page || page->pnParam1()->isHidden()) return false;
    for (QLineEdit* e : page->pnParam1()->findChildren<QLineEdit*>())
        if (e->isVisibleTo(page->pnParam1()) && !e->text().isEmpty()) return true;
    return false;
}

// The header line alone, in one of its states.
void saveHeader(TfrmMain& main, const QString& name)
{
    if (QWidget* header = main.findChild<QWidget*>(QStringLiteral("pnEquipmenAddress")))
        save(header, name);
    else
        fail("no header line");
}

// The header through a query, a press within the request spacing and a set
// on the remote page that shows values.
void remoteHeaderStates(TfrmMain& main, TDevicePage* page)
{
    // The caller has already waited for a header that starts with "Values of ", so this picture
    // needs no wait of its own.
    saveHeader(main, QStringLiteral("header-values.png"));
    auto* query = qobject_cast<QPushButton*>(page->Find(QStringLiteral("btnQuery2")));
    auto* set = qobject_cast<QPushButton*>(page->Find(QStringLiteral("btnSet2")));
    if (!query || !set) return fail("the page has no Refresh or Apply");
    // Stopping this timer ends the request spacing left by earlier traffic, so the next press goes
    // out at once. It is not stopped before the second press below, because that one is meant to
    // be turned away; it is stopped again before the set.
    main.Engine().timIntervalClick().stop();
    query->click();
    saveHeader(main, QStringLiteral("header-querying.png"));
    query->click();  // within the request spacing
    saveHeader(main, QStringLiteral("header-busy.png"));
    if (!WaitFor([&] { return main.HeaderState().startsWith(QStringLiteral("Values of ")); }, 8000))
        return fail("the query was not answered");
    QLineEdit* att = nullptr;
    // Takes the first visible, editable edit that holds a value and has a name of seven
    // characters, the length of a name such as edt0137. Longer or shorter names are passed over.
    for (QLineEdit* e : page->pnParam1()->findChildren<QLineEdit*>())
        if (!e->isReadOnly() && e->objectName().size() == 7 && !e->text().isEmpty() && e->isVisibleTo(page->pnParam1())) {
            att = e;
            break;
        }
    if (!att) return fail("no value to set");
    // Gives a value that differs from the present one, so the set has something to change, and
    // keeps a non-negative value within 0 to 19: 5 becomes 6 and 19 wraps to 0. Text that is not a
    // plain integer reads as 0 and becomes 1.
    att->setText(QString::number((att->text().toInt() + 1) % 20));
    SetFontColor(att, TColors::clBlue);
    main.Engine().timIntervalClick().stop();
    set->click();
    saveHeader(main, QStringLiteral("header-reading-back.png"));
    if (!WaitFor([&] { return main.HeaderState().startsWith(QStringLiteral("Values of ")); }, 8000))
        fail("the set was not read back");
}

// Builds and shows a client on the given database and settings directory. The caller owns it and
// must keep the pointer for as long as it uses any window reference taken from it; the scenes let
// it go at their end, before the next client starts.
std::unique_ptr<TClientApp> startClient(const QString& db, const QString& dir)
{
    auto app = std::make_unique<TClientApp>(db, dir);
    // The hook has to be set before Start and before any login press, so that it is in place when
    // the login window sets up its port. It removes the settling delay after opening and makes the
    // property timer fire every 150 ms.
    app->Login().SetLocalComSetup([](TLocalCom& com) {
        com.SetOpenSettleMs(0);
        com.timGetProperty.setInterval(150);
    });
    app->Start(false);
    app->Main().showNormal();
    app->Main().resize(1366, 768);  // the most common laptop screen
    WaitFor([&] { return app->Login().isVisible(); });
    return app;
}

// The edit window with the unit's identity, then the recycle bin with the
// same booster in it (deleted as the tree deletes one).
void equipmentWindows(TClientApp& app, QTreeWidgetItem* node)
{
    TfrmMain& main = app.Main();
    TfrmModifyEquipment& edit = app.ModifyEquipment();
    main.Tree().TreeView()->setCurrentItem(node);
    main.SetPropertyWaitMs(600000);
    main.miModifyEquipmentClick();
    WaitFor([&] { return !edit.findChild<QLineEdit*>(QStringLiteral("edt0137"))->text().isEmpty(); }, 8000);
    main.PropertyWaitEnded();
    if (edit.findChild<QLineEdit*>(QStringLiteral("edt0137"))->text().isEmpty()) fail("the edit window got no identity");
    save(&edit, QStringLiteral("edit-booster.png"));
    edit.reject();
    const auto& booster = Public().Booster;
    const ServerMessage::TMessage m = TreeMessages::DeleteBooster(
        Public().Login.OperateUserName, booster.OperateEquipmentCode,
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    main.Link().Send(m.Text);
    WaitFor([] { return false; }, 500);
    emit main.recycleBinRequested();
    TfrmRecycleEquipment& bin = app.RecycleEquipment();
    if (!WaitFor([&] { return bin.DeletedBoosterCount() > 0; }, 8000)) return fail("the recycle bin stayed empty");
    save(&bin, QStringLiteral("recycle-bin.png"));
    bin.reject();
}

// The registration and recovery windows over the login window, filled in
// as a new user would before pressing their buttons.
void loginAccountWindows(TfrmLogin& login)
{
    login.btnConfigClick();
    login.btnUserRegistClick();
    TfrmRegist& regist = login.RegistWindow();
    if (!WaitFor([&] { return regist.isVisible(); })) return fail("the registration window did not open");
    regist.findChild<QLineEdit*>(QStringLiteral("edtUserName"))->setText(QStringLiteral("installer"));
    regist.findChild<QLineEdit*>(QStringLiteral("edtPassword"))->setText(QStringLiteral("secret"));
    regist.findChild<QLineEdit*>(QStringLiteral("edtConfirmPassword"))->setText(QStringLiteral("secret"));
    regist.findChild<QLineEdit*>(QStringLiteral("edtEmail"))->setText(QStringLiteral("installer@example.com"));
    regist.findChild<QLineEdit*>(QStringLiteral("edtUserPhone"))->setText(QStringLiteral("555-0199"));
    regist.findChild<QCheckBox*>(QStringLiteral("chkPurchased"))->click();
    regist.findChild<QLineEdit*>(QStringLiteral("edtPurchased"))->setText(QStringLiteral("Northside Radio"));
    save(&regist, QStringLiteral("account-registration.png"));
    regist.reject();
    login.btnForgotPasswordClick();
    TfrmFindPassword& find = login.FindPasswordWindow();
    find.findChild<QLineEdit*>(QStringLiteral("edtEmail"))->setText(QStringLiteral("demo@example.com"));
    save(&find, QStringLiteral("account-find-password.png"));
    find.reject();
}

// The alarm tab of a history window searched over the last week of the
// first folder that holds boosters.
void searchAlarms(TfrmHistory& w, const QList<THistorySite>& sites)
{
    w.FormShow(sites);
    w.resize(1040, 660);
    w.show();
    for (const char* tab : {"Alert", "Query"}) {
        auto* area = w.findChild<QComboBox*>(QStringLiteral("cbo%1Area").arg(QLatin1String(tab)));
        auto* site = w.findChild<QComboBox*>(QStringLiteral("cbo%1Site").arg(QLatin1String(tab)));
        for (int i = 0; i < area->count() && site->count() == 0; ++i) area->setCurrentIndex(i);
    }
    const QDate from = QDate::currentDate().addDays(-6);
    for (const char* start : {"dtpAlertStartDate", "dtpQueryStartDate"})
        control<QDateEdit>(w, start)->setDate(from);
    for (const char* state : {"chkReportAlertState", "chkReportNormalState"})
        control<QCheckBox>(w, state)->setChecked(true);
    control<QPushButton>(w, "btnAlertSearch")->click();
}

// The history window on a month of the demo boosters' history: both tabs
// with results, the query tab once with another group expanded, and the
// alarm tab once more in the Chinese translation.
void historyWindow(TClientApp& app, const QString& historyFile)
{
    QTreeWidget* tree = app.Main().Tree().TreeView();
    History::TSeedOptions seed;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (TEquipmentTree::IsBooster(*it)) seed.SiteNames << (*it)->text(0);
    seed.Days = 30;
    seed.Rows = 20000;
    const History::TSeedResult seeded = History::SeedFile(historyFile, seed);
    if (!seeded.Error.isEmpty()) return fail("the history was not seeded");
    TfrmHistory& w = app.HistoryWindow();
    searchAlarms(w, app.HistorySites());
    const auto tick = [&](const char* name) { control<QCheckBox>(w, name)->setChecked(true); };
    if (!w.AlertStatusText().startsWith(QStringLiteral("Tatol search "))) fail("the alarm search did not run");
    save(&w, QStringLiteral("history-alarms.png"));
    control<QTabWidget>(w, "pcHistory")->setCurrentIndex(1);
    for (const char* c :
         {"chkNormalQuery", "chkCircleQuery", "chkReturnSuccess", "chkNoReturn", "chkReturning", "chkSendFail"})
        tick(c);
    control<QPushButton>(w, "btnQuerySearch")->click();
    if (!WaitFor([&] { return !w.QuerySearching(); }, 8000) || w.QueryStatusText() != QStringLiteral("Query finish") || w.lstHistory().empty())
        fail("the query search found nothing");
    auto* device = w.findChild<TCheckStringGrid*>("pn" + TfrmHistory::GroupStem(0) + "Grid");
    device->setCurrentCell(0, 5);  // the query times of the first row
    save(&w, QStringLiteral("history-query.png"));
    w.GroupButtonClick(5);
    save(&w, QStringLiteral("history-query-sample-data.png"));
    w.close();
    // A window built while the translation is installed speaks Chinese.
    const TClientLanguage chinese(QStringLiteral("zh_CN"));
    if (chinese.Loaded().isEmpty()) return fail("the zh_CN translation did not load");
    TfrmHistory zh;
    zh.SetHistoryFile(historyFile);
    searchAlarms(zh, app.HistorySites());
    save(&zh, QStringLiteral("history-alarms-zh_CN.png"));
    zh.close();
}

// The trend window over 24 hours of the shown booster: an output power
// polled every 10 minutes, drifting, with a few lost replies, and an alarm
// lamp that went off twice.
void trendWindow(TClientApp& app, const QString& historyFile)
{
    // The rows are stored under the name and type of the booster in the shared state, and
    // ShowTrend is later asked for the same two values. A booster must therefore be selected
    // before this is called.
    const QString site = Public().Booster.OperateEquipmentName;
    const QString type = Public().Booster.OperateEquipmentType;
    const QString connection = QStringLiteral("trend-pictures");
    {
        if (!History::Open(historyFile, connection).isEmpty()) return fail("the trend history did not open");
        QSqlDatabase db = QSqlDatabase::database(connection);
        // One transaction for the 288 rows, two codes at 144 times each, in place of a commit for
        // every row.
        db.transaction();
        QSqlQuery q(db);
        const QString fmt = QString::fromLatin1(History::TimeFormat);
        const QDateTime end = QDateTime::currentDateTime();
        // Inserts one poll. Result 0 is an answered one, with the value and a return time one
        // second after the query; any other result stores both as empty strings. QString("") is
        // empty but not null, so it is bound as text and not as NULL.
        auto row = [&](const QString& code, const QDateTime& t, const QString& value, int result) {
            // The parameter's group decides which table the row goes to. A table name cannot be a
            // bound value, so the statement is put together and prepared again for each row.
            const History::TTrendParam p = History::TrendParam(code, type);
            q.prepare(QStringLiteral("INSERT INTO %1 (SiteName, ParamFlag, ParamName, QueryTime, ReturnTime,"
                                     " QueryValue, QueryMode, QueryResult) VALUES (?,?,?,?,?,?,'Poll',?)")
                          .arg(History::GroupTable(p.Group)));
            // The values are bound by position and must keep the order of the seven question
            // marks. The query mode has no place here because 'Poll' is written into the
            // statement.
            for (const QVariant& v : QVariantList{site, code, p.Name, t.toString(fmt),
                                                  result == 0 ? t.addSecs(1).toString(fmt) : QString(""),
                                                  result == 0 ? value : QString(""), result})
                q.addBindValue(v);
            q.exec();
        };
        // 144 steps of 600 seconds make 24 hours, counted down so that the oldest row goes in
        // first: i = 144 lies 86400 seconds back and i = 1 ten minutes back.
        for (int i = 144; i >= 1; --i) {
            const QDateTime t = end.addSecs(-600 * i);
            // A slow wave of 3 around 21, about 88 steps or 14.7 hours long, with a quick ripple
            // of 0.4 on top. The values stay between 17.6 and 24.4.
            const double power = 21 + 3 * std::sin(i / 14.0) + 0.4 * std::sin(i * 1.7);
            // Result 2 marks a lost reply, here at i = 123, 90, 82 and 41, so the curve has four
            // missing readings.
            row(QStringLiteral("0541"), t, QString::number(power, 'f', 1), i % 41 == 0 || i == 90 ? 2 : 0);
            // Two alarm periods: i from 111 down to 100 is twelve polls, about two hours, and i
            // from 43 down to 40 is four polls, about 40 minutes.
            const bool alert = (i >= 100 && i < 112) || (i >= 40 && i < 44);
            row(QStringLiteral("0350"), t, alert ? QStringLiteral("Alert") : QStringLiteral("Normal"), 0);
        }
        db.commit();
        db.close();
    }
    // Qt wants no database or query object left on a connection when it is removed. The inner
    // block exists for that: db and q are destroyed at its end, before this line.
    QSqlDatabase::removeDatabase(connection);
    TfrmTrend& w = app.Trend();
    w.SpanBox()->setCurrentText(QStringLiteral("24 hours"));
    w.ShowTrend(site, type, QStringLiteral("0541"));
    w.show();
    if (w.Lines().value(0).Stats.Count == 0) fail("the power trend is empty");
    QCoreApplication::processEvents();  // the chart lays out its axes from the event loop
    save(&w, QStringLiteral("trend-output-power.png"));
    w.ShowTrend(site, type, QStringLiteral("0350"));
    if (w.Lines().value(0).Stats.Count == 0) fail("the lamp trend is empty");
    QCoreApplication::processEvents();
    save(&w, QStringLiteral("trend-alarm-lamp.png"));
    w.close();
}

// The Help menu open, About, and the user guide with the pictures taken so far.
void helpWindows(TfrmMain& main)
{
    auto* help = main.menuBar()->findChild<QMenu*>(QStringLiteral("miHelp"));
    if (!help) return fail("no Help menu");
    help->popup(main.mapToGlobal(QPoint(main.width() / 2, 40)));
    save(help, QStringLiteral("help-menu.png"));
    help->hide();
    main.findChild<QAction*>(QStringLiteral("miAbout"))->trigger();
    if (auto* about = main.findChild<QDialog*>(QStringLiteral("frmAbout"))) {
        save(about, QStringLiteral("help-about.png"));
        about->close();
    }
    TfrmUserGuide guide({g_out}, &main);
    guide.show();
    save(&guide, QStringLiteral("help-user-guide.png"));
    guide.Browser()->scrollToAnchor(QStringLiteral("add"));
    save(&guide, QStringLiteral("help-user-guide-add-booster.png"));
}

void remote(const QString& db, QTemporaryDir& tmp, quint16 port, const QString& user, const QString& password,
            bool pictures)
{
    ResetPublicState();
    const QDir dir(tmp.path());
    writeIni(dir, QStringLiteral("[Set]\nRemoteMode=1\nServerIp=127.0.0.1\nServerPort=%1\nUserName=%2\n")
                      .arg(port)
                      .arg(user));
    auto app = startClient(db, tmp.path());
    app->Login().EnterPassword(password);
    if (pictures) {
        save(&app->Login(), QStringLiteral("login-remote.png"));
        loginAccountWindows(app->Login());
    }
    app->Login().btnLoginClick();
    if (!WaitFor([&] { return app->Login().isHidden(); }, 8000)) return fail("the remote login did not finish");
    QTreeWidget* tree = app->Main().Tree().TreeView();
    auto firstOnline = [&]() -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (TEquipmentTree::IsBooster(*it) && TEquipmentTree::NodeIcon(*it) == TEquipmentTree::IconOnline)
                return *it;
        return nullptr;
    };
    if (!WaitFor([&] { return firstOnline() != nullptr; }, 8000)) return fail("no booster came online");
    // The fleet dock: the ordinary user's first booster is queried and
    // shows its standing alarm; the super user's table names the users.
    if (pictures && !WaitFor([&] { return app->Fleet().State().AlarmCount() > 0; }, 8000))
        fail("the fleet dock shows no alarm");
    save(&app->Main(), pictures ? QStringLiteral("main-fleet-user.png") : QStringLiteral("main-fleet-super.png"));
    tree->expandAll();
    if (!pictures) {
        save(&app->Main(), QStringLiteral("main-super-user.png"));
        return;
    }
    // The widest page: the public-safety columns (type 0C).
    QTreeWidgetItem* node = firstOnline();
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (TEquipmentTree::NodeIcon(*it) == TEquipmentTree::IconOnline &&
            TEquipmentTree::NodeData(*it).contains(QLatin1String("@0C")))
            node = *it;
    app->Main().Engine().timIntervalClick().stop();
    tree->setCurrentItem(node);
    const QString data = TEquipmentTree::NodeData(node);
    TDevicePage* page = app->Main().PageOf(data.mid(data.indexOf(QLatin1Char('@')) + 1, 2));
    if (!WaitFor([&] { return pageFilled(page); }, 8000)) fail("the page did not fill");
    save(&app->Main(), QStringLiteral("main-remote.png"));
    helpWindows(app->Main());
    app->Main().findChild<QAction*>(QStringLiteral("miModifyPassword"))->trigger();
    app->ModifyPasswordWindow().findChild<QLineEdit*>(QStringLiteral("edtOldPassword"))->setText(password);
    save(&app->ModifyPasswordWindow(), QStringLiteral("account-modify.png"));
    app->ModifyPasswordWindow().reject();
    if (!WaitFor([&] { return app->Main().HeaderState().startsWith(QStringLiteral("Values of ")); }, 8000))
        return fail("the header shows no values");
    remoteHeaderStates(app->Main(), page);

    // The test panel in place of the page, with the value of one code.
    app->Main().miTestParameterClick();
    auto* code = app->Main().findChild<QLineEdit*>(QStringLiteral("edtParameterCode"));
    auto* query = app->Main().findChild<QPushButton*>(QStringLiteral("btnQueryParam"));
    auto* value = app->Main().findChild<QLabel*>(QStringLiteral("lblQueryValue"));
    if (!code || !query || !value) return fail("no test panel");
    code->setText(QStringLiteral("0470"));
    query->click();
    if (!WaitFor([&] { return !value->text().trimmed().isEmpty(); }, 8000))
        fail("the test panel got no value");
    save(&app->Main(), QStringLiteral("main-test-panel.png"));
    analyzerWindows(app->Main());
    historyWindow(*app, dir.filePath(QStringLiteral("History.db")));
    trendWindow(*app, dir.filePath(QStringLiteral("History.db")));
    equipmentWindows(*app, node);
}

// A simulated unit of this type and ID code on a pseudo-terminal at `pty`.
bool startUnit(TPeerProcess& unit, const QString& pty, const QString& type, const QString& code)
{
    // The simulator gets the pseudo-terminal's path and the device database. The path appearing on
    // disk is the sign that it is ready, so a client started after this returns true finds its
    // port.
    unit.Start({QStringLiteral("unit"), QStringLiteral("--pty"), pty, QStringLiteral("--type"), type,
                QStringLiteral("--code"), code, QStringLiteral("--db"), QStringLiteral(ORBEL_LOCALDATA_PATH)});
    return WaitFor([&] { return QFileInfo::exists(pty); });
}

void waitAndSaveProperties(TfrmAddEquipment& w, const QString& name)
{
    if (!WaitFor([&] { return !w.MacAddress().isEmpty(); }, 8000))
        return fail("the add-booster window got no reply");
    save(&w, name);
}

void local(const QString& db, QTemporaryDir& tmp)
{
    ResetPublicState();
    const QDir dir(tmp.path());
    const QString pty = dir.filePath(QStringLiteral("ttyOrbel"));
    TPeerProcess unit;
    if (!startUnit(unit, pty, QStringLiteral("11"), QStringLiteral("DEMO0011"))) return fail("the unit did not start");
    writeIni(dir, QStringLiteral("[Set]\nRemoteMode=0\nExtraComPorts=%1\nComName=%1\n").arg(pty));
    auto app = startClient(db, tmp.path());
    save(&app->Login(), QStringLiteral("login-local.png"));
    app->Login().btnLoginClick();
    TDevicePage* page = app->Main().PageOf(QStringLiteral("11"));
    if (!page || !WaitFor([&] { return !page->pnParam1()->isHidden(); }, 10000))
        return fail("the unit was not discovered");
    app->Main().Engine().timIntervalClick().stop();
    if (auto* query = qobject_cast<QPushButton*>(page->Find(QStringLiteral("btnQuery2")))) query->click();
    if (!WaitFor([&] { return pageFilled(page); }, 8000)) fail("the local page did not fill");
    save(&app->Main(), QStringLiteral("main-local.png"));

    // "Set Orbel Property": the window has the port while it is shown.
    TfrmAddEquipment& w = app->AddEquipment();
    // Shown here instead of modally.
    QObject::disconnect(&app->Main(), &TfrmMain::addBoosterRequested, nullptr, nullptr);
    QObject::connect(&app->Main(), &TfrmMain::addBoosterRequested, &w, [&] {
        w.show();
        waitAndSaveProperties(w, QStringLiteral("add-booster-local.png"));
        w.close();
    });
    app->Main().miSetEquipmentPropertyClick();
}

// The add-booster window after a Refresh: remote on a unit of its own port,
// local ("Orbel Property") on the login window's port.
void addBoosterRemote(const QString& db, QTemporaryDir& tmp, quint16 port)
{
    ResetPublicState();
    const QDir dir(tmp.path());
    const QString pty = dir.filePath(QStringLiteral("ttyAdd"));
    TPeerProcess unit;
    if (!startUnit(unit, pty, QStringLiteral("05"), QStringLiteral("OBL059001"))) return fail("the unit did not start");
    writeIni(dir, QStringLiteral("[Set]\nRemoteMode=1\nServerIp=127.0.0.1\nServerPort=%1\nUserName=demo\n"
                                 "ExtraComPorts=%2\n")
                      .arg(port)
                      .arg(pty));
    auto app = startClient(db, tmp.path());
    app->Login().EnterPassword(QStringLiteral("demo1234"));
    app->Login().btnLoginClick();
    if (!WaitFor([&] { return app->Login().isHidden(); }, 8000)) return fail("the remote login did not finish");
    TfrmAddEquipment& w = app->AddEquipment();
    w.show();
    w.PickPort(pty);
    w.SetBoosterDetails(QStringLiteral("Dock C"), QStringLiteral("12 Harbour Road, Dock C"));
    waitAndSaveProperties(w, QStringLiteral("add-booster-remote.png"));
    w.close();
}

// The header in local mode: searching a port where no unit answers, and a
// unit that answers the discovery but no query.
void localHeaderStates(const QString& db, QTemporaryDir& tmp)
{
    const QDir dir(tmp.path());
    for (const bool discovered : {false, true}) {
        ResetPublicState();
        const QString pty = dir.filePath(discovered ? QStringLiteral("ttyQuiet") : QStringLiteral("ttyEmpty"));
        TPeerProcess unit;
        unit.Start({QStringLiteral("unit"), QStringLiteral("--pty"), pty, QStringLiteral("--type"), QStringLiteral("01"),
                    QStringLiteral("--code"), QStringLiteral("DEMO0001"), QStringLiteral("--silent-after"),
                    discovered ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("--db"),
                    QStringLiteral(ORBEL_LOCALDATA_PATH)});
        if (!WaitFor([&] { return QFileInfo::exists(pty); })) return fail("the unit did not start");
        writeIni(dir, QStringLiteral("[Set]\nRemoteMode=0\nExtraComPorts=%1\nComName=%1\n").arg(pty));
        auto app = startClient(db, tmp.path());
        app->Login().btnLoginClick();
        TfrmMain& main = app->Main();
        if (!discovered) {
            saveHeader(main, QStringLiteral("header-searching.png"));
            continue;
        }
        TDevicePage* page = main.PageOf(QStringLiteral("01"));
        if (!page || !WaitFor([&] { return !page->pnParam1()->isHidden(); }, 10000))
            return fail("the quiet unit was not discovered");
        main.Engine().timIntervalClick().stop();
        if (auto* query = qobject_cast<QPushButton*>(page->Find(QStringLiteral("btnQuery2")))) query->click();
        main.DataState().Deadline().setInterval(300);  // the rest of the 15 s, shortened
        if (!WaitFor([&] { return main.HeaderState() == QStringLiteral("No reply"); }, 5000))
            return fail("the header did not say No reply");
        saveHeader(main, QStringLiteral("header-no-reply.png"));
    }
}

// The antenna position tool on a local unit after three positions were
// measured and compared.
void antennaTool(const QString& db, QTemporaryDir& tmp, const QString& type, const QString& name)
{
    ResetPublicState();
    const QDir dir(tmp.path());
    const QString pty = dir.filePath(QStringLiteral("ttyAntenna") + type);
    TPeerProcess unit;
    if (!startUnit(unit, pty, type, QStringLiteral("DEMO00") + type)) return fail("the unit did not start");
    writeIni(dir, QStringLiteral("[Set]\nRemoteMode=0\nExtraComPorts=%1\nComName=%1\n").arg(pty));
    auto app = startClient(db, tmp.path());
    app->Login().btnLoginClick();
    if (!WaitFor([&] { return Public().Booster.OperateEquipmentType == type; }, 10000))
        return fail("the antenna unit was not discovered");
    app->Main().Engine().timIntervalClick().stop();
    TfrmRssiPosition& tool = app->RssiPosition();
    app->Main().miRssiPositionClick();
    const QString shown = tool.ShownPanelName();
    if (shown.isEmpty()) return fail("the antenna tool shows no panel");
    auto* panel = tool.findChild<QFrame*>(shown);
    for (QPushButton* b : panel->findChildren<QPushButton*>()) {
        if (Tag(b) < 1 || Tag(b) > 3) continue;
        b->click();
        const QString timeName = QStringLiteral("lbl") + b->objectName().mid(3).replace(QStringLiteral("Query"),
                                                                                        QStringLiteral("QueryTime"));
        QLabel* time = panel->findChild<QLabel*>(timeName);
        if (!time || !WaitFor([&] { return !time->text().isEmpty(); }, 8000)) return fail("a position was not measured");
    }
    for (QPushButton* b : panel->findChildren<QPushButton*>())
        if (b->objectName().endsWith(QStringLiteral("Compare"))) b->click();
    save(&tool, name);
    tool.close();
}

// The monthly report of a booster whose History.db holds a whole month of
// readings: a few answered polls per half-day of every charted code.
void monthlyReport(QTemporaryDir& tmp)
{
    ResetPublicState();
    auto& p = Public();
    p.Login.RemoteMode = true;
    p.Login.OperateUserName = QStringLiteral("demo");
    p.Booster.OperateEquipmentName = QStringLiteral("Harbour Office");
    p.Booster.OperateEquipmentCode = QStringLiteral("OBL00042");
    const QString path = QDir(tmp.path()).filePath(QStringLiteral("History.db"));
    const QDate today = QDate::currentDate();
    const int month = today.month() > 1 ? today.month() - 1 : 1;  // a whole month where there is one
    {
        if (!History::Open(path, QStringLiteral("shots")).isEmpty()) return fail("no History.db for the report");
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("shots"));
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO SampleDataQueryHistory (SiteName, ParamFlag, ParamName, QueryTime,"
                                 " ReturnTime, QueryValue, QueryMode, QueryResult) VALUES (?, ?, '', ?, ?, ?, 'Poll', 0)"));
        const QDate first(today.year(), month, 1);
        const double base[ReportMonth::QuantityCount] = {-62, 12, 55, 60};
        const double swing[ReportMonth::QuantityCount] = {9, 6, 4, 3};
        const char* const units[ReportMonth::QuantityCount] = {"dBm", "dBm", "dB", "dB"};
        for (QDate d = first; d.month() == month && d <= today; d = d.addDays(1))
            for (int hour = 1; hour < 24; hour += 3)
                for (int t = 0; t < ReportMonth::TabCount; ++t)
                    for (int k = 0; k < ReportMonth::QuantityCount; ++k) {
                        const double x = d.day() + hour / 24.0;
                        const double v = base[k] - 3 * t + swing[k] * qSin(x / 3.0 + t + k) + ((d.day() * 7 + hour) % 5 - 2);
                        const QString at = QDateTime(d, QTime(hour, 0)).toString(QLatin1String(History::TimeFormat));
                        for (const QVariant& value : {QVariant(p.Booster.OperateEquipmentName),
                                                      QVariant(QString::fromLatin1(ReportMonth::Codes[t][k])),
                                                      QVariant(at), QVariant(at),
                                                      QVariant(QString::number(qRound(v)) + QLatin1String(units[k]))})
                            q.addBindValue(value);
                        q.exec();
                    }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("shots"));
    TfrmReport report(path);
    report.FormShow();
    report.show();
    report.findChild<QComboBox*>(QStringLiteral("cboMonth"))->setCurrentIndex(month - 1);
    if (control<QTableWidget>(report, "StringGrid1")->rowCount() < 20) return fail("the report drew no month");
    QApplication::processEvents();
    save(&report, QStringLiteral("report-month.png"));
    report.close();
}

}  // namespace

// A customer's logo, as an installer would choose it after the unlock.
QString customerLogo(const QDir& dir)
{
    QImage image(160, 64, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so it must be filled before painting. The transparent
    // fill lets the window show through around the ellipse and the text.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(230, 120, 30));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(4, 8, 48, 48));
    p.setPen(QColor(60, 60, 60));
    p.setFont(QFont(QStringLiteral("Tahoma"), 13, QFont::Bold));
    p.drawText(QRect(58, 8, 100, 48), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Northside\nRadio"));
    // The painter is ended before the image is saved, so that all drawing is finished and nothing
    // is still painting on it.
    p.end();
    const QString path = dir.filePath(QStringLiteral("northside.png"));
    image.save(path);
    return path;
}

void loginLogo(const QString& db, QTemporaryDir& tmp)
{
    ResetPublicState();
    const QDir dir(tmp.path());
    writeIni(dir, QStringLiteral("[Set]\nRemoteMode=1\nServerIp=127.0.0.1\nUserName=demo\n"));
    auto app = startClient(db, tmp.path());
    TfrmLogin& login = app->Login();
    TLogoEditor& logo = login.LogoEditor();
    // What the unlock and the file dialog would have done.
    logo.CanModifyLogo = true;
    if (logo.File().Save(customerLogo(dir)).isNull()) return fail("the logo was not stored");
    logo.LoadLogoPic(login.LogoSlot(1));
    login.LogoSlot(1)->setGeometry(24, 16, 120, 48);
    login.activateWindow();
    logo.imgLogoPic1MouseDown(login.LogoSlot(1));
    if (!logo.Sizer()) return fail("no sizing frame");
    save(&login, QStringLiteral("login-logo.png"));
    QFile::remove(logo.File().CurrentPath());
}

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: client_screenshots DIR\n");
        return 2;
    }
    g_out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(g_out);
    // Holds the settings, databases and pseudo-terminal paths of all scenes, and is deleted with
    // its contents when main returns. It is declared before the server, so the server object is
    // gone by then.
    QTemporaryDir tmp;
    // The clients work on a copy, so nothing they write reaches the database the units are
    // simulated from.
    const QString db = QDir(tmp.path()).filePath(QStringLiteral("LocalData.mdb"));
    QFile::copy(QStringLiteral(ORBEL_LOCALDATA_PATH), db);

    TPeerProcess server;
    quint16 port = 0;
    // Fills in port, which the three remote scenes below pass on to their clients through the
    // settings file.
    if (!StartDemoServer(server, port, QDir(tmp.path()).filePath(QStringLiteral("server.db")))) {
        std::fprintf(stderr, "the demo server did not start: %s\n", qPrintable(server.Stderr()));
        return 1;
    }
    // The server keeps its state from one scene to the next. The demo tour comes first because it
    // needs all the boosters, and it ends by deleting one of them.
    remote(db, tmp, port, QStringLiteral("demo"), QStringLiteral("demo1234"), true);
    remote(db, tmp, port, QStringLiteral("super"), QStringLiteral("super1234"), false);
    addBoosterRemote(db, tmp, port);
    // The scenes from here on use simulated units or no connection at all, so the server can go.
    server.Stop();
    local(db, tmp);
    localHeaderStates(db, tmp);
    antennaTool(db, tmp, QStringLiteral("01"), QStringLiteral("antenna-brava5.png"));
    antennaTool(db, tmp, QStringLiteral("08"), QStringLiteral("antenna-safepublic.png"));
    loginLogo(db, tmp);
    monthlyReport(tmp);
    // Exit status 0 means that every picture was written and every check passed; 1 stands for a
    // failed scene or server and 2 for wrong arguments.
    return g_failures == 0 ? 0 : 1;
}
