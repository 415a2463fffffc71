// Displaying one reply that carries every code of a real page, on the
// largest catalogue page and on the median one, built and shown as the
// client builds and shows them, with the bundled dictionary loaded: the
// indexed page engine against the floor of setting the same values on the
// same widgets directly, and the whole-page walk per value beside them. The
// events the writes post (layout, repaint) are delivered after every reply,
// in the figures and the floors alike, as the client's event loop would.
#include "protocol/HexText.h"
#include "store/NetD.h"
#include "pages/PageBuilder.h"
#include "pages/PageDef.h"
#include "mainwindow/PageEngine.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include "protocol/ValueFormat.h"
#include "widgets/Widgets.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

class TNullHost : public TPageEngineHost {
public:
    void SendDataToAdd(const QString&, const QString&) override {}
};

// Left to the end of the process: the pages outlive main's application.
TNullHost& Host()
{
    static auto* host = new TNullHost;
    return *host;
}

// The engine the displayed pages are built with.
TPageEngine& Engine()
{
    static auto* engine = new TPageEngine(&Host());
    return *engine;
}

// The one the build figures use: a page deleted drops every index of its
// engine, which the display figures would then pay for again.
TPageEngine& ShowEngine()
{
    static auto* engine = new TPageEngine(&Host());
    return *engine;
}

int CountControls(const TControlDef& d)
{
    int n = 1;
    for (const TControlDef& c : d.Children) n += CountControls(c);
    return n;
}

// The equipment type of the catalogue page with the most controls, and of
// the median one.
struct TChoice {
    int Largest = 0;
    int Median = 0;
};

TChoice Choose()
{
    QList<std::pair<int, int>> bySize;  // controls, first type
    for (const TPageDef& def : PageCatalogue())
        if (!def.EquipmentTypes.isEmpty()) bySize.append({CountControls(def.Root), def.EquipmentTypes.first()});
    std::sort(bySize.begin(), bySize.end());
    return {bySize.last().second, bySize[bySize.size() / 2].second};
}

const TChoice& Choice()
{
    static const TChoice c = Choose();
    return c;
}

// A page built and shown as the main window does it: its pnParam1 in the
// page area of a window of the client's size, in layout style 1.
struct TShownPage {
    int Type = 0;
    std::unique_ptr<QWidget> Window;
    std::unique_ptr<TDevicePage> Page;
    qint64 ShowNs = 0;

    TShownPage(int type, TPageEngine& engine) : Type(type)
    {
        QElapsedTimer t;
        t.start();
        Window = std::make_unique<QWidget>();
        Window->resize(1366, 768);
        auto* area = new QVBoxLayout(Window.get());
        Page = TPageBuilder(&engine).Build(*PageForType(type));
        QWidget* p = Page->pnParam1();
        p->hide();
        p->setParent(Window.get());
        area->addWidget(p, 1);
        engine.InterfaceStyle({p}, 1);
        p->show();
        Window->show();
        QCoreApplication::sendPostedEvents();
        ShowNs = t.nsecsElapsed();
    }
    ~TShownPage()
    {
        // The page owns the behaviour that watches pnParam1's controls.
        delete Page->pnParam1();
    }
    QWidget* Root() const { return Page->pnParam1(); }
};

// Every code the page's controls are named after that the dictionary knows,
// in two replies of different values.
struct TPageReply {
    TCommPackList Reply[2];

    explicit TPageReply(QWidget* root, int type)
    {
        QStringList codes;
        QSet<QString> seen;
        for (QWidget* w : root->findChildren<QWidget*>()) {
            const QString name = w->objectName();
            if (name.size() < 7) continue;
            const QStringView prefix = QStringView(name).left(3);
            if (prefix != u"edt" && prefix != u"lbl" && prefix != u"cbo" && prefix != u"chk" && prefix != u"shp")
                continue;
            const QString code = name.mid(3, 4);
            if (!seen.contains(code) && Public().Dict.Record(code)) {
                seen.insert(code);
                codes << code;
            }
        }
        const QString typeText = HexText::Byte(quint8(type));
        for (int k = 0; k < 2; ++k) {
            QString unit;
            for (const QString& code : codes) {
                const int len = Public().Dict.Record(code)->Len;
                unit += HexText::Byte(quint8(len)) + code.mid(2, 2) + code.left(2) +
                        QString::fromLatin1(k ? "01" : "00").repeated(std::max(0, len - 3));
            }
            Reply[k] = ResolveCommPack(Public().Dict, unit, typeText);
            // A reply with an error hint hides the code's panel for good;
            // the rounds must find the same page each time.
            for (TCommPackInfo& item : Reply[k]) item.ErrorHint.clear();
        }
    }
};

struct TPageCase {
    TShownPage Shown;
    TPageReply Reply;
    // The widgets the reply writes, with their item, in the engine's order.
    QList<std::pair<QWidget*, int>> Targets;

    explicit TPageCase(int type) : Shown(type, Engine()), Reply(Shown.Root(), type)
    {
        // The engine's own display, once with a marker text per item, tells
        // which text controls it writes; lamps and check boxes carry no
        // text: cleared first, they are the ones a display of "1" shows or
        // ticks. Everything else is left as it was.
        const TCommPackList& items = Reply.Reply[0];
        const QList<QWidget*> all = Shown.Root()->findChildren<QWidget*>();
        QHash<QComboBox*, int> comboCounts;
        QHash<QWidget*, bool> shown;
        for (QWidget* w : all) {
            if (auto* c = qobject_cast<QComboBox*>(w)) comboCounts.insert(c, c->count());
            if (auto* s = qobject_cast<TShape*>(w)) {
                shown.insert(s, !s->isHidden());
                s->hide();
            }
            if (auto* c = qobject_cast<QCheckBox*>(w)) c->setChecked(false);
        }
        for (int i = 0; i < items.size(); ++i)
            Engine().WindowValueShow(Shown.Root(), quint8(type), items[i].ParamCode, QStringLiteral("\x01%1").arg(i),
                                     QString(), 0);
        for (QWidget* w : all) {
            QString text;
            if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text();
            else if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
            else if (auto* c = qobject_cast<QComboBox*>(w)) {
                text = c->currentText();
                while (c->count() > comboCounts.value(c)) c->removeItem(c->count() - 1);
            }
            if (text.startsWith(QLatin1Char('\x01'))) Targets.append({w, text.mid(1).toInt()});
        }
        QHash<QString, int> itemOf;
        for (int i = 0; i < items.size(); ++i) itemOf.insert(items[i].ParamCode, i);
        for (int i = 0; i < items.size(); ++i)
            Engine().WindowValueShow(Shown.Root(), quint8(type), items[i].ParamCode, QStringLiteral("1"), QString(), 0);
        for (QWidget* w : all) {
            const auto it = itemOf.constFind(w->objectName().mid(3, 4));
            auto* s = qobject_cast<TShape*>(w);
            const bool reached = it != itemOf.cend() &&
                                 (s ? !s->isHidden() : (qobject_cast<QCheckBox*>(w) && static_cast<QCheckBox*>(w)->isChecked()));
            if (reached) Targets.append({w, *it});
            else if (s) s->setVisible(shown.value(s));
        }
        Display(0);
        Display(1);
    }

    void Display(int k)
    {
        for (const TCommPackInfo& item : Reply.Reply[k])
            Engine().WindowValueShow(Shown.Root(), quint8(Shown.Type), item.ParamCode, item.DestContent.trimmed(),
                                     item.ErrorHint, item.AlertLevel);
    }
};

TPageCase& Case(int type)
{
    static auto* cases = new std::map<int, std::unique_ptr<TPageCase>>;
    auto& c = (*cases)[type];
    if (!c) c = std::make_unique<TPageCase>(type);
    return *c;
}

void Counters(benchmark::State& state, TPageCase& c)
{
    state.counters["type"] = c.Shown.Type;
    state.counters["widgets"] = double(c.Shown.Root()->findChildren<QWidget*>().size());
    state.counters["values"] = double(c.Reply.Reply[0].size());
    state.counters["written"] = double(c.Targets.size());
}

void Indexed(benchmark::State& state, int type)
{
    TPageCase& c = Case(type);
    int round = 0;
    for (auto _ : state) {
        c.Display(round++ & 1);
        QCoreApplication::sendPostedEvents();
    }
    Counters(state, c);
}

void Walk(benchmark::State& state, int type)
{
    TPageCase& c = Case(type);
    int round = 0;
    for (auto _ : state) {
        const int k = round++ & 1;
        for (const TCommPackInfo& item : c.Reply.Reply[k])
            Engine().WindowValueShowByWalk(c.Shown.Root(), quint8(type), item.ParamCode, item.DestContent.trimmed(),
                                           item.ErrorHint, item.AlertLevel);
        QCoreApplication::sendPostedEvents();
    }
    Counters(state, c);
}

// The same values written straight into the widgets they land in.
void Floor(benchmark::State& state, int type)
{
    TPageCase& c = Case(type);
    QList<QString> texts[2];
    for (int k = 0; k < 2; ++k)
        for (const TCommPackInfo& item : c.Reply.Reply[k]) texts[k] << item.DestContent.trimmed();
    int round = 0;
    for (auto _ : state) {
        const int k = round++ & 1;
        for (const auto& [w, i] : c.Targets) {
            const QString& v = texts[k][i];
            if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(v);
            else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(v);
            else if (auto* cb = qobject_cast<QComboBox*>(w)) cb->setCurrentIndex(cb->findText(v));
            else if (auto* ch = qobject_cast<QCheckBox*>(w)) ch->setChecked(v == QLatin1String("1"));
            else if (auto* s = qobject_cast<TShape*>(w)) {
                const quint8 level = c.Reply.Reply[k][i].AlertLevel;
                const quint32 colour = level == 1 ? TColors::clRed : level == 2 ? TColors::clYellow : TColors::clGreen;
                s->SetBrushColor(colour);
                s->SetPenColor(colour);
            }
        }
        QCoreApplication::sendPostedEvents();
    }
    Counters(state, c);
}

// Building and showing the page once, as the first booster of its type does.
void BuildShow(benchmark::State& state, int type)
{
    for (auto _ : state) {
        TShownPage page(type, ShowEngine());
        state.SetIterationTime(double(page.ShowNs) * 1e-9);
    }
    state.counters["type"] = type;
}

void BM_PageDisplayIndexed(benchmark::State& s) { Indexed(s, Choice().Largest); }
void BM_PageDisplayWalk(benchmark::State& s) { Walk(s, Choice().Largest); }
void BM_PageDisplayFloor(benchmark::State& s) { Floor(s, Choice().Largest); }
void BM_PageDisplayMedian(benchmark::State& s) { Indexed(s, Choice().Median); }
void BM_PageDisplayMedianFloor(benchmark::State& s) { Floor(s, Choice().Median); }
void BM_PageShowLargest(benchmark::State& s) { BuildShow(s, Choice().Largest); }
void BM_PageShowMedian(benchmark::State& s) { BuildShow(s, Choice().Median); }

BENCHMARK(BM_PageDisplayIndexed);
BENCHMARK(BM_PageDisplayWalk);
BENCHMARK(BM_PageDisplayFloor);
BENCHMARK(BM_PageDisplayMedian);
BENCHMARK(BM_PageDisplayMedianFloor);
BENCHMARK(BM_PageShowLargest)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageShowMedian)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

// The offscreen platform says at every size limit of a shown page that it
// cannot pass the limit on; that is noise in the figures' output.
QtMessageHandler g_previousHandler = nullptr;

void DropSizeHintNotices(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.contains(QLatin1String("propagateSizeHints"))) return;
    if (g_previousHandler) g_previousHandler(type, context, text);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_previousHandler = qInstallMessageHandler(DropSizeHintNotices);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    {
        QStringList errors;
        TdmNet db(QStringLiteral(ORBEL_LOCALDATA_PATH), [&](const QString& e) { errors << e; });
        if (!errors.isEmpty()) {
            std::fprintf(stderr, "bench_pages: %s\n", qPrintable(errors.join(QStringLiteral("; "))));
            return 2;
        }
        Public().Dict.Load(db.qryLocal());
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
