// The super user's equipment tree at its largest: 10,000 boosters under 500
// users. Loading it from the two "15" replies and applying one online-state
// message for every booster, each against the floor of doing the same to a
// bare QTreeWidget directly. The resident memory with the tree loaded is
// reported beside the load.
#include "EquipmentTree.h"
#include "PublicU.h"
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Users = 500;
constexpr int BoostersPerUser = 20;
constexpr int Boosters = Users * BoostersPerUser;

class TNullHost : public TEquipmentTreeHost {
public:
    void SendMessage(const QString&) override {}
};

QString UserName(int u) { return QStringLiteral("user%1").arg(u, 3, 10, QChar('0')); }
QString BoosterCode(int b) { return QStringLiteral("%1").arg(100000000 + b); }
QString BoosterName(int b) { return QStringLiteral("Booster %1").arg(b); }
QString Address(int b) { return QStringLiteral("Street %1, Building %2").arg(b / 10).arg(b % 10); }

// The two replies of the load and the two online-state messages (all online,
// all offline), built once.
struct TReplies {
    QString LayoutA;  // sub-code "01": every user's equipment rows
    QString LayoutB;  // sub-code "02": the register rows, one per booster
    QString State[2];

    TReplies()
    {
        const QString sep = QStringLiteral(";@");
        const QString rec = QStringLiteral("##@@");
        for (int b = 0; b < Boosters; ++b) {
            const QString user = UserName(b / BoostersPerUser);
            const QString type = QStringLiteral("03");
            LayoutA += user + sep + sep + BoosterCode(b) + sep + BoosterName(b) + sep + Address(b) + sep +
                       QStringLiteral("2024-05-01 10:00:00") + sep + type + rec;
            LayoutB += user + sep + QStringLiteral("0") + sep + sep + BoosterName(b) + sep + BoosterCode(b) + sep +
                       type + sep + Address(b) + rec;
            State[0] += BoosterCode(b) + QStringLiteral("@03&01,");
            State[1] += BoosterCode(b) + QStringLiteral("@03&00,");
        }
        State[0] += QStringLiteral("#2048");
        State[1] += QStringLiteral("#2048");
    }
};

const TReplies& Replies()
{
    static const TReplies replies;
    return replies;
}

void Load(TEquipmentTree& tree)
{
    tree.ServerCdsLoadAllUserEquipment1(Replies().LayoutA);
    tree.ServerCdsLoadAllUserEquipment2(Replies().LayoutB);
}

// A tree of the real class with its widget, loaded once per benchmark.
struct TLoadedTree {
    QTreeWidget Widget;
    TNullHost Host;
    TEquipmentTree Tree{&Widget, Host};
    TLoadedTree() { Load(Tree); }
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
    Replies();
    g_rssBefore = VmRssKiB();
    auto tree = std::make_unique<TLoadedTree>();
    g_rssLoaded = VmRssKiB();
}

void BM_TreeLoad(benchmark::State& state)
{
    QTreeWidget widget;
    TNullHost host;
    TEquipmentTree tree(&widget, host);
    for (auto _ : state) Load(tree);
    if (widget.topLevelItemCount() != Users) state.SkipWithError("the tree did not load every user");
    state.counters["boosters"] = double(Boosters);
    state.counters["rss_before_kib"] = double(g_rssBefore);
    state.counters["rss_loaded_kib"] = double(g_rssLoaded);
}

// The same nodes put straight into a bare tree widget.
void BM_TreeLoadFloor(benchmark::State& state)
{
    const QIcon user = Disc(QColor(0x20, 0x60, 0xD0));
    const QIcon offline = Disc(QColor(0x90, 0x90, 0x90));
    QStringList names;
    for (int b = 0; b < Boosters; ++b) names << BoosterName(b);
    QTreeWidget widget;
    for (auto _ : state) {
        widget.clear();
        for (int u = 0; u < Users; ++u) {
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

void BM_TreeState(benchmark::State& state)
{
    TLoadedTree t;
    int round = 0;
    for (auto _ : state) t.Tree.SiteLineState(Replies().State[round++ & 1]);
    const QTreeWidgetItem* first = t.Widget.topLevelItem(0)->child(0);
    const int expected = (round & 1) ? TEquipmentTree::IconOnline : TEquipmentTree::IconOffline;
    if (TEquipmentTree::NodeIcon(first) != expected) state.SkipWithError("the state message was not applied");
    state.counters["boosters"] = double(Boosters);
}

// The same icons set straight on the booster items.
void BM_TreeStateFloor(benchmark::State& state)
{
    TLoadedTree t;
    QList<QTreeWidgetItem*> nodes;
    for (int u = 0; u < t.Widget.topLevelItemCount(); ++u)
        for (int i = 0; i < t.Widget.topLevelItem(u)->childCount(); ++i)
            nodes << t.Widget.topLevelItem(u)->child(i);
    const QIcon icons[2] = {Disc(QColor(0x20, 0xA0, 0x20)), Disc(QColor(0x90, 0x90, 0x90))};
    int round = 0;
    for (auto _ : state) {
        const QIcon& icon = icons[round++ & 1];
        for (QTreeWidgetItem* node : nodes) node->setIcon(0, icon);
    }
    state.counters["boosters"] = double(nodes.size());
}

// The same messages with every type's alarm list known, as after a login on
// the bundled dictionary: each online booster then has an alarm entry that
// every later message looks up.
void BM_TreeStateWithAlarmLists(benchmark::State& state)
{
    auto& lists = Public().Dict.lstTypeParameterString;
    for (int type = 1; type <= 19; ++type)
        lists.insert(QStringLiteral("%1").arg(type, 2, 16, QLatin1Char('0')).toUpper(), QStringLiteral("0354:0358:;00"));
    TLoadedTree t;
    int round = 0;
    for (auto _ : state) t.Tree.SiteLineState(Replies().State[round++ & 1]);
    lists.clear();
}

BENCHMARK(BM_TreeLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeLoadFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeState)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeStateWithAlarmLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeStateFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MeasureMemory();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
