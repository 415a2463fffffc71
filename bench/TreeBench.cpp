// The super user's equipment tree with every type's alarm list known (the
// bundled dictionary loaded, as at login): loading it from the two "15"
// replies, and the cycle of messages a fleet sends (all online, a report of
// every booster's alarm objects, all offline), each against the floor of
// doing the same to a bare QTreeWidget directly. The 10,000-booster rows are
// the figures; the rows at 1,000 and 50,000 show how the cost grows. The
// resident memory with the tree loaded is reported beside the load.
#include "mainwindow/EquipmentTree.h"
#include "fleet/FleetDock.h"
#include "store/NetD.h"
#include "protocol/PublicU.h"
#include "protocol/ValueFormat.h"
#include <QAbstractTableModel>
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QHeaderView>
#include <QPixmap>
#include <QTableView>
#include <QVBoxLayout>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

constexpr int BoostersPerUser = 20;
constexpr int Boosters = 10000;
constexpr int AlarmEvery = 10;  // one booster in ten reports an alarm
const QString Type = QStringLiteral("03");

class TNullHost : public TEquipmentTreeHost {
public:
    void SendMessage(const QString&) override {}
};

QString UserName(int u) { return QStringLiteral("user%1").arg(u, 5, 10, QChar('0')); }
QString BoosterCode(int b) { return QStringLiteral("%1").arg(100000000 + b); }
QString BoosterName(int b) { return QStringLiteral("Booster %1").arg(b); }
QString Address(int b) { return QStringLiteral("Street %1, Building %2").arg(b / 10).arg(b % 10); }

// What the relay hands the tree for a report of the type's alarm objects:
// each resolved object as code:level; (`alarm`: the first in alarm).
QString AlarmReport(bool alarm)
{
    const QString list = Public().Dict.lstTypeParameterString.value(Type).section(QLatin1Char(';'), 0, 0);
    QString dataUnit;
    for (qsizetype p = 0; p + 5 <= list.size(); p += 5) {
        const QString code = list.mid(p, 4);
        dataUnit += QStringLiteral("04") + code.mid(2, 2) + code.left(2) +
                    (alarm && p == 0 ? QStringLiteral("01") : QStringLiteral("00"));
    }
    QString text;
    for (const TCommPackInfo& item : ResolveCommPack(Public().Dict, dataUnit, Type))
        if (item.ErrorHint.isEmpty())
            text += item.ParamCode + QLatin1Char(':') + QString::number(item.AlertLevel) + QLatin1Char(';');
    return text;
}

// The two replies of the load, the two online-state messages (all online,
// all offline) and every booster's report, built once per fleet size.
struct TReplies {
    int Count;
    QString LayoutA;  // sub-code "01": every user's equipment rows
    QString LayoutB;  // sub-code "02": the register rows, one per booster
    QString Online, Offline;
    QStringList Codes;
    QString Quiet, Alarm;  // the reports of a booster without and with an alarm

    explicit TReplies(int boosters) : Count(boosters)
    {
        const QString sep = QStringLiteral(";@");
        const QString rec = QStringLiteral("##@@");
        for (int b = 0; b < boosters; ++b) {
            const QString user = UserName(b / BoostersPerUser);
            LayoutA += user + sep + sep + BoosterCode(b) + sep + BoosterName(b) + sep + Address(b) + sep +
                       QStringLiteral("2024-05-01 10:00:00") + sep + Type + rec;
            LayoutB += user + sep + QStringLiteral("0") + sep + sep + BoosterName(b) + sep + BoosterCode(b) + sep +
                       Type + sep + Address(b) + rec;
            Online += BoosterCode(b) + QLatin1Char('@') + Type + QStringLiteral("&01,");
            Offline += BoosterCode(b) + QLatin1Char('@') + Type + QStringLiteral("&00,");
            Codes << BoosterCode(b);
        }
        Online += QStringLiteral("#2048");
        Offline += QStringLiteral("#2048");
        Quiet = AlarmReport(false);
        Alarm = AlarmReport(true);
    }
    int Users() const { return (Count + BoostersPerUser - 1) / BoostersPerUser; }
};

const TReplies& Replies(int boosters)
{
    static std::map<int, std::unique_ptr<TReplies>> replies;
    auto& r = replies[boosters];
    if (!r) r = std::make_unique<TReplies>(boosters);
    return *r;
}

void Load(TEquipmentTree& tree, const TReplies& r)
{
    tree.ServerCdsLoadAllUserEquipment1(r.LayoutA);
    tree.ServerCdsLoadAllUserEquipment2(r.LayoutB);
}

// One cycle of a fleet's messages: all online, every booster's report, all
// offline.
void Cycle(TEquipmentTree& tree, const TReplies& r)
{
    tree.SiteLineState(r.Online);
    for (int b = 0; b < r.Count; ++b) tree.TreeIconCheckShow(r.Codes[b], b % AlarmEvery == 0 ? r.Alarm : r.Quiet);
    tree.SiteLineState(r.Offline);
}

// A tree of the real class with its widget, loaded once per benchmark.
struct TLoadedTree {
    QTreeWidget Widget;
    TNullHost Host;
    TEquipmentTree Tree{&Widget, Host};
    explicit TLoadedTree(const TReplies& r) { Load(Tree, r); }
};

QIcon Disc(const QColor& colour)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setBrush(colour);
    p.drawEllipse(2, 2, 12, 12);
    return QIcon(pm);
}

long VmRssKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Measured once before any benchmark runs, so no other tree is alive.
long g_rssBefore = -1;
long g_rssLoaded = -1;

void MeasureMemory()
{
    const TReplies& r = Replies(Boosters);
    g_rssBefore = VmRssKiB();
    auto tree = std::make_unique<TLoadedTree>(r);
    g_rssLoaded = VmRssKiB();
}

void RunLoad(benchmark::State& state, int boosters)
{
    const TReplies& r = Replies(boosters);
    QTreeWidget widget;
    TNullHost host;
    TEquipmentTree tree(&widget, host);
    for (auto _ : state) Load(tree, r);
    if (widget.topLevelItemCount() != r.Users()) state.SkipWithError("the tree did not load every user");
    state.counters["boosters"] = double(boosters);
}

void BM_TreeLoad(benchmark::State& state)
{
    RunLoad(state, Boosters);
    state.counters["rss_before_kib"] = double(g_rssBefore);
    state.counters["rss_loaded_kib"] = double(g_rssLoaded);
}

void BM_TreeLoadAt(benchmark::State& state) { RunLoad(state, int(state.range(0))); }

// The same nodes put straight into a bare tree widget.
void BM_TreeLoadFloor(benchmark::State& state)
{
    const TReplies& r = Replies(Boosters);
    const QIcon user = Disc(QColor(0x20, 0x60, 0xD0));
    const QIcon offline = Disc(QColor(0x90, 0x90, 0x90));
    QStringList names;
    for (int b = 0; b < Boosters; ++b) names << BoosterName(b);
    QTreeWidget widget;
    for (auto _ : state) {
        widget.clear();
        for (int u = 0; u < r.Users(); ++u) {
            auto* userNode = new QTreeWidgetItem(&widget);
            userNode->setText(0, UserName(u));
            userNode->setIcon(0, user);
            for (int i = 0; i < BoostersPerUser; ++i) {
                auto* node = new QTreeWidgetItem(userNode);
                node->setText(0, names[u * BoostersPerUser + i]);
                node->setIcon(0, offline);
            }
        }
    }
}

void RunState(benchmark::State& state, int boosters)
{
    const TReplies& r = Replies(boosters);
    if (r.Alarm.isEmpty() || r.Alarm == r.Quiet) {
        state.SkipWithError("no alarm report: the dictionary has no alarm list for the type");
        return;
    }
    TLoadedTree t(r);
    for (auto _ : state) Cycle(t.Tree, r);
    // The cycle's middle must have shown the alarms: check one cycle's steps.
    QTreeWidgetItem* first = t.Widget.topLevelItem(0)->child(0);
    t.Tree.SiteLineState(r.Online);
    t.Tree.TreeIconCheckShow(r.Codes[0], r.Alarm);
    const bool alarm = TEquipmentTree::NodeIcon(first) == TEquipmentTree::IconAlarm;
    t.Tree.SiteLineState(r.Offline);
    if (!alarm || TEquipmentTree::NodeIcon(first) != TEquipmentTree::IconOffline)
        state.SkipWithError("the messages were not applied");
    state.counters["boosters"] = double(boosters);
}

void BM_TreeState(benchmark::State& state) { RunState(state, Boosters); }
void BM_TreeStateAt(benchmark::State& state) { RunState(state, int(state.range(0))); }

// The same icons set straight on the booster items: all online, the alarm
// icon on the boosters in alarm, all offline, each step after one pass over
// its input.
void RunStateFloor(benchmark::State& state, int boosters)
{
    TLoadedTree t(Replies(boosters));
    QList<QTreeWidgetItem*> nodes;
    for (int u = 0; u < t.Widget.topLevelItemCount(); ++u)
        for (int i = 0; i < t.Widget.topLevelItem(u)->childCount(); ++i)
            nodes << t.Widget.topLevelItem(u)->child(i);
    const QIcon online = Disc(QColor(0x20, 0xA0, 0x20));
    const QIcon alarm = Disc(QColor(0xE0, 0x20, 0x20));
    const QIcon offline = Disc(QColor(0x90, 0x90, 0x90));
    const TReplies& r = Replies(boosters);
    // The input is read once, as the least a client can do with it: a pass
    // over each text counting its separators (as the buffer floor does).
    auto pass = [](const QString& text, char16_t sep) {
        qsizetype n = 0;
        for (const QChar c : text) n += c.unicode() == sep;
        benchmark::DoNotOptimize(n);
    };
    for (auto _ : state) {
        pass(r.Online, u',');
        for (QTreeWidgetItem* node : nodes) node->setIcon(0, online);
        for (int b = 0; b < r.Count; ++b) pass(b % AlarmEvery == 0 ? r.Alarm : r.Quiet, u';');
        for (qsizetype b = 0; b < nodes.size(); b += AlarmEvery) nodes[b]->setIcon(0, alarm);
        pass(r.Offline, u',');
        for (QTreeWidgetItem* node : nodes) node->setIcon(0, offline);
    }
    state.counters["boosters"] = double(nodes.size());
}

void BM_TreeStateFloor(benchmark::State& state) { RunStateFloor(state, Boosters); }
// The floor's own cost per booster grows with the fleet (the items leave the
// caches): the rows at other sizes show how much.
void BM_TreeStateFloorAt(benchmark::State& state) { RunStateFloor(state, int(state.range(0))); }

// The fleet dock follows the tree: one online-state message of the fleet at
// a time (every tenth offline, then all online), the dock shown and its
// events run after each (the table's model reset, layout and repaint),
// against the tree with a bare table of the same rows shown beside it.
QString EveryTenthOffline(const TReplies& r)
{
    QString message;
    for (int b = 0; b < r.Count; ++b)
        message += BoosterCode(b) + QLatin1Char('@') + Type + (b % 10 == 0 ? QStringLiteral("&00,") : QStringLiteral("&01,"));
    return message + QStringLiteral("#2048");
}

// Counts the paints of a widget, so a row shows that the table was drawn.
class TPaintCounter : public QObject {
public:
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        Paints += e->type() == QEvent::Paint;
        return false;
    }
};

// The least a table of the offline boosters needs: their cells as text,
// handed over whole at each message.
class TBareRows : public QAbstractTableModel {
public:
    QList<QStringList> Rows;
    void Set(const QList<QStringList>& rows)
    {
        beginResetModel();
        Rows = rows;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(Rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 6; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole) return {};
        return Rows[index.row()][index.column()];
    }
};

// Does now what a message left to the event loop: the posted layout
// requests, the rows' layout a view keeps for its timer, the layout the
// scroll bar's new range asks for, and the drawing of the window (into a
// picture: an offscreen window is drawn only once the platform exposed it).
void Settle(QWidget& window, QAbstractItemView& view)
{
    QCoreApplication::sendPostedEvents();
    view.doItemsLayout();
    QCoreApplication::sendPostedEvents();
    benchmark::DoNotOptimize(window.grab());
}

// A floating window of the dock's size, shown and drawn before timing.
void ShowAt(QWidget& w, QAbstractItemView& view)
{
    w.resize(360, 600);
    w.show();
    Settle(w, view);
}

void RunFleet(benchmark::State& state, int boosters, bool withDock)
{
    const TReplies& r = Replies(boosters);
    TLoadedTree t(r);
    std::unique_ptr<TFleetDock> dock;
    TBareRows bare;
    QWidget bareWindow;  // the table in a window of the dock's size, as the dock holds its table
    auto* bareView = new QTableView(&bareWindow);
    (new QVBoxLayout(&bareWindow))->addWidget(bareView);
    QList<QStringList> offline;
    QWidget* viewport = nullptr;
    if (withDock) {
        dock = std::make_unique<TFleetDock>(t.Tree, nullptr);
        dock->Notices().SetNotifier(std::make_unique<TNoticeRecorder>());
        dock->StartSession(true);
        Load(t.Tree, r);
        ShowAt(*dock, *dock->Table());
        viewport = dock->Table()->viewport();
    } else {
        bareView->setModel(&bare);
        bareView->verticalHeader()->hide();  // as the dock's
        bareView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        bareView->verticalHeader()->setDefaultSectionSize(20);
        for (int b = 0; b < r.Count; b += 10)
            offline << QStringList{BoosterName(b), UserName(b / BoostersPerUser), QString(), Type,
                                   QStringLiteral("Offline"), QStringLiteral("10:00:00")};
        ShowAt(bareWindow, *bareView);
        viewport = bareView->viewport();
    }
    QWidget& window = withDock ? static_cast<QWidget&>(*dock) : bareWindow;
    QAbstractItemView& view = withDock ? static_cast<QAbstractItemView&>(*dock->Table()) : *bareView;
    TPaintCounter paints;
    viewport->installEventFilter(&paints);
    const QString some = EveryTenthOffline(r);
    t.Tree.SiteLineState(r.Online);
    Settle(window, view);
    for (auto _ : state) {
        t.Tree.SiteLineState(some);
        if (!withDock) bare.Set(offline);
        Settle(window, view);
        t.Tree.SiteLineState(r.Online);
        if (!withDock) bare.Set({});
        Settle(window, view);
    }
    if (dock && (dock->State().Total() != r.Count || dock->State().OnlineCount() != r.Count))
        state.SkipWithError("the dock did not follow the tree");
    if (paints.Paints < int(state.iterations()))
        state.SkipWithError("the table was not drawn after each message");
    state.counters["boosters"] = double(boosters);
}
void BM_FleetDockState(benchmark::State& state) { RunFleet(state, Boosters, true); }
void BM_FleetDockFloor(benchmark::State& state) { RunFleet(state, Boosters, false); }
void BM_FleetDockStateAt(benchmark::State& state) { RunFleet(state, int(state.range(0)), true); }
void BM_FleetDockFloorAt(benchmark::State& state) { RunFleet(state, int(state.range(0)), false); }

BENCHMARK(BM_FleetDockState)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FleetDockFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FleetDockStateAt)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FleetDockFloorAt)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeLoadFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeLoadAt)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeState)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeStateFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeStateAt)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeStateFloorAt)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The dictionary the build puts beside the programs, as the client loads
    // it at login: every type's alarm list is known.
    const QString db = QCoreApplication::applicationDirPath() + QStringLiteral("/../LocalData.mdb");
    if (!QFile::exists(db)) {
        std::fprintf(stderr, "bench_tree: no dictionary at %s\n", qPrintable(db));
        return 2;
    }
    TdmNet net(db);
    Public().Dict.Load(net.qryLocal());
    MeasureMemory();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
