// The one descent every walk of the engine takes: which controls of a page
// each filter lets a visitor see, in which order, and through which
// containers.
#include "pages/PageWalk.h"
#include "protocol/PublicU.h"
#include "widgets/Widgets.h"
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace PageWalk;

template <class T>
T* Put(QWidget* parent, const char* name, int tag = 1)
{
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    SetTag(w, tag);
    return w;
}

QWidget* AddTab(QTabWidget* tabs, const char* name)
{
    auto* t = new QWidget;
    t->setObjectName(QLatin1String(name));
    tabs->addTab(t, QLatin1String(name));
    return t;
}

class PageWalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* code : {"0470", "0471", "0410", "054B", "0541", "0450", "0354", "0460", "0472"})
            Public().Dict.lstParamProperty.insert(QLatin1String(code), TParameterRecord{});
        QWidget* r = root.get();
        Put<QLineEdit>(r, "edt0470");
        Put<QLineEdit>(r, "edt0471ff");                  // a display copy
        Put<QLineEdit>(Put<QFrame>(r, "pnOff", 0), "edt0450");
        auto* cx = Put<TcxPageControl>(r, "cx");
        Put<QLineEdit>(AddTab(cx, "cxA"), "edt0410");
        Put<QLineEdit>(AddTab(cx, "cxB"), "edt054B");
        cx->setTabVisible(1, false);                     // a hidden tab is still walked
        auto* pc = Put<TPageControl>(r, "pc");
        Put<QLineEdit>(AddTab(pc, "pcA"), "edt0541");
        Put<QLineEdit>(AddTab(pc, "pcB"), "edt0450b");
        pc->setCurrentIndex(1);
        auto* sb = Put<QScrollArea>(r, "sbGrid");
        sb->setWidget(new QWidget);
        Put<QLabel>(Put<QFrame>(sb->widget(), "pn1"), "lbl0354");
        Put<QLineEdit>(r, "edt0472")->hide();
        Put<TShape>(r, "shp0354")->hide();
        Put<QLineEdit>(Put<QFrame>(r, "pnKept", 11), "edt0460");
        Put<QLineEdit>(r, "edt0473")->setReadOnly(true);
    }
    void TearDown() override { ResetPublicState(); }

    QStringList Names(TFilters filter)
    {
        QStringList out;
        EXPECT_TRUE(ForEachControl(root.get(), filter, [&](const TControl& c) {
            out << c.Widget->objectName();
            return TVisit::Continue;
        }));
        return out;
    }

    std::unique_ptr<QFrame> root = std::make_unique<QFrame>();
};

TEST_F(PageWalkTest, FiltersChooseWhatTheWalkVisits)
{
    using F = TFilter;
    const struct {
        const char* What;
        TFilters Filter;
        QStringList Names;
    } cases[] = {
        {"every walk", {},
         {"edt0470", "edt0471ff", "edt0410", "edt054B", "edt0450b", "lbl0354", "edt0472", "shp0354", "edt0460",
          "edt0473"}},
        {"shown only", F::Shown,
         {"edt0470", "edt0471ff", "edt0410", "edt054B", "edt0450b", "lbl0354", "edt0460", "edt0473"}},
        {"hidden lamps too", F::Shown | F::HiddenShapes,
         {"edt0470", "edt0471ff", "edt0410", "edt054B", "edt0450b", "lbl0354", "shp0354", "edt0460", "edt0473"}},
        {"every tab", F::Shown | F::AllTabs,
         {"edt0470", "edt0471ff", "edt0410", "edt054B", "edt0541", "edt0450b", "lbl0354", "edt0460", "edt0473"}},
        {"kept left out", F::Shown | F::NoKept,
         {"edt0470", "edt0471ff", "edt0410", "edt054B", "edt0450b", "lbl0354", "edt0473"}},
        {"tag 0 too", F::Shown | F::Tagless,
         {"edt0470", "edt0471ff", "edt0450", "edt0410", "edt054B", "edt0450b", "lbl0354", "edt0460", "edt0473"}},
        {"containers", F::Shown | F::Containers,
         {"edt0470", "edt0471ff", "cx", "edt0410", "edt054B", "pc", "edt0450b", "sbGrid", "pn1", "lbl0354", "pnKept",
          "edt0460", "edt0473"}},
        {"what a query asks for", F::Queried,
         {"edt0470", "edt0410", "edt054B", "edt0450b", "lbl0354", "edt0472", "edt0460"}},
        {"what a user sets", F::Shown | F::SettableOnly,
         {"edt0470", "edt0471ff", "edt0410", "edt054B", "edt0450b", "edt0460"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Names(c.Filter), c.Names) << c.What;
}

TEST_F(PageWalkTest, ControlsKnowTheirNameAndTheContainersAbove)
{
    QHash<QString, QStringList> outer;
    QHash<QString, TControl> seen;
    ForEachControl(root.get(), TFilter::AllTabs, [&](const TControl& c) {
        for (const TControl* o = c.Outer; o; o = o->Outer)
            outer[c.Widget->objectName()] << o->Widget->objectName() + (o->Tab ? "/" + o->Tab->objectName() : "");
        seen.insert(c.Widget->objectName(), c);
        return TVisit::Continue;
    });
    // A scroll box's content is Qt's carrier, no container of the walk.
    EXPECT_EQ(outer["lbl0354"], QStringList({"pn1", "sbGrid"}));
    EXPECT_EQ(outer["edt0541"], QStringList{"pc/pcA"});
    EXPECT_EQ(outer["edt054B"], QStringList{"cx/cxB"});
    EXPECT_TRUE(outer["edt0470"].isEmpty());
    const TControl& copy = seen["edt0471ff"];
    EXPECT_EQ(copy.Kind, TNamePrefix::Edit);
    EXPECT_EQ(copy.Code, "0471");
    EXPECT_TRUE(copy.DisplayCopy);
    EXPECT_TRUE(copy.Settable);
    EXPECT_EQ(seen["lbl0354"].Kind, TNamePrefix::Label);
    EXPECT_FALSE(seen["lbl0354"].Settable);
    EXPECT_FALSE(seen["edt0473"].Settable);  // read-only
    EXPECT_EQ(seen["shp0354"].Node, TNode::Shape);
}

TEST_F(PageWalkTest, AVisitorSkipsAContainerOrStopsTheWalk)
{
    QStringList names;
    const bool done = ForEachControl(root.get(), TFilter::Containers, [&](const TControl& c) {
        names << c.Widget->objectName();
        if (c.Widget->objectName() == "cx" || c.Widget->objectName() == "sbGrid") return TVisit::SkipInside;
        return c.Widget->objectName() == "edt0472" ? TVisit::Stop : TVisit::Continue;
    });
    EXPECT_FALSE(done);
    EXPECT_EQ(names, QStringList({"edt0470", "edt0471ff", "cx", "pc", "edt0450b", "sbGrid", "edt0472"}));
}

}  // namespace
