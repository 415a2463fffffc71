// The login logo: its scrambled file, its position row, the unlock by access
// code and the sizing frame.
#include "tests/common/Controls.h"
#include "tests/accounts/LoginFixture.h"
#include "store/LogoCode.h"
#include "accounts/LogoPicture.h"
#include "store/SettingsRow.h"
#include "tests/store/StoreTestUtil.h"
#include "widgets/Widgets.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <sys/stat.h>

namespace {

constexpr quint8 Key = 0x3C;

using storetest::WriteBytes;

// A picture file of the kind of `extension`, 24 x 16 pixels.
QString MakePicture(const QTemporaryDir& dir, const QString& name)
{
    // The size is what later tells a chosen picture from the built-in one: 24 x 16 against 120 x
    // 60. A new size here must stay different from that and be carried into the pixmap checks.
    QImage image(24, 16, QImage::Format_ARGB32);
    image.fill(QColor(200, 40, 90));
    const QString path = dir.filePath(name);
    // No format is passed, so Qt picks the encoder from the suffix of the name. A failed save is
    // reported, but the path is still returned and the test goes on with it.
    EXPECT_TRUE(image.save(path)) << name.toStdString();
    return path;
}

// Names come back sorted and without folders. Comparing the whole list with one name therefore
// proves two things at once: the wanted file is there and no other logo file is left beside it. A
// folder called "loginlogo.jpg" does not show up here.
QStringList LogoFiles(const QString& dir)
{
    return QDir(dir).entryList({"loginlogo*"}, QDir::Files, QDir::Name);
}

// Two folders keep the stored logo apart from the pictures a user would choose, so a listing of
// `program` shows just what TLogoFile or the test put there. Both are new for each test and are
// deleted with the fixture.
class LogoFile : public ::testing::Test {
protected:
    QTemporaryDir program;
    QTemporaryDir pictures;
};

TEST_F(LogoFile, EachKindIsStoredScrambledAndLoadsBack)
{
    // The four kinds share one program folder, so from the second pass on Save also has to remove
    // the file of the kind before it: after ".png" a remaining "loginlogo.jpg" would make the list
    // two names long.
    for (const char* ext : {".jpg", ".png", ".bmp", ".ico"}) {
        SCOPED_TRACE(ext);
        const QString chosen = MakePicture(pictures, QStringLiteral("Pic") + ext);
        TLogoFile file(program.path(), Key);
        // Save hands back the picture it stored, and a null image means nothing was stored.
        ASSERT_FALSE(file.Save(chosen).isNull());
        EXPECT_EQ(file.FileExtName, ext);
        EXPECT_EQ(LogoFiles(program.path()), QStringList{QStringLiteral("loginlogo") + ext});
        const QByteArray original = storetest::ReadBytes(chosen);
        const QByteArray stored = storetest::ReadBytes(file.CurrentPath());
        EXPECT_NE(stored, original);
        // The stored bytes are the chosen file's own bytes put through Scramble, so the picture is
        // copied whole and not decoded and encoded again. That is also why the other tests can
        // build a valid logo file with Scramble alone.
        EXPECT_EQ(stored, TLogoFile::Scramble(original, Key));

        // A second object has no extension from the Save above. It must find the file in the
        // folder by itself and set FileExtName from what it finds.
        TLogoFile again(program.path(), Key);  // the next start
        const QImage loaded = again.Load();
        EXPECT_EQ(loaded.size(), QSize(24, 16));
        EXPECT_EQ(again.FileExtName, ext);
    }
}

TEST_F(LogoFile, ANewPictureReplacesEveryOldLogoFile)
{
    TLogoFile file(program.path(), Key);
    ASSERT_FALSE(file.Save(MakePicture(pictures, "a.png")).isNull());
    // A leftover of another kind would be found before the new file.
    WriteBytes(program.filePath("loginlogo.bmp"), "old");
    // Two old files have to go here, the .png saved first and the .bmp written by hand. The
    // capital letters of "B.JPG" also show that the stored name and FileExtName take the extension
    // in lower case.
    ASSERT_FALSE(file.Save(MakePicture(pictures, "B.JPG")).isNull());
    EXPECT_EQ(LogoFiles(program.path()), QStringList{"loginlogo.jpg"});
    EXPECT_EQ(file.FileExtName, ".jpg");
}

TEST_F(LogoFile, AChosenFileThatIsNoPictureKeepsTheLogo)
{
    TLogoFile file(program.path(), Key);
    ASSERT_FALSE(file.Save(MakePicture(pictures, "a.png")).isNull());
    const QByteArray before = storetest::ReadBytes(file.CurrentPath());
    WriteBytes(pictures.filePath("fake.bmp"), "not a bitmap");
    // A real PNG under a name whose kind is not stored: the content would decode, so it is the
    // extension that gets it refused. The copy is asserted because QFile::copy does not overwrite
    // and reports failure by its result alone.
    ASSERT_TRUE(QFile::copy(MakePicture(pictures, "real.png"), pictures.filePath("real.gif")));
    // Three ways to fail: the right extension on bytes that are no picture, a picture with an
    // extension that is not taken, and a file that does not exist. None of them may touch the
    // stored logo.
    for (const char* name : {"fake.bmp", "real.gif", "missing.png"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(file.Save(pictures.filePath(name)).isNull());
        EXPECT_EQ(LogoFiles(program.path()), QStringList{"loginlogo.png"});
        // The name alone would not show that the file had been rewritten, so the bytes are
        // compared with those read before the refused saves.
        EXPECT_EQ(storetest::ReadBytes(program.filePath("loginlogo.png")), before);
    }
}

// A stored logo that does not show is kept, and the reason names it: a
// changed "LogoKey" must not cost the installer his picture. A file of a kind
// the logo is never stored as is not ours and goes.
TEST_F(LogoFile, WhatDoesNotShowIsKeptAndSaysWhy)
{
    const QByteArray png = storetest::ReadBytes(MakePicture(pictures, "p.png"));
    const QByteArray jpg = storetest::ReadBytes(MakePicture(pictures, "p.jpg"));
    // For a PNG of n bytes this makes n + MaxBytes, which is over the limit whatever n is. The
    // front part is a good picture under the right key, so size is the one ground for refusing it.
    QByteArray huge = TLogoFile::Scramble(png, Key);
    huge.append(QByteArray(TLogoFile::MaxBytes, '\0'));  // a PNG decoder would stop at its end chunk
    const char* otherKey = "was stored with another logo key than the setting \"LogoKey\" holds now; the default "
                           "logo is shown and the file is kept.";
    // One stored file per row. The rows set a real picture under a wrong key or no scrambling,
    // which is blamed on "LogoKey", against "garbage" under the right key, which is blamed on the
    // content. The .gif row holds a good picture with the right key and still goes, because its
    // kind decides.
    struct Case {
        const char* name;
        QByteArray content;
        const char* why;  // nullptr: deleted without a word
    } cases[] = {
            {"loginlogo.png", TLogoFile::Scramble(png, 0xA5), otherKey},
            {"loginlogo.jpg", TLogoFile::Scramble(jpg, 0x00), otherKey},
            {"loginlogo.png", png, otherKey},  // not scrambled at all
            {"loginlogo.png", TLogoFile::Scramble("garbage", Key), "is not a picture that can be shown"},
            {"loginlogo.png", huge, "cannot be read or is larger than 10 MiB"},
            {"loginlogo.gif", TLogoFile::Scramble(png, Key), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(c.why ? c.why : "deleted");
        WriteBytes(program.filePath(c.name), c.content);
        // A new object for each row, so nothing remembered from the file before can affect the
        // result.
        TLogoFile file(program.path(), Key);
        QString why;
        EXPECT_TRUE(file.Load(&why).isNull());
        if (c.why) {
            EXPECT_EQ(LogoFiles(program.path()), QStringList{c.name});
            // Kept means unchanged: Load may not rewrite a file it cannot show.
            EXPECT_EQ(storetest::ReadBytes(program.filePath(c.name)), c.content);
            // The message starts with the full path as the platform writes it, and the blank at
            // the end makes sure the path stops there and is not the start of a longer name.
            EXPECT_TRUE(why.startsWith("The logo file " + QDir::toNativeSeparators(program.filePath(c.name)) + " "))
                << why.toStdString();
            EXPECT_TRUE(why.contains(c.why)) << why.toStdString();
        } else {
            EXPECT_TRUE(LogoFiles(program.path()).isEmpty());
            EXPECT_EQ(why, QString());
        }
        // The rows share the folder. Without this a "loginlogo.jpg" from the second row would come
        // before the "loginlogo.png" of the third and be loaded in its place. For the .gif row the
        // file is already gone and the call does nothing.
        QFile::remove(program.filePath(c.name));
    }
    // At the limit it is still read.
    QByteArray atLimit = TLogoFile::Scramble(png, Key);
    // Pads to exactly MaxBytes: a PNG of n bytes gets MaxBytes - n more. Together with the
    // oversized row above this fixes the limit as inclusive.
    atLimit.append(QByteArray(TLogoFile::MaxBytes - atLimit.size(), '\0'));
    WriteBytes(program.filePath("loginlogo.png"), atLimit);
    EXPECT_FALSE(TLogoFile(program.path(), Key).Load().isNull());
}

// The new logo is on disk before the old one goes: a write that fails
// leaves the logo there was.
TEST_F(LogoFile, AFailedWriteKeepsTheOldLogo)
{
    TLogoFile file(program.path(), Key);
    ASSERT_FALSE(file.Save(MakePicture(pictures, "a.png")).isNull());
    // Kept to show afterwards that the old file was not emptied or rewritten during the failed
    // save.
    const QByteArray before = storetest::ReadBytes(program.filePath("loginlogo.png"));
    // A folder where the new file would go: it cannot be written.
    ASSERT_TRUE(QDir(program.path()).mkdir("loginlogo.jpg"));
    // The picture itself is good; it is the folder in the way that makes the write fail. LogoFiles
    // leaves folders out, so the next check sees the old .png alone.
    EXPECT_TRUE(file.Save(MakePicture(pictures, "b.jpg")).isNull());
    EXPECT_EQ(LogoFiles(program.path()), QStringList{"loginlogo.png"});
    EXPECT_EQ(storetest::ReadBytes(program.filePath("loginlogo.png")), before);
    // FileExtName may change just when the new file is in place. If it were set before the write,
    // it would say .jpg here while the logo on disk is a .png.
    EXPECT_EQ(file.FileExtName, ".png");
    // A new object must get past the folder "loginlogo.jpg", which sorts before the .png, and
    // still find the logo.
    EXPECT_FALSE(TLogoFile(program.path(), Key).Load().isNull());
}

TEST_F(LogoFile, ANewLogoFileIsItsUsersAlone)
{
    TLogoFile file(program.path(), Key);
    // Under this mask a file created in the plain way would end up as 0644, readable by others.
    // Mode 0600 below therefore has to come from the save code and not from the surroundings of
    // the test run.
    const mode_t old = ::umask(022);
    // The result is kept in a variable so that the mask can be put back first. The mask belongs to
    // the whole process, and a failing ASSERT here would leave the test with 022 still set for the
    // tests after it.
    const bool saved = !file.Save(MakePicture(pictures, "a.png")).isNull();
    ::umask(old);
    ASSERT_TRUE(saved);
    EXPECT_EQ(storetest::ModeOf(program.filePath("loginlogo.png")), 0600);
}

TEST_F(LogoFile, OnlyTheFirstLogoFileIsHandled)
{
    // ".abc" sorts before ".png", so this is the file the first Load meets.
    WriteBytes(program.filePath("loginlogo.abc"), "not a kind of logo");
    const QString good = program.filePath("loginlogo.png");
    WriteBytes(good, TLogoFile::Scramble(storetest::ReadBytes(MakePicture(pictures, "p.png")), Key));
    QDir(program.path()).mkdir("loginlogo.dir");  // folders are skipped
    TLogoFile file(program.path(), Key);
    // The first call removes the .abc file and returns a null picture without going on to the good
    // one. The second call on the same object then finds the .png. One call handles one file.
    EXPECT_TRUE(file.Load().isNull());
    EXPECT_EQ(LogoFiles(program.path()), QStringList{"loginlogo.png"});
    EXPECT_FALSE(file.Load().isNull());
    EXPECT_EQ(file.FileExtName, ".png");
}

TEST(LogoPosition, TextIsWidthHeightTopLeft)
{
    // QRect takes left, top, width, height, while the text has width, height, top, left: left 320,
    // top 70, 60 wide and 50 high become "60 50 70 320".
    EXPECT_EQ(TLogoEditor::PositionText(QRect(320, 70, 60, 50)), "60 50 70 320");
    // The text must have exactly four whole numbers with one blank between them. A double blank is
    // refused like a missing or a fifth number, and so is a width of 0, but a negative top or left
    // is accepted: "1 2 -3 -4" is 1 x 2 at left -4, top -3.
    struct Case {
        const char* text;
        bool ok;
        QRect geometry;
    } cases[] = {{"60 50 70 320", true, QRect(320, 70, 60, 50)},
                 {"1 2 -3 -4", true, QRect(-4, -3, 1, 2)},
                 {"60 50 70", false, {}},
                 {"60 50 70 320 5", false, {}},
                 {"60  50 70 320", false, {}},
                 {"60 50 70 32x", false, {}},
                 {"0 50 70 320", false, {}},
                 {"", false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QRect g;
        EXPECT_EQ(TLogoEditor::ParsePosition(c.text, g), c.ok);
        // The rectangle is compared just after a success; nothing is promised here about its value
        // when ParsePosition returns false.
        if (c.ok) {
            EXPECT_EQ(g, c.geometry);
        }
    }
}

// The login window with logo slot 1 chosen.
class LoginLogo : public LoginBase {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and the settings file written afterwards. The slot is
        // not chosen here: a test sets CanvasSelect itself before it calls showWindow().
        LoginBase::SetUp();
        writeIni("[Set]\nServerIp=127.0.0.1\nUserName=demo\n");
    }
    void showWindow()
    {
        create();
        frm->show();
        frm->activateWindow();
        // The frame test depends on keyboard focus, and a widget does not get that in a window
        // that is not active. A failed ASSERT leaves just this helper, so the test that called it
        // runs on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    }
    // The result is empty when there is no row, and an empty optional is not equal to any QString,
    // so a row that was never written fails the comparisons.
    std::optional<QString> positionRow() { return ReadSettingsRow(db->qryLocal(), "LogoPosition"); }
    void doubleClicks(QWidget* w, int n)
    {
        for (int i = 0; i < n; ++i) QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(5, 5));
    }
    void unlock(const QString& picture)
    {
        // The code must be in the database before the fourth double click, and the two answers are
        // queued in the order they are asked for: the password first, then the picture file. The
        // helper counts on the click counter being at zero, so earlier double clicks that led to
        // no prompt would make it ask too soon.
        LogoCode::Store(db->qryLocal(), "Orbel-Logo", 1000);
        dialogs.ExpectPassword("Orbel-Logo", true, TLogoEditor::CodePrompt());
        dialogs.ExpectOpenFile(picture);
        doubleClicks(Ctl<QLabel>(frm, "imgLogoPic1"), 4);
        ASSERT_TRUE(frm->LogoEditor().CanModifyLogo);
        ASSERT_EQ(dialogs.Verify(), "");
    }
    QTemporaryDir pictures;
};

TEST_F(LoginLogo, ShownSlotTakesTheStoredPictureAndPosition)
{
    Public().Settings.CanvasSelect = 1;
    // Width 80, height 40, top 100, left 200, which the slot shows as QRect(200, 100, 80, 40).
    WriteSettingsRow(db->qryLocal(), "LogoPosition", "80 40 100 200");
    // The file must be scrambled with the key from the settings, since the window reads it with
    // that one and not with the Key of this test file.
    WriteBytes(dir.filePath("loginlogo.png"),
               TLogoFile::Scramble(storetest::ReadBytes(MakePicture(pictures, "p.png")), Public().Settings.LogoKey));
    showWindow();
    EXPECT_TRUE(Ctl<QLabel>(frm, "imgLogoPic1")->isVisible());
    EXPECT_FALSE(Ctl<QLabel>(frm, "imgLogoPic2")->isVisible());
    EXPECT_EQ(Ctl<QLabel>(frm, "imgLogoPic1")->geometry(), QRect(200, 100, 80, 40));
    // The pixmap keeps the picture's own 24 x 16 although the slot is 80 x 40. The size of the
    // pixmap tells which picture is shown, the geometry of the label where it is shown.
    EXPECT_EQ(Ctl<QLabel>(frm, "imgLogoPic1")->pixmap().size(), QSize(24, 16));
    EXPECT_EQ(frm->LogoEditor().File().FileExtName, ".png");
}

// A changed "LogoKey": the slot shows its built-in picture, the login says
// why once a run, and the stored logo stays for the key to be set back.
TEST_F(LoginLogo, AChangedLogoKeyKeepsTheLogoFileAndSaysWhyOnce)
{
    Public().Settings.CanvasSelect = 1;
    // Remembered because the setting is changed below and has to get exactly this value back for
    // the last part.
    const quint8 storedWith = Public().Settings.LogoKey;
    const QString path = dir.filePath("loginlogo.png");
    const QByteArray stored = TLogoFile::Scramble(storetest::ReadBytes(MakePicture(pictures, "p.png")), storedWith);
    WriteBytes(path, stored);
    // XOR with a value other than zero gives a different key whatever the setting held, so this
    // does not depend on the default.
    Public().Settings.LogoKey = storedWith ^ 0x5A;
    // Queued before the window is shown, as the box comes up while showWindow() runs.
    dialogs.Expect(TDialogKind::Error, "The logo file " + QDir::toNativeSeparators(path) +
                                           " was stored with another logo key than the setting \"LogoKey\" holds now; "
                                           "the default logo is shown and the file is kept. Set \"LogoKey\" back or "
                                           "choose the picture again.");
    showWindow();
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_EQ(Ctl<QLabel>(frm, "imgLogoPic1")->pixmap().size(), QSize(120, 60));  // the built-in picture
    EXPECT_EQ(storetest::ReadBytes(path), stored);
    // The login window shows again (a change of user): no second box.
    frm->hide();
    // Nothing further is expected at this point, so a second box would have no entry to match.
    frm->show();
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_EQ(storetest::ReadBytes(path), stored);

    // With the key set back the logo shows again.
    frm.reset();
    // The old window is destroyed before the key is set back, so the picture checked below is
    // loaded by a new window and not left over from the one before.
    Public().Settings.LogoKey = storedWith;
    showWindow();
    EXPECT_EQ(Ctl<QLabel>(frm, "imgLogoPic1")->pixmap().size(), QSize(24, 16));
}

TEST_F(LoginLogo, MissingOrBadRowAndNoFileKeepTheDesignedLogo)
{
    // An empty text and one with three numbers both fail ParsePosition. The slot then stays at its
    // designed place, 10, 10 with 120 x 60.
    for (const char* row : {"", "80 40 100"}) {
        SCOPED_TRACE(row);
        // Uses the second slot, where the other tests with a logo use the first.
        Public().Settings.CanvasSelect = 2;
        WriteSettingsRow(db->qryLocal(), "LogoPosition", row);
        // Written without scrambling, yet the reason given is the content and not the key: these
        // bytes are not a scrambled picture under another key either.
        WriteBytes(dir.filePath("loginlogo.jpg"), "undecodable");
        dialogs.Expect(TDialogKind::Error, "The logo file " + QDir::toNativeSeparators(dir.filePath("loginlogo.jpg")) +
                                               " is not a picture that can be shown; the default logo is shown and "
                                               "the file is kept.");
        showWindow();
        EXPECT_EQ(dialogs.Verify(), "");
        // Empties the recorder so that the next pass starts with no expectation from this one.
        dialogs.Clear();
        EXPECT_TRUE(Ctl<QLabel>(frm, "imgLogoPic2")->isVisible());
        EXPECT_EQ(Ctl<QLabel>(frm, "imgLogoPic2")->geometry(), QRect(10, 10, 120, 60));
        EXPECT_EQ(Ctl<QLabel>(frm, "imgLogoPic2")->pixmap().size(), QSize(120, 60));  // the built-in picture
        EXPECT_EQ(LogoFiles(dir.path()), QStringList{"loginlogo.jpg"});
        // The next pass needs a new window, and it expects the error box again: the box is held
        // back when one window is shown twice, not when a new window is made.
        frm.reset();
    }
    // No slot chosen: no logo, nothing loaded.
    Public().Settings.CanvasSelect = 0;
    // The unreadable loginlogo.jpg is still in the folder. With no slot chosen it must not be
    // looked at, and so no error box is queued for this window.
    showWindow();
    EXPECT_FALSE(Ctl<QLabel>(frm, "imgLogoPic1")->isVisible());
    EXPECT_FALSE(Ctl<QLabel>(frm, "imgLogoPic2")->isVisible());
}

TEST_F(LoginLogo, ExitStoresThePositionBeforeItAsks)
{
    Public().Settings.CanvasSelect = 1;
    // Takes the row away so that the first Exit has to add one. The second Exit then finds a row
    // and has to change it, which covers both ways of storing.
    storetest::RunOn(dbPath, {{"delete from NormalParam where SetItem='LogoPosition'", {}}});
    showWindow();
    Ctl<QLabel>(frm, "imgLogoPic1")->setGeometry(33, 44, 55, 66);
    // Answering No keeps the program running. The position is stored all the same, because that
    // happens before the question.
    dialogs.ExpectConfirm(TDialogAnswer::No, "Exit Software?");
    Ctl<QPushButton>(frm, "btnExit")->click();
    // setGeometry took left 33, top 44, width 55, height 66, so the row reads width, height, top,
    // left.
    EXPECT_EQ(positionRow(), QString("55 66 44 33"));  // appended
    Ctl<QLabel>(frm, "imgLogoPic1")->setGeometry(1, 2, 30, 40);
    dialogs.ExpectConfirm(TDialogAnswer::No, "Exit Software?");
    Ctl<QPushButton>(frm, "btnExit")->click();
    EXPECT_EQ(positionRow(), QString("30 40 2 1"));  // edited
    // A list with one entry: the second Exit changed the row and did not add another beside it.
    EXPECT_EQ(storetest::RowsOf(dbPath, "select SetValue from NormalParam where SetItem='LogoPosition'"), QStringList{"30 40 2 1"});
    EXPECT_EQ(host.exits, 0);
    EXPECT_EQ(dialogs.Verify(), "");
}

TEST_F(LoginLogo, UnlockNeedsFourDoubleClicksAndTheRightCode)
{
    Public().Settings.CanvasSelect = 1;
    showWindow();
    // No code stored: the fourth double click says so, once.
    doubleClicks(Ctl<QLabel>(frm, "imgLogoPic1"), 3);
    // Three double clicks are below the count that triggers anything, so no box at all may have
    // come up.
    EXPECT_TRUE(dialogs.Shown().isEmpty());
    dialogs.Expect(TDialogKind::Information, TLogoEditor::CodeNotSetText());
    doubleClicks(Ctl<QLabel>(frm, "imgLogoPic1"), 1);
    ASSERT_EQ(dialogs.Verify(), "");

    LogoCode::Store(db->qryLocal(), "Orbel-Logo", 1000);
    dialogs.Clear();
    // A wrong code, and the right one cancelled: still locked.
    for (auto [entry, ok] : {std::pair<const char*, bool>{"orbel-logo", true}, {"Orbel-Logo", false}}) {
        // The first entry differs from the code just in the case of its letters, so the comparison
        // is case-sensitive. The second is the right code with the dialog cancelled, so the typed
        // text counts for nothing without the confirmation.
        dialogs.ExpectPassword(entry, ok, TLogoEditor::CodePrompt());
        // Four double clicks are enough in both passes, so the counter starts again after a prompt
        // whatever its outcome was.
        doubleClicks(Ctl<QLabel>(frm, "imgLogoPic1"), 4);
        EXPECT_FALSE(frm->LogoEditor().CanModifyLogo);
        ASSERT_EQ(dialogs.Verify(), "");
    }
    // The counter restarted: three more do not ask, the fourth does.
    doubleClicks(Ctl<QLabel>(frm, "imgLogoPic1"), 3);
    ASSERT_EQ(dialogs.Verify(), "");
    dialogs.ExpectPassword("wrong-code", true, TLogoEditor::CodePrompt());
    doubleClicks(Ctl<QLabel>(frm, "imgLogoPic1"), 1);
    ASSERT_EQ(dialogs.Verify(), "");
    dialogs.Clear();
    // Still locked: a mouse down makes no frame.
    QTest::mousePress(Ctl<QLabel>(frm, "imgLogoPic1"), Qt::LeftButton);
    // The frame is made on a mouse press and just when CanModifyLogo is set, so it must not exist
    // yet.
    EXPECT_EQ(frm->LogoEditor().Sizer(), nullptr);

    const QString picture = MakePicture(pictures, "New.PNG");
    // The last wrong code also put the counter back to zero, so the four double clicks of the
    // helper are exactly enough.
    unlock(picture);
    EXPECT_EQ(LogoFiles(dir.path()), QStringList{"loginlogo.png"});
    EXPECT_EQ(Ctl<QLabel>(frm, "imgLogoPic1")->pixmap().size(), QSize(24, 16));
    // The slot held a picture: it keeps its place.
    EXPECT_EQ(Ctl<QLabel>(frm, "imgLogoPic1")->geometry(), QRect(10, 10, 120, 60));
}

TEST_F(LoginLogo, ACancelledPictureChangesNothing)
{
    Public().Settings.CanvasSelect = 1;
    showWindow();
    LogoCode::Store(db->qryLocal(), "Orbel-Logo", 1000);
    dialogs.ExpectPassword("Orbel-Logo", true, TLogoEditor::CodePrompt());
    // An empty path stands for a file dialog that was cancelled.
    dialogs.ExpectOpenFile(QString());
    doubleClicks(Ctl<QLabel>(frm, "imgLogoPic1"), 4);
    // The right code unlocks by itself. Choosing no picture does not lock the logo again, so
    // moving and sizing it remain possible.
    EXPECT_TRUE(frm->LogoEditor().CanModifyLogo);
    EXPECT_TRUE(LogoFiles(dir.path()).isEmpty());
    EXPECT_EQ(Ctl<QLabel>(frm, "imgLogoPic1")->pixmap().size(), QSize(120, 60));
    EXPECT_EQ(dialogs.Verify(), "");
}

// Sends one drag on the frame: press at `at`, move by `by`, release.
void Drag(QWidget* frame, QPoint at, QPoint by)
{
    // Taken once, before the first move. The frame shifts under the pointer during the drag, so
    // the local positions sent below are right just for a frame that stood still, while the global
    // ones stay right throughout.
    const QPoint global = frame->mapToGlobal(at);
    QTest::mousePress(frame, Qt::LeftButton, {}, at);
    // Both steps are measured from the press and not from each other. For a drag by 10,6 they are
    // 5,3 and then 10,6; code that adds the two up would end at 15,9 and fail the geometry checks.
    for (const QPoint step : {by / 2, by}) {
        // Built by hand to carry the state of a real drag: a move has no button of its own but the
        // left one held down. The release further on is the reverse, with the left button as its
        // cause and none held.
        QMouseEvent move(QEvent::MouseMove, QPointF(at + step), QPointF(global + step), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        // sendEvent delivers at once, so the new geometry is in place when Drag returns and can be
        // checked without waiting.
        QApplication::sendEvent(frame, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at + by), QPointF(global + by), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &release);
}

TEST_F(LoginLogo, TheFrameMovesAndResizesThePicture)
{
    Public().Settings.CanvasSelect = 1;
    WriteSettingsRow(db->qryLocal(), "LogoPosition", "100 60 100 200");
    showWindow();
    unlock(MakePicture(pictures, "p.bmp"));
    QLabel* logo = Ctl<QLabel>(frm, "imgLogoPic1");
    QTest::mousePress(logo, Qt::LeftButton, {}, QPoint(10, 10));
    // A QPointer, because the frame is deleted at the end of the test while this variable lives
    // on; it turns null by itself then.
    QPointer<TSizerControl> frame = frm->LogoEditor().Sizer();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->hasFocus());
    EXPECT_EQ(frame->geometry(), QRect(198, 98, 104, 64));  // 2 pixels outside on every side
    EXPECT_EQ(frame->Grips()[1], QRect(49, 0, 5, 5));       // top: w/2-3 .. w/2+2
    // The frame is 104 x 64 and a grip 5 x 5, so the last one starts at 104 - 5 = 99 and 64 - 5 =
    // 59.
    EXPECT_EQ(frame->Grips()[4], QRect(99, 59, 5, 5));      // bottom-right
    // Inside the frame but on no grip. A drag that starts on htNone moves the picture instead of
    // sizing it, as the first row of the table shows.
    EXPECT_EQ(frame->HitTest(QPoint(50, 31)), TSizerControl::htNone);

    // From the logo at 200,100 100x60: where each grip (or the middle) is
    // dragged by +10,+6, and where the picture ends up.
    struct Case {
        // Edges that are not dragged stay where they are. For the top-left grip the left edge goes
        // to 210 and the top to 106, while the right edge stays at 300 and the bottom at 160,
        // which leaves 90 x 54. The top grip ignores the 10 sideways, the left and right grips the
        // 6 downwards.
        const char* what;
        QPoint at;  // in frame coordinates at the start, 104 x 64
        int hit;
        QRect logo;
    } cases[] = {
            {"middle moves", {50, 20}, TSizerControl::htNone, QRect(210, 106, 100, 60)},
            {"top-left", {1, 1}, TSizerControl::htTopLeft, QRect(210, 106, 90, 54)},
            {"top", {51, 2}, TSizerControl::htTop, QRect(200, 106, 100, 54)},
            {"top-right", {102, 1}, TSizerControl::htTopRight, QRect(200, 106, 110, 54)},
            {"right", {102, 30}, TSizerControl::htRight, QRect(200, 100, 110, 60)},
            {"bottom-right", {102, 62}, TSizerControl::htBottomRight, QRect(200, 100, 110, 66)},
            {"bottom", {51, 62}, TSizerControl::htBottom, QRect(200, 100, 100, 66)},
            {"bottom-left", {1, 62}, TSizerControl::htBottomLeft, QRect(210, 100, 90, 66)},
            {"left", {1, 30}, TSizerControl::htLeft, QRect(210, 100, 90, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The drag before has moved both, so logo and frame are set back together; the points in
        // the table hold just for this start.
        logo->setGeometry(200, 100, 100, 60);
        frame->setGeometry(198, 98, 104, 64);
        EXPECT_EQ(frame->HitTest(c.at), c.hit);
        Drag(frame, c.at, QPoint(10, 6));
        EXPECT_EQ(logo->geometry(), c.logo);
        // The frame has to follow the picture and stay 2 pixels outside it after a drag of any
        // kind in the table.
        EXPECT_EQ(frame->geometry(), c.logo.adjusted(-2, -2, 2, 2));
    }
    // A grip dragged past the opposite edge stops at the smallest size.
    Drag(frame, QPoint(frame->width() - 2, frame->height() - 2), QPoint(-500, -500));
    // The last row left the picture at 90 x 60. Pulled in by 500 both ways it would come out at
    // -410 x -440, so width and height must each stop at the minimum.
    EXPECT_EQ(logo->size(), QSize(TSizerControl::MinControlSize, TSizerControl::MinControlSize));

    // The place is what a local login or Exit stores.
    logo->setGeometry(40, 30, 80, 50);
    dialogs.ExpectConfirm(TDialogAnswer::No, "Exit Software?");
    Ctl<QPushButton>(frm, "btnExit")->click();
    // Left 40, top 30, 80 x 50: the row holds the geometry of the picture, not of the frame around
    // it.
    EXPECT_EQ(positionRow(), QString("80 50 30 40"));

    // Losing the focus ends the frame.
    Ctl<QLineEdit>(frm, "edtUserName")->setFocus();
    // A widget deleted with deleteLater() goes when its DeferredDelete event is handled, which
    // does not happen while the test body runs. Sending those events here makes the deletion
    // visible to the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(dialogs.Verify(), "");
}

}  // namespace
