#include "PageDef.h"
#include "QtGTest.h"
#include "TypeForms.h"
#include <gtest/gtest.h>

namespace {

TEST(TypeForms, NineteenEntriesInTypeOrder)
{
    TTypeForms forms(nullptr);
    forms.LoadTypeForm();
    const QStringList classes = {"TfrmBrava5",          "TfrmCoriol5",      "TfrmPaxon",          "TfrmTolmiT",
                                 "TfrmTolmiA",          "TfrmTolmiV",       "TfrmCoriol7",        "TfrmSafePublic",
                                 "TfrmBrava7",          "TfrmSafePublicNfpa", "TfrmBrava7",       "TfrmSafePublicNfpa2",
                                 "TfrmPublicDouble",    "TfrmEUCoriol2",    "TfrmCoriol5X",       "TfrmPublicPADouble",
                                 "TfrmBrava8",          "TfrmVeltra",       "TfrmDIFrequency"};
    ASSERT_EQ(forms.lstTypeForm().size(), 19);
    for (int i = 0; i < 19; ++i) EXPECT_EQ(forms.lstTypeForm()[i]->objectName(), classes[i]) << i + 1;
    EXPECT_EQ(forms.lstTypeForm()[8], forms.lstTypeForm()[10]) << "types 9 and 11 are one page object";

    TDevicePage* first = forms.lstTypeForm()[0];
    forms.LoadTypeForm();
    EXPECT_EQ(forms.lstTypeForm().size(), 19);
    EXPECT_EQ(forms.lstTypeForm()[0], first) << "a second load keeps the list";

    EXPECT_EQ(forms.PageOfType("0B"), forms.PageOfType("09"));
    EXPECT_EQ(forms.PageOfType("13")->objectName(), "TfrmDIFrequency");
    for (const char* none : {"00", "14", "FF", "", "zz"}) EXPECT_EQ(forms.PageOfType(none), nullptr) << none;
}

}  // namespace
