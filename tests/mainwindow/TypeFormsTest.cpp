#include "pages/PageDef.h"
#include "tests/common/QtGTest.h"
#include "mainwindow/TypeForms.h"
#include <gtest/gtest.h>

namespace {

TEST(TypeForms, NineteenEntriesInTypeOrder)
{
    TTypeForms forms(nullptr);
    forms.LoadTypeForm();
    // Entry n is the catalogue's page of type n (whose class names the
    // catalogue's own test holds against the page list).
    ASSERT_EQ(forms.lstTypeForm().size(), 19);
    for (int i = 0; i < 19; ++i) {
        ASSERT_NE(PageForType(i + 1), nullptr) << i + 1;
        EXPECT_EQ(forms.lstTypeForm()[i]->objectName(), PageForType(i + 1)->ClassName) << i + 1;
    }
    EXPECT_EQ(forms.lstTypeForm()[8], forms.lstTypeForm()[10]) << "types 9 and 11 are one page object";

    TDevicePage* first = forms.lstTypeForm()[0];
    forms.LoadTypeForm();
    EXPECT_EQ(forms.lstTypeForm().size(), 19);
    EXPECT_EQ(forms.lstTypeForm()[0], first) << "a second load keeps the list";

    EXPECT_EQ(forms.PageOfType("0B"), forms.PageOfType("09"));
    EXPECT_EQ(forms.PageOfType("13")->objectName(), "TfrmDIFrequency");
    // The DI page's behaviour is linked in although nothing here names it.
    ASSERT_NE(forms.PageOfType("13")->Behaviour(), nullptr);
    EXPECT_STREQ(forms.PageOfType("13")->Behaviour()->metaObject()->className(), "TDIFrequencyF");
    for (const char* none : {"00", "14", "FF", "", "zz"}) EXPECT_EQ(forms.PageOfType(none), nullptr) << none;
}

// Pages come when their type first asks: each built once, handed over once.
TEST(TypeForms, PagesAreBuiltOnFirstUse)
{
    TTypeForms forms(nullptr);
    EXPECT_EQ(forms.PageOfType("01"), nullptr) << "nothing before the list is prepared";
    QList<TDevicePage*> handed;
    forms.Prepare(nullptr, [&](TDevicePage* page) { handed << page; });
    EXPECT_TRUE(forms.BuiltPages().isEmpty());

    TDevicePage* brava7 = forms.PageOfType("09");
    ASSERT_NE(brava7, nullptr);
    EXPECT_EQ(forms.PageOfType("0B"), brava7);
    EXPECT_EQ(forms.PageOfType("09"), brava7);
    EXPECT_EQ(handed, QList<TDevicePage*>{brava7});
    EXPECT_EQ(forms.BuiltPages(), QList<TDevicePage*>{brava7});
    EXPECT_EQ(forms.PageOfType("zz"), nullptr);
    EXPECT_EQ(handed.size(), 1);

    // The whole list builds the rest, each handed over once.
    EXPECT_EQ(forms.lstTypeForm().size(), TTypeForms::EntryCount);
    // The shared page was handed over earlier, so the remaining 17 bring the total to 18.
    EXPECT_EQ(handed.size(), forms.BuiltPages().size());
    EXPECT_EQ(forms.BuiltPages().size(), 18) << "19 entries, 18 page objects";
    EXPECT_EQ(forms.lstTypeForm()[8], brava7);
}

}  // namespace
