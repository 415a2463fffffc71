// The account and booster windows under a translator: every text they show,
// their boxes included, comes from Qt's translation.
#include "accounts/AccountInput.h"
#include "accounts/AddEquipmentF.h"
#include "accounts/FindPasswordF.h"
#include "accounts/ModifyEquipmentF.h"
#include "accounts/ModifyPasswordF.h"
#include "accounts/RecycleEquipmentF.h"
#include "accounts/RegistF.h"
#include "channels/ServerLink.h"
#include "mainwindow/BoosterEdits.h"
#include "protocol/PublicU.h"
#include "store/ClientConfig.h"
#include "tests/common/Controls.h"
#include "tests/common/TranslationMark.h"
#include "widgets/DialogService.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The edit and recycle windows need somewhere to report their changes. These tests look at texts
// alone, so the reports are dropped and the count of tree loads stays at 0.
struct TNoEdits : TBoosterEdits {
    void BoosterEdited(const QString&, const QString&, const QString&) override {}
    void BoosterRestored(const QString&, const QString&) override {}
    quint64 TreeLoads() const override { return 0; }
};

class AccountTranslation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Public() outlives a single test. It is reset before and after, so RemoteMode does not
        // leak into other tests, and it is set before the test body builds a window.
        ResetPublicState();
        Public().Login.RemoteMode = true;
    }
    void TearDown() override { ResetPublicState(); }

    TMarkingTranslator translator;  // before the windows: they set their texts when built
    // The windows are built on these members but live in the test bodies, so they are destroyed
    // before the link, the edits and the config.
    TServerLink link;
    TNoEdits edits;
    TClientConfigState config;
};

TEST_F(AccountTranslation, EveryWindowShowsOnlyTranslatedTexts)
{
    TfrmRegist regist(link);
    TfrmFindPassword find(link, {});
    TfrmModifyPassword account(link);
    TfrmModifyEquipment edit(link, edits);
    TfrmRecycleEquipment bin(link, edits);
    TfrmAddEquipment add(link, nullptr, config);
    // The add window takes its caption when shown, as the booster's window.
    add.show();
    // UnmarkedTexts gives back the texts that lack the translator's mark. They are joined into one
    // string so that a failure prints the offending texts and not just their number.
    for (QWidget* w : std::initializer_list<QWidget*>{&regist, &find, &account, &edit, &bin, &add})
        EXPECT_EQ(UnmarkedTexts(w).join(QLatin1Char('\n')), "") << w->objectName().toStdString();
}

TEST_F(AccountTranslation, BoxesSayTranslatedTexts)
{
    TfrmRegist regist(link);
    TfrmFindPassword find(link, {});
    TfrmModifyPassword account(link);
    TfrmAddEquipment add(link, nullptr, config);
    const auto set = [](QWidget* w, const char* name, const char* text) {
        Ctl<QLineEdit>(w, QString::fromLatin1(name))->setText(QString::fromLatin1(text));
    };
    struct TCase {
        const char* What;
        std::function<void()> Press;
        QString Text;
        // Most rows expect a plain message; the address check is the one that raises an error box
        // and says so.
        TDialogKind Kind = TDialogKind::Information;
    };
    // The rows share the windows, so their order counts: the first needs the name of the register
    // window still empty, and the second fills in name and password to get past those checks to
    // the address.
    const QList<TCase> cases = {
        {"register with no name", [&] { Ctl<QPushButton>(&regist, "btnRegister")->click(); },
         "Please enter username."},
        // The contact checks the windows share.
        {"register with no address",
         [&] {
             set(&regist, "edtUserName", "ann");
             set(&regist, "edtPassword", "pw");
             Ctl<QPushButton>(&regist, "btnRegister")->click();
         },
         "Enter a valid email address.", TDialogKind::Error},
        {"find with no name", [&] { Ctl<QPushButton>(&find, "btnFind")->click(); }, "Please enter username."},
        {"modify with no old password", [&] { Ctl<QPushButton>(&account, "btnModify1")->click(); },
         "Please enter old password."},
        {"add before refresh", [&] { Ctl<QPushButton>(&add, "btnAdd")->click(); },
         "Please use Refresh to get Orbel ID Code."},
    };
    for (const TCase& c : cases) {
        // A recorder for each row, made before the button is pressed, so that a missing or extra
        // box is reported under the right name.
        TDialogRecorder dialogs;
        // The mark is put before the source text by the translator. A text that did not go through
        // translation would come without it and not match.
        dialogs.Expect(c.Kind, TMarkingTranslator::Mark() + c.Text);
        c.Press();
        EXPECT_EQ(dialogs.Verify(), "") << c.What;
    }
    // Compared directly, as no connection is lost in this test that would show it in a box.
    EXPECT_EQ(NotAnsweredText(), TMarkingTranslator::Mark() +
                                     "The connection to the server was lost before it answered. Please try again.");
}

}  // namespace
