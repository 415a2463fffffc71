// The control-name rule on the names the pages use, and the catalogue held
// to it: every control that stands for a parameter says so by its prefix.
#include "tests/common/BundledDictionary.h"
#include "pages/ControlName.h"
#include "pages/PageDef.h"
#include "protocol/PublicU.h"
#include <gtest/gtest.h>

namespace {

using P = TNamePrefix;

TEST(ControlName, ParsesTheNamesThePagesUse)
{
    struct TCase {
        const char* Name;
        TNameOf Of;
        TNamePrefix Prefix;
        const char* Code;
        bool DisplayCopy;
    };
    const TNameOf ctl = TNameOf::Control, box = TNameOf::Container;
    const TCase cases[] = {
        {"edt0470", ctl, P::Edit, "0470", false},
        {"edt0471b", ctl, P::Edit, "0471", false},    // one-character suffix: like the first
        {"edt0542bf", ctl, P::Edit, "0542", true},    // two-character suffix: displayed, never queried
        {"lbl035Dbf", ctl, P::Label, "035D", true},
        {"cbo02F0A0", ctl, P::Combo, "02F0", true},   // a DI channel's copy of the bandwidth
        {"cbo041Ab", ctl, P::Combo, "041A", false},
        {"chk0170", ctl, P::Check, "0170", false},
        {"shp0599b", ctl, P::Shape, "0599", false},
        {"shp056Eff", ctl, P::Shape, "056E", true},
        {"chk1", ctl, P::Check, "1", false},           // a band check box: no code
        {"edt", ctl, P::Edit, "", false},
        {"Label425", ctl, P::Other, "el42", false},    // characters 4 to 7 whatever the prefix
        {"btnDefaultValue", ctl, P::Other, "Defa", false},
        {"btnQuery2", ctl, P::Other, "Quer", true},    // nine characters, whatever the name
        {"Edt0470", ctl, P::Other, "0470", false},     // prefixes are lower case
        {"", ctl, P::Other, "", false},
        {"pn0170", ctl, P::Other, "170", false},       // only a container is a panel
        {"pn0170", box, P::Panel, "0170", false},
        {"pnParam1", box, P::Panel, "Param1", false},
        {"pn12", box, P::Panel, "12", false},          // an offset sub-panel
        {"sbGrid", box, P::Other, "", false},
        {"GroupBox1", box, P::Other, "", false},
        {"edt0470", box, P::Other, "", false},
    };
    for (const TCase& c : cases) {
        const TControlName n = ParseControlName(QString::fromLatin1(c.Name), c.Of);
        const std::string what = std::string(c.Name) + (c.Of == box ? " (container)" : "");
        EXPECT_EQ(n.Prefix, c.Prefix) << what;
        EXPECT_EQ(n.Code, QString::fromLatin1(c.Code)) << what;
        EXPECT_EQ(n.DisplayCopy, c.DisplayCopy) << what;
    }
}

bool IsContainer(TControlKind k)
{
    return k == TControlKind::Panel || k == TControlKind::ScrollBox || k == TControlKind::CxPages ||
           k == TControlKind::Pages || k == TControlKind::Tab;
}

TNamePrefix PrefixOf(TControlKind k)
{
    switch (k) {
    case TControlKind::Edit: return P::Edit;
    case TControlKind::Combo: return P::Combo;
    case TControlKind::Label: return P::Label;
    case TControlKind::Check: return P::Check;
    case TControlKind::Shape: return P::Shape;
    default: return P::Other;
    }
}

void CheckNames(const TControlDef& c, const QString& page, int& parameters)
{
    if (!IsContainer(c.Kind)) {
        const TControlName n = ParseControlName(c.Name);
        if (Public().Dict.lstParamProperty.contains(n.Code)) {
            ++parameters;
            // The query reads any control's characters 4 to 7; the settings
            // files and the display go by the prefix. They agree only while
            // every such control has the prefix of its kind and at most a
            // two-character suffix.
            EXPECT_EQ(n.Prefix, PrefixOf(c.Kind)) << page.toStdString() << " " << c.Name.toStdString();
            EXPECT_LE(c.Name.size(), 9) << page.toStdString() << " " << c.Name.toStdString();
        }
    }
    for (const TControlDef& k : c.Children) CheckNames(k, page, parameters);
}

TEST(ControlName, EveryParameterControlOfTheCatalogueCarriesTheRightPrefix)
{
    LoadBundledDictionary();
    for (const TPageDef& page : PageCatalogue()) {
        int parameters = 0;
        CheckNames(page.Root, page.Model, parameters);
        EXPECT_GT(parameters, 0) << page.Model.toStdString();
    }
}

}  // namespace
