#include "widgets/DialogService.h"
#include "tests/common/QtGTest.h"
#include <QAccessible>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(DialogRecorder, InstallsItselfAndRestoresThePreviousService)
{
    // Compared by address, so the very same object must be back after both scopes end.
    TDialogService* before = &Dialogs();
    {
        TDialogRecorder outer;
        EXPECT_EQ(&Dialogs(), &outer);
        {
            TDialogRecorder inner;
            EXPECT_EQ(&Dialogs(), &inner);
        }
        EXPECT_EQ(&Dialogs(), &outer);
    }
    EXPECT_EQ(&Dialogs(), before);
    // The test main keeps a strict recorder installed: no test ever reaches the Qt dialogs.
    EXPECT_NE(dynamic_cast<TDialogRecorder*>(&Dialogs()), nullptr);
}

TEST(DialogRecorder, AnUnexpectedDialogFailsTheTestAtOnceWithItsText)
{
    EXPECT_NONFATAL_FAILURE(Dialogs().Information("hint", "Surprise"), "unexpected information \"hint\": \"Surprise\"");
    // The macro demands exactly one failure, so the expectation still pending when own is
    // destroyed must not add a second one.
    EXPECT_NONFATAL_FAILURE(
        {
            TDialogRecorder own;
            own.Expect(TDialogKind::Error, "Refused");
            Dialogs().Confirm("c", "Delete?", TConfirmButtons::YesNo);
        },
        "unexpected confirm \"c\": \"Delete?\" (next expected: error \"Refused\")");
}

TEST(DialogRecorder, ExpectedDialogsGetTheirScriptedAnswers)
{
    TDialogRecorder rec;
    rec.Expect(TDialogKind::Information, "Saved.");
    rec.ExpectConfirm(TDialogAnswer::Yes, "Delete it?");
    // Without a text the expectation fits a confirmation with any wording, here "Close?".
    rec.ExpectConfirm(TDialogAnswer::Cancel);
    rec.ExpectInput("Folder 2", true, "Name:");
    rec.ExpectPassword("secret");
    rec.ExpectOpenFile("/tmp/logo.png");

    Dialogs().Information("hint", "Saved.");
    EXPECT_EQ(Dialogs().Confirm("hint", "Delete it?", TConfirmButtons::YesNo), TDialogAnswer::Yes);
    EXPECT_EQ(Dialogs().Confirm("hint", "Close?", TConfirmButtons::YesCancel), TDialogAnswer::Cancel);
    bool ok = false;
    EXPECT_EQ(Dialogs().InputBox("New", "Name:", "Folder", ok), "Folder 2");
    EXPECT_TRUE(ok);
    EXPECT_EQ(Dialogs().PasswordBox("Login", "Password:", ok), "secret");
    EXPECT_EQ(Dialogs().OpenFile("Logo", "Pictures (*.png)"), "/tmp/logo.png");

    EXPECT_EQ(rec.Verify(), "");
    EXPECT_EQ(rec.UnexpectedCount(), 0);
    ASSERT_EQ(rec.Shown().size(), 6);
    EXPECT_EQ(rec.Shown()[0].Kind, TDialogKind::Information);
    EXPECT_EQ(rec.Shown()[0].Caption, "hint");
    EXPECT_EQ(rec.Shown()[0].Text, "Saved.");
    // For an input box the recorded text is the prompt, not the default or the answer.
    EXPECT_EQ(rec.Shown()[3].Text, "Name:");
}

TEST(DialogRecorder, UnexpectedAndMissingDialogsAreFailures)
{
    TDialogRecorder rec;
    // When strict, each unexpected dialog would fail this test at once; now they are only recorded
    // and counted.
    rec.SetStrict(false);  // this test reads the record itself
    rec.Expect(TDialogKind::Error, "Connection lost");
    // Wrong kind, then wrong text: neither consumes the expectation.
    Dialogs().Information("hint", "Connection lost");
    Dialogs().Error("Error", "Timeout");
    EXPECT_EQ(rec.UnexpectedCount(), 2);
    EXPECT_EQ(rec.PendingCount(), 1);
    // Verify reports unexpected and missing dialogs in one text, and reading it does not reset the
    // record.
    EXPECT_NE(rec.Verify().indexOf("unexpected information \"hint\": \"Connection lost\""), -1);
    EXPECT_NE(rec.Verify().indexOf("was not shown"), -1);

    // Unexpected questions get the safe answer.
    bool ok = true;
    EXPECT_EQ(Dialogs().Confirm("c", "Really?", TConfirmButtons::YesNo), TDialogAnswer::No);
    EXPECT_EQ(Dialogs().Confirm("c", "Really?", TConfirmButtons::YesCancel), TDialogAnswer::Cancel);
    EXPECT_EQ(Dialogs().InputBox("c", "p", "default", ok), "");
    // ok was true before the call, so the false was written by the input box.
    EXPECT_FALSE(ok);
    EXPECT_EQ(Dialogs().OpenFile("c", "*.ini"), "");

    Dialogs().Error("Error", "Connection lost");
    EXPECT_EQ(rec.PendingCount(), 0);
    // The two from above, two confirmations, one input and one file box make 6; the matching error
    // was expected and does not count.
    EXPECT_EQ(rec.UnexpectedCount(), 6);
    // Empties the record of the six unexpected dialogs, after which Verify has nothing to report.
    rec.Clear();
    EXPECT_EQ(rec.Verify(), "");
}

TEST(DialogRecorder, CancelledInputReportsNotOk)
{
    TDialogRecorder rec;
    rec.ExpectInput("", false);
    bool ok = true;
    EXPECT_EQ(Dialogs().InputBox("c", "p", "d", ok), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(rec.Verify(), "");
}

// The input and password boxes of the Qt service: the prompt labels the one
// field and is its name for a screen reader.
TEST(QtDialogs, InputBoxFieldIsNamedByItsPrompt)
{
    for (bool password : {false, true}) {
        QInputDialog dialog;
        PrepareInputDialog(dialog, "New Folder", "Folder name:", password, password ? QString() : "Site A");
        auto* field = dialog.findChild<QLineEdit*>();
        ASSERT_TRUE(field);
        EXPECT_EQ(field->echoMode(), password ? QLineEdit::Password : QLineEdit::Normal);
        EXPECT_EQ(field->text(), password ? "" : "Site A");
        EXPECT_EQ(dialog.windowTitle(), "New Folder");
        EXPECT_EQ(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name), "Folder name:");
        auto* label = dialog.findChild<QLabel*>();
        ASSERT_TRUE(label);
        // The buddy link ties the prompt to the field, which is what gives the field its
        // accessible name.
        EXPECT_EQ(label->buddy(), field);
    }
}
