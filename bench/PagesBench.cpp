// Displaying one reply that carries every code of a large device page: the
// indexed page engine against the floor of setting the same values on the
// same widgets directly, and the whole-page walk per value beside them.
#include "PageEngine.h"
#include "HexText.h"
#include "Widgets.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

class TNullHost : public TPageEngineHost {
public:
    void SendDataToAdd(const QString&, const QString&) override {}
};

using HexText::Hex4;

template <class T>
T* Make(QWidget* parent, const QString& name, int tag = 1)
{
    auto* w = new T(parent);
    w->setObjectName(name);
    SetTag(w, tag);
    return w;
}

struct TItem {
    QString Code;
    QString Values[2];
};

// A page of the size of the largest catalogue pages: 20 bands of ten
// controls in a scrolled grid, and a tabbed view with copies of the
// attenuation edits: about 300 controls, 140 codes.
struct TBigPage {
    std::unique_ptr<QFrame> Root;
    QList<TItem> Reply;
    // The widgets the reply writes, with the index of their item.
    QList<std::pair<QWidget*, int>> Targets;

    TBigPage()
    {
        Root = std::make_unique<QFrame>();
        Root->setObjectName("pnParam1");
        SetTag(Root.get(), 1);
        auto* grid = Make<QFrame>(Root.get(), "pnGrid");
        auto* sb = Make<QScrollArea>(grid, "sbGrid");
        auto* content = new QWidget;
        sb->setWidget(content);
        auto* cx = Make<TcxPageControl>(Root.get(), "cxPageControl1");
        QWidget* tabs[2] = {new QWidget, new QWidget};
        cx->addTab(tabs[0], "Uplink");
        cx->addTab(tabs[1], "Downlink");
        for (int s = 0; s < 20; ++s) {
            auto* band = Make<QFrame>(content, QString("pnBand%1").arg(s + 1), s + 1);
            const QString a = Hex4(0x470 + 2 * s), b = Hex4(0x471 + 2 * s), c = Hex4(0x700 + s),
                          d = Hex4(0x720 + s), e = Hex4(0x600 + s), f = Hex4(0x410 + s), g = Hex4(0x440 + s);
            Make<QLineEdit>(band, "edt" + a);
            Make<QLineEdit>(band, "edt" + b);
            Make<QLineEdit>(band, "edt" + a + "ff");
            Make<QLineEdit>(band, "edt" + b + "ff");
            Make<QLabel>(band, "lbl" + c);
            Make<QLabel>(band, "lbl" + d);
            Make<QLabel>(band, "lbl" + e);
            Make<TShape>(band, "shp" + e)->hide();
            auto* combo = Make<QComboBox>(band, "cbo" + f);
            combo->addItems({"OFF", "ON"});
            Make<QCheckBox>(band, "chk" + g);
            Make<QLineEdit>(tabs[0], "edt" + a + "b");
            Make<QLineEdit>(tabs[0], "edt" + b + "b");
            Make<QLineEdit>(tabs[1], "edt" + a + "c");
            Make<QLineEdit>(tabs[1], "edt" + b + "c");
            Reply << TItem{a, {"12", "13"}} << TItem{b, {"7", "8"}} << TItem{c, {"21.5", "22.5"}}
                  << TItem{d, {"-40", "-41"}} << TItem{e, {"Normal", "Alert"}} << TItem{f, {"ON", "OFF"}}
                  << TItem{g, {"1", "0"}};
        }
        for (QWidget* w : Root->findChildren<QWidget*>()) {
            const QString name = w->objectName();
            if (name.size() < 7) continue;
            for (int i = 0; i < Reply.size(); ++i)
                if (Reply[i].Code == name.mid(3, 4)) Targets.append({w, i});
        }
    }
};

TBigPage& Page()
{
    static TBigPage page;
    return page;
}

void BM_PageDisplayIndexed(benchmark::State& state)
{
    TBigPage& p = Page();
    TNullHost host;
    TPageEngine engine(&host);
    int round = 0;
    for (auto _ : state) {
        const int k = round++ & 1;
        for (const TItem& item : p.Reply)
            engine.WindowValueShow(p.Root.get(), 1, item.Code, item.Values[k], QString(), quint8(k));
    }
    state.counters["values"] = double(p.Reply.size());
}

void BM_PageDisplayWalk(benchmark::State& state)
{
    TBigPage& p = Page();
    TNullHost host;
    TPageEngine engine(&host);
    int round = 0;
    for (auto _ : state) {
        const int k = round++ & 1;
        for (const TItem& item : p.Reply)
            engine.WindowValueShowByWalk(p.Root.get(), 1, item.Code, item.Values[k], QString(), quint8(k));
    }
}

// The same values written straight into the widgets they land in.
void BM_PageDisplayFloor(benchmark::State& state)
{
    TBigPage& p = Page();
    int round = 0;
    for (auto _ : state) {
        const int k = round++ & 1;
        for (const auto& [w, i] : p.Targets) {
            const QString& v = p.Reply[i].Values[k];
            if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(v);
            else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(v);
            else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentIndex(c->findText(v));
            else if (auto* ch = qobject_cast<QCheckBox*>(w)) ch->setChecked(v == QLatin1String("1"));
            else if (auto* s = qobject_cast<TShape*>(w)) {
                s->setVisible(true);
                s->SetBrushColor(k ? TColors::clRed : TColors::clGreen);
                s->SetPenColor(k ? TColors::clRed : TColors::clGreen);
            }
        }
    }
    state.counters["widgets"] = double(p.Targets.size());
}

BENCHMARK(BM_PageDisplayIndexed);
BENCHMARK(BM_PageDisplayWalk);
BENCHMARK(BM_PageDisplayFloor);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
