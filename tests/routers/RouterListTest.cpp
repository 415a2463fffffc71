// RouterFile.txt and the router list window, with a stand-in for the web
// view: the file's lines and code page, and every check and state of the
// list's add, modify, delete and Select Host.
#include "tests/common/Controls.h"
#include "widgets/DialogService.h"
#include "routers/RouterManagementF.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a test that must
// tell the two apart has to check for the file itself.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole file and adds no line-end translation, so the bytes on disk are exactly those
// given. ASSERT_TRUE needs a void function and returns only from this helper: after a failed open
// the calling test still runs on. The file is closed on return, before the code under test reads
// it.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(RouterFile, LinesAreReadAsTheirSeparatorsSplitThem)
{
    struct Case {
        const char* line;
        bool current;
        const char* name;
        const char* host;
        const char* describe;
        // True when #@*& or the #@*% after it is missing. In the swapped line the name runs up to
        // the first #@*& and so takes in "#@*%d"; the host "h" then has no #@*% behind it, which
        // makes the line foreign.
        bool foreign;
    } cases[] = {
        {"1Office#@*&192.168.1.1#@*%Upstairs", true, "Office", "192.168.1.1", "Upstairs", false},
        {"0Lab#@*&http://10.0.0.1:8080/#@*%", false, "Lab", "http://10.0.0.1:8080/", "", false},
        // The first occurrence of each separator bounds a field.
        {"0A#@*&h#@*%d#@*%e", false, "A", "h", "d#@*%e", false},
        // Foreign lines: what they have is shown.
        {"0Bare router", false, "Bare router", "", "", true},
        {"1NoHost#@*&10.0.0.9", true, "NoHost", "10.0.0.9", "", true},
        {"0Swapped#@*%d#@*&h", false, "Swapped#@*%d", "h", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The first character is the flag and never part of the name: "1Office..." gives Current
        // true and the name "Office".
        const QList<TRouterLine> lines = ParseRouterText(QString::fromUtf8(c.line));
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0].Current, c.current);
        EXPECT_EQ(lines[0].Name, QString::fromUtf8(c.name));
        EXPECT_EQ(lines[0].Host, QString::fromUtf8(c.host));
        EXPECT_EQ(lines[0].Describe, QString::fromUtf8(c.describe));
        EXPECT_EQ(lines[0].Foreign.has_value(), c.foreign);
        // Written back exactly as read.
        EXPECT_EQ(RouterText(lines), QString::fromUtf8(c.line) + "\r\n");
    }
}

TEST(RouterFile, LineEndsEmptyLinesAndAForeignLineOnAFlagChange)
{
    // One text with both kinds of line end, an empty line, and a line with neither separator whose
    // flag is X. The empty line yields no entry, so index 1 is B and index 2 is "plain".
    QList<TRouterLine> lines = ParseRouterText(QStringLiteral("0A#@*&a#@*%\r\n\r\n1B#@*&b#@*%x\nXplain\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].Describe, "x");
    EXPECT_EQ(lines[2].Name, "plain");
    EXPECT_EQ(CurrentRouter(lines), 1);
    // The flags are set by hand on both lines, because the text is written from each line's own
    // Current. The X becomes 1, and the bare \n ends come out as \r\n.
    lines[1].Current = false;
    lines[2].Current = true;
    // Only the flag of the foreign line changes.
    EXPECT_EQ(RouterText(lines), "0A#@*&a#@*%\r\n0B#@*&b#@*%x\r\n1plain\r\n");
    EXPECT_EQ(lines[1].InfoText(), "Name:B   Host:b   Describe:x");
}

TEST(RouterFile, FieldsThatWouldCorruptTheFileAreRefused)
{
    const QString refusal = "Name, host and description cannot contain #@*&, #@*% or line breaks.";
    // The last entry both begins with a blank and holds a separator. It must get the separator
    // message, which fixes the order of the two checks.
    const char* bad[] = {"a#@*&b", "a#@*%b", "a\nb", "a\rb", " a#@*&"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RouterFieldsError(text, "h", ""), refusal);
        EXPECT_EQ(RouterFieldsError("n", text, ""), refusal);
        EXPECT_EQ(RouterFieldsError("n", "h", text), refusal);
    }
    // A blank at either end is no separator: the refusal says blank, and
    // which field has it.
    for (const char* text : {" a", "a ", "a\t"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RouterFieldsError(text, "h", ""), "The name cannot begin or end with a blank.");
        EXPECT_EQ(RouterFieldsError("n", text, ""), "The host cannot begin or end with a blank.");
        EXPECT_EQ(RouterFieldsError("n", "h", text), "The description cannot begin or end with a blank.");
    }
    // An empty result means the fields are accepted. Blanks inside a field are fine, and so is
    // "#@*", the part both separators share, as long as neither & nor % completes it.
    EXPECT_EQ(RouterFieldsError("Main office", "192.168.1.1", "Floor 2, #@* rack"), QString());
}

TEST(RouterFile, ReadAndWrittenInTheCodePage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("RouterFile.txt");
    // In Windows-1252 byte e9 is é and byte 80 is €. The € also tells this code page from Latin-1,
    // where 80 is a control character.
    writeBytes(path, "1Caf\xe9#@*&10.0.0.1#@*%\x80 rack\r\n");
    const TRouterFile file(path, TCodePage("Windows-1252"));
    QList<TRouterLine> lines = file.Read();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].Name, QString::fromUtf8("Café"));
    EXPECT_EQ(lines[0].Describe, QString::fromUtf8("€ rack"));
    lines[0].Name = QString::fromUtf8("Caffè");
    // Write returns an empty string on success and the message to show on failure.
    EXPECT_EQ(file.Write(lines), QString());
    EXPECT_EQ(readBytes(path), QByteArray("1Caff\xe8#@*&10.0.0.1#@*%\x80 rack\r\n"));

    // A character the code page has no byte for: refused, the file stays.
    lines[0].Name = QString::fromUtf8("路由器");
    // The write is refused as a whole rather than storing substitutes for the three characters, so
    // the bytes of the previous good write are still there.
    EXPECT_EQ(file.Write(lines), "The router list has characters the code page Windows-1252 cannot carry.");
    EXPECT_EQ(readBytes(path), QByteArray("1Caff\xe8#@*&10.0.0.1#@*%\x80 rack\r\n"));
    // Nothing half-written is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"RouterFile.txt"});

    // A missing file is an empty list, which is what lets the window start without one and create
    // it on the first save.
    EXPECT_TRUE(TRouterFile(dir.filePath("none.txt"), TCodePage()).Read().isEmpty());
}

TEST(RouterFile, AFileThatCannotBeReadIsNotReplaced)
{
    // The permission bits do not stop root from reading, so the unreadable file this test depends
    // on could not be made.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    QTemporaryDir dir;
    const QString path = dir.filePath("RouterFile.txt");
    writeBytes(path, "1Gate#@*&10.0.0.1#@*%rack\r\n");
    // Writing stays allowed while reading is not, so a Write that looked only at its own access
    // could replace the list. Read has just returned no routers, and saving that empty list would
    // lose the one the file holds.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    const TRouterFile file(path, TCodePage("Windows-1252"));
    EXPECT_TRUE(file.Read().isEmpty());
    EXPECT_EQ(file.Write({}), QString("The router list %1 cannot be read, so it is not replaced.").arg(path));
    // Reading is allowed again so that readBytes can open the file; otherwise it would return an
    // empty array and the comparison would fail for the wrong reason.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readBytes(path), QByteArray("1Gate#@*&10.0.0.1#@*%rack\r\n"));
}

// Binary data, or UTF-16 read byte by byte, is no list of routers: it is
// not shown as routers named by its bytes, the refusal names the file, and
// a save does not replace it.
TEST(RouterFile, AFileThatIsNoRouterListIsRefusedAndKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("RouterFile.txt");
    const struct {
        const char* what;
        // The first two entries hold zero bytes, so their lengths, 16 and 14, are given; without
        // them the array would end at the first zero.
        QByteArray bytes;
        const char* codePage;
        int line;
    } cases[] = {
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "Windows-1252", 2},
        {"UTF-16 without a mark", QByteArray("1\0G\0#\0@\0*\0&\0h\0", 14), "Windows-1252", 1},
        {"not UTF-8", "0Caf\xe9#@*&h#@*%\r\n", "UTF-8", 1},
        {"a control character on line 3", "0A#@*&a#@*%\r\n0B#@*&b#@*%\r\n0C\x1b#@*&c#@*%\r\n", "Windows-1252", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path, c.bytes);
        const TRouterFile file(path, TCodePage(c.codePage));
        QString error;
        EXPECT_TRUE(file.Read(&error).isEmpty());
        EXPECT_EQ(error, QString("The router list %1 cannot be read: line %2 is not text in the code page %3. "
                                 "The file is left as it is.")
                             .arg(path)
                             .arg(c.line)
                             .arg(TCodePage(c.codePage).Name()));
        // Write gets no error from the earlier Read here: it looks at the file on disk again and
        // refuses by itself, even for an empty list.
        EXPECT_EQ(file.Write({}), QString("The router list %1 cannot be read, so it is not replaced.").arg(path));
        EXPECT_EQ(readBytes(path), c.bytes);
    }
    // Tabs and a last line without its end are text.
    writeBytes(path, "1A\tB#@*&h#@*%d");
    // Starts with a text so that the check below proves a successful Read clears the error instead
    // of leaving it alone.
    QString error = "unset";
    EXPECT_EQ(TRouterFile(path, TCodePage()).Read(&error).value(0).Name, "A\tB");
    EXPECT_EQ(error, QString());
}

TEST(RouterFile, TheProgramFolderNamesTheFileAndItsCodePage)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("ClientConfig.ini"), "[Set]\nCodePage=UTF-8\n");
    // The bytes c3 a9 are é in UTF-8 but two characters in Windows-1252, so the name "Ré" shows
    // that the code page came from the ini file.
    writeBytes(dir.filePath("RouterFile.txt"), "1R\xc3\xa9#@*&h#@*%\n");
    QString error;
    const TRouterFile file = ProgramRouterFile(dir.path(), &error);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(file.Path(), QDir(dir.path()).filePath("RouterFile.txt"));
    EXPECT_EQ(file.Read().value(0).Name, QString::fromUtf8("Ré"));

    writeBytes(dir.filePath("ClientConfig.ini"), "[Set]\nCodePage=Klingon\n");
    // Only the error matters here: an unknown code page is reported with its name in quotes.
    ProgramRouterFile(dir.path(), &error);
    EXPECT_TRUE(error.contains("\"Klingon\""));
}

// What the list tells the router window.
class TViewLog : public TRouterView {
public:
    // One entry per call, in call order, such as "a | Name:A   Host:a   Describe:". An empty list
    // therefore means the window told the view nothing.
    void ShowRouter(const TRouterLine& router) override { Shown << router.Host + " | " + router.InfoText(); }
    void ShowNoRouter() override { Shown << "blank"; }
    QStringList Shown;
};

// Drives the real window on a file in a temporary folder. A test queues the dialogs it expects,
// acts, and then wants an empty string from Verify; file bytes, list texts and the view's log show
// the outcome.
class RouterListWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Opens the window on a file of these lines (none: no file).
    void open(const QByteArray& content = QByteArray())
    {
        // Empty content writes nothing, so open() with no argument starts without a file, not with
        // an empty one.
        if (!content.isEmpty()) writeBytes(path(), content);
        // The default code page is Windows-1252, as the message in the junk file test shows. The
        // window gets only a pointer to view, so view has to outlive it.
        frm = std::make_unique<TfrmRouterManagement>(TRouterFile(path(), TCodePage()), &view);
        frm->open();
    }
    QString path() const { return dir.filePath("RouterFile.txt"); }
    QStringList items() const
    {
        QStringList texts;
        for (int i = 0; i < Ctl<QListWidget>(frm, "lstRouter")->count(); ++i)
            texts << Ctl<QListWidget>(frm, "lstRouter")->item(i)->text();
        return texts;
    }
    QStringList fields() const
    {
        return {Ctl<QLineEdit>(frm, "edtName")->text(), Ctl<QLineEdit>(frm, "edtHost")->text(),
                Ctl<QLineEdit>(frm, "edtDescribe")->text()};
    }
    // Sets the text directly instead of typing keys, which is how a line break can get into a
    // one-line field. All three fields are replaced, so nothing from the selected router remains.
    void type(const QString& name, const QString& host, const QString& describe = QString())
    {
        Ctl<QLineEdit>(frm, "edtName")->setText(name);
        Ctl<QLineEdit>(frm, "edtHost")->setText(host);
        Ctl<QLineEdit>(frm, "edtDescribe")->setText(describe);
    }
    void clickItem(int row)
    {
        QListWidget* list = Ctl<QListWidget>(frm, "lstRouter");
        const QRect r = list->visualItemRect(list->item(row));
        // The click goes to the viewport because item rectangles are in its coordinates and it is
        // the widget that receives a list's mouse events.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    bool browsing() const
    {
        // isHidden is used because it tells whether the button itself was hidden. isVisible would
        // be false for every button once the window is closed, whatever its state.
        return Ctl<QFrame>(frm, "pnList")->isEnabled() && !Ctl<QFrame>(frm, "pnEdit")->isEnabled() &&
               Ctl<QPushButton>(frm, "btnSave")->isHidden() && Ctl<QPushButton>(frm, "btnModify")->isHidden() &&
               Ctl<QPushButton>(frm, "btnCancel")->isHidden();
    }

    QTemporaryDir dir;
    TViewLog view;
    TDialogRecorder dialogs;
    // Declared last so that it is destroyed first, while the view it points to, the dialog
    // recorder and the folder still exist.
    std::unique_ptr<TfrmRouterManagement> frm;
};

// The current router is the second one, while the window opens with the first row selected. Tests
// can thus tell an action on the selected router from one on the current router.
const QByteArray kTwo = "0Office#@*&192.168.1.1#@*%Upstairs\r\n1Lab#@*&10.0.0.1#@*%Bench\r\n";

TEST_F(RouterListWindow, ShowListsTheFileWithTheCurrentHostMarked)
{
    open(kTwo);
    EXPECT_EQ(frm->windowTitle(), "Router Configuration");
    EXPECT_EQ(items(), (QStringList{"Office", QString::fromUtf8("Lab √")}));
    EXPECT_EQ(Ctl<QListWidget>(frm, "lstRouter")->currentRow(), 0);
    EXPECT_EQ(fields(), (QStringList{"Office", "192.168.1.1", "Upstairs"}));
    EXPECT_TRUE(browsing());
    EXPECT_EQ(Ctl<QListWidget>(frm, "lstRouter")->visualItemRect(Ctl<QListWidget>(frm, "lstRouter")->item(0)).height(),
              18);

    clickItem(1);
    EXPECT_EQ(fields(), (QStringList{"Lab", "10.0.0.1", "Bench"}));
    QTest::keyClick(Ctl<QListWidget>(frm, "lstRouter"), Qt::Key_Up);
    EXPECT_EQ(fields(), (QStringList{"Office", "192.168.1.1", "Upstairs"}));
    // Moves the selection back to Lab, so a row is selected when the menu is prepared.
    QTest::keyClick(Ctl<QListWidget>(frm, "lstRouter"), Qt::Key_Down);
    frm->PopupMenu1Popup();
    EXPECT_TRUE(Ctl<QAction>(frm, "miDelete")->isVisible());
    // clearSelection leaves the list's current row where it was, so the menu has to go by the
    // selection and not by currentRow to hide its three actions.
    Ctl<QListWidget>(frm, "lstRouter")->clearSelection();
    frm->PopupMenu1Popup();
    EXPECT_FALSE(Ctl<QAction>(frm, "miSelectHost")->isVisible());
    EXPECT_FALSE(Ctl<QAction>(frm, "miModify")->isVisible());
    EXPECT_FALSE(Ctl<QAction>(frm, "miDelete")->isVisible());
    EXPECT_EQ(dialogs.Verify(), QString());
}

TEST_F(RouterListWindow, AddWithoutAFileCreatesIt)
{
    open();
    EXPECT_TRUE(items().isEmpty());
    EXPECT_EQ(fields(), (QStringList{"", "", ""}));
    QTest::mouseClick(Ctl<QPushButton>(frm, "btnAdd"), Qt::LeftButton);
    EXPECT_TRUE(Ctl<QFrame>(frm, "pnEdit")->isEnabled());
    EXPECT_FALSE(Ctl<QFrame>(frm, "pnList")->isEnabled());
    EXPECT_FALSE(Ctl<QPushButton>(frm, "btnSave")->isHidden());
    EXPECT_FALSE(Ctl<QPushButton>(frm, "btnCancel")->isHidden());
    EXPECT_TRUE(Ctl<QPushButton>(frm, "btnModify")->isHidden());

    // The three messages belong to the three saves below, in that order.
    dialogs.Expect(TDialogKind::Information, "Please enter name.");
    dialogs.Expect(TDialogKind::Information, "Please enter host.");
    dialogs.Expect(TDialogKind::Information, "Save successfully.");
    // A name of blanks alone counts as no name and gets this message, not the one about blanks at
    // either end.
    type("  ", "10.0.0.1");
    frm->btnSaveClick();
    type("Lab", "");
    frm->btnSaveClick();
    EXPECT_FALSE(QFile::exists(path()));
    type("Lab", "10.0.0.1", "Bench");
    // With umask 022 an ordinarily created file would be readable by group and others, so the
    // permission check below cannot pass by luck. The umask belongs to the whole process and is
    // put back right after the click.
    const mode_t old = ::umask(022);
    QTest::mouseClick(Ctl<QPushButton>(frm, "btnSave"), Qt::LeftButton);
    ::umask(old);
    EXPECT_EQ(dialogs.Verify(), QString());
    // A new router is written with flag 0 even when it is the only one: adding never selects a
    // host, and its list text has no mark.
    EXPECT_EQ(readBytes(path()), QByteArray("0Lab#@*&10.0.0.1#@*%Bench\r\n"));
    // Made for its user alone, whatever the umask.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(path()) & others, QFileDevice::Permissions());
    EXPECT_TRUE(QFile::permissions(path()) & QFileDevice::ReadOwner);
    EXPECT_EQ(items(), QStringList{"Lab"});
    EXPECT_EQ(Ctl<QListWidget>(frm, "lstRouter")->currentRow(), 0);
    EXPECT_TRUE(browsing());
}

TEST_F(RouterListWindow, AddRefusesDuplicatesAndSeparators)
{
    open(kTwo);
    struct Case {
        const char* name;
        const char* host;
        const char* describe;
        TDialogKind kind;
        const char* message;
        const char* focus;  // the field that takes the focus, if any
    } cases[] = {
        {"Lab", "10.9.9.9", "", TDialogKind::Error, "Exist same name.", "edtName"},
        {"New", "192.168.1.1", "", TDialogKind::Error, "Exist same host.", "edtHost"},
        {"A#@*&B", "10.9.9.9", "", TDialogKind::Error,
         "Name, host and description cannot contain #@*&, #@*% or line breaks.", nullptr},
        {"New", "10.9.9.9", "two\nlines", TDialogKind::Error,
         "Name, host and description cannot contain #@*&, #@*% or line breaks.", nullptr},
        {"New ", "10.9.9.9", "", TDialogKind::Error, "The name cannot begin or end with a blank.", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A refused save leaves the window in its editing state, so each case enters by Add and
        // leaves by Cancel to start from the same point.
        frm->btnAddClick();
        type(c.name, c.host, c.describe);
        dialogs.Expect(c.kind, c.message);
        frm->btnSaveClick();
        EXPECT_EQ(dialogs.Verify(), QString());
        if (c.focus) {
            // focusWidget gives the field focused within this window, even if the window itself is
            // not the active one on the desktop.
            EXPECT_EQ(frm->focusWidget(), Ctl<QLineEdit>(frm, c.focus));
        }
        dialogs.Clear();
        frm->btnCancelClick();
    }
    EXPECT_EQ(readBytes(path()), kTwo);
    // Names are compared exactly.
    frm->btnAddClick();
    // The host is the one used in the refused cases. That it is still free shows that none of them
    // entered the list.
    type("lab", "10.9.9.9");
    dialogs.Expect(TDialogKind::Information, "Save successfully.");
    frm->btnSaveClick();
    EXPECT_EQ(items(), (QStringList{"Office", QString::fromUtf8("Lab √"), "lab"}));
    EXPECT_EQ(dialogs.Verify(), QString());
}

TEST_F(RouterListWindow, AFileOfJunkIsNamedShownAsNoRoutersAndNotReplaced)
{
    // The literal is split after \x7f because E is a hex digit and would be read as part of the
    // escape. The length of 20 keeps the zero bytes.
    const QByteArray junk("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0", 20);
    // Queued before open, because the file is read and the error shown while the window opens.
    dialogs.Expect(TDialogKind::Error, QString("The router list %1 cannot be read: line 1 is not text in the code "
                                               "page Windows-1252. The file is left as it is.")
                                           .arg(path()));
    open(junk);
    EXPECT_EQ(dialogs.Verify(), QString());
    EXPECT_EQ(items(), QStringList());
    dialogs.Clear();
    // Adding remains possible after the failed read. It is the save that refuses, so the junk is
    // not exchanged for a list of one router.
    frm->btnAddClick();
    type("Office", "192.168.1.1");
    dialogs.Expect(TDialogKind::Error, QString("The router list %1 cannot be read, so it is not replaced.").arg(path()));
    frm->btnSaveClick();
    EXPECT_EQ(dialogs.Verify(), QString());
    EXPECT_EQ(readBytes(path()), junk);
}

TEST_F(RouterListWindow, ModifyTheCurrentHostKeepsItsFlagAndMark)
{
    open(kTwo);
    clickItem(1);
    frm->miModifyClick();
    EXPECT_FALSE(Ctl<QPushButton>(frm, "btnModify")->isHidden());
    EXPECT_TRUE(Ctl<QPushButton>(frm, "btnSave")->isHidden());
    EXPECT_FALSE(Ctl<QFrame>(frm, "pnList")->isEnabled());
    // The router's own name and host are no duplicates; the other's are.
    dialogs.Expect(TDialogKind::Error, "Exist same host.");
    // Keeps Lab's own name but takes Office's host, so only the host can be refused. The window
    // stays in its editing state, and the second attempt needs no new miModifyClick.
    type("Lab", "192.168.1.1");
    frm->btnModifyClick();
    dialogs.Expect(TDialogKind::Information, "Modify successfully.");
    type("Bench lab", "10.0.0.1", "Moved");
    QTest::mouseClick(Ctl<QPushButton>(frm, "btnModify"), Qt::LeftButton);
    EXPECT_EQ(dialogs.Verify(), QString());
    EXPECT_EQ(readBytes(path()),
              QByteArray("0Office#@*&192.168.1.1#@*%Upstairs\r\n1Bench lab#@*&10.0.0.1#@*%Moved\r\n"));
    EXPECT_EQ(items(), (QStringList{"Office", QString::fromUtf8("Bench lab √")}));
    // Exactly one entry: the refused attempt did not reach the view, and the successful one did
    // because the edited router is the current host.
    EXPECT_EQ(view.Shown, QStringList{"10.0.0.1 | Name:Bench lab   Host:10.0.0.1   Describe:Moved"});
    EXPECT_EQ(frm->result(), QDialog::Accepted);
    EXPECT_FALSE(frm->isVisible());
}

TEST_F(RouterListWindow, ModifyAnotherRouterLeavesTheViewAndCancelRestoresTheFields)
{
    open(kTwo);
    // No row is clicked first: opening has selected row 0, Office, which is not the current host.
    frm->miModifyClick();
    type("Office 2", "");
    frm->btnCancelClick();
    EXPECT_EQ(fields(), (QStringList{"Office", "192.168.1.1", "Upstairs"}));
    EXPECT_TRUE(browsing());
    frm->miModifyClick();
    type("Office 2", "192.168.1.2");
    dialogs.Expect(TDialogKind::Information, "Modify successfully.");
    frm->btnModifyClick();
    EXPECT_EQ(items(), (QStringList{"Office 2", QString::fromUtf8("Lab √")}));
    // The view shows the current host, Lab, so a change to Office gives it nothing new to show.
    EXPECT_TRUE(view.Shown.isEmpty());
    EXPECT_EQ(dialogs.Verify(), QString());
}

TEST_F(RouterListWindow, DeleteTheCurrentHostMakesTheFirstCurrent)
{
    open("0A#@*&a#@*%\r\n1B#@*&b#@*%\r\n0C#@*&c#@*%\r\n");
    clickItem(1);
    // Answering No must leave all three routers; the same deletion is then repeated with Yes.
    dialogs.ExpectConfirm(TDialogAnswer::No, "Delete Router?");
    frm->miDeleteClick();
    EXPECT_EQ(items().size(), 3);
    dialogs.ExpectConfirm(TDialogAnswer::Yes, "Delete Router?");
    dialogs.Expect(TDialogKind::Information, "Delete successfully.");
    frm->miDeleteClick();
    EXPECT_EQ(dialogs.Verify(), QString());
    // B had the flag. With it gone, the first router left takes over: A's line changes from 0 to 1
    // in the file, gets the mark, and is shown in the view.
    EXPECT_EQ(items(), (QStringList{QString::fromUtf8("A √"), "C"}));
    EXPECT_EQ(Ctl<QListWidget>(frm, "lstRouter")->currentRow(), 0);
    EXPECT_EQ(fields(), (QStringList{"A", "a", ""}));
    EXPECT_EQ(readBytes(path()), QByteArray("1A#@*&a#@*%\r\n0C#@*&c#@*%\r\n"));
    EXPECT_EQ(view.Shown, QStringList{"a | Name:A   Host:a   Describe:"});
}

TEST_F(RouterListWindow, DeleteTheLastRouterBlanksTheView)
{
    open("1A#@*&a#@*%x\r\n");
    dialogs.ExpectConfirm(TDialogAnswer::Yes, "Delete Router?");
    dialogs.Expect(TDialogKind::Information, "Delete successfully.");
    frm->miDeleteClick();
    EXPECT_EQ(dialogs.Verify(), QString());
    EXPECT_TRUE(items().isEmpty());
    EXPECT_EQ(fields(), (QStringList{"", "", ""}));
    // With no router left to take the flag, the view is blanked through ShowNoRouter instead of
    // keeping the deleted host.
    EXPECT_EQ(view.Shown, QStringList{"blank"});
    EXPECT_EQ(readBytes(path()), QByteArray());
}

TEST_F(RouterListWindow, SelectHostByDoubleClickMovesTheFlagAndCloses)
{
    open("0Office#@*&192.168.1.1#@*%Upstairs\r\n1Lab#@*&10.0.0.1#@*%Bench\r\n0Foreign line\r\n");
    EXPECT_EQ(items().value(2), "Foreign line");
    QListWidget* list = Ctl<QListWidget>(frm, "lstRouter");
    const QPoint at = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    // The flag moves from Lab to Office in one save. The foreign line is written back as it was
    // read, without gaining separators.
    EXPECT_EQ(readBytes(path()),
              QByteArray("1Office#@*&192.168.1.1#@*%Upstairs\r\n0Lab#@*&10.0.0.1#@*%Bench\r\n0Foreign line\r\n"));
    EXPECT_EQ(items(), (QStringList{QString::fromUtf8("Office √"), "Lab", "Foreign line"}));
    EXPECT_EQ(view.Shown, QStringList{"192.168.1.1 | Name:Office   Host:192.168.1.1   Describe:Upstairs"});
    EXPECT_FALSE(frm->isVisible());

    // Shown again, the list is read from the file anew.
    writeBytes(path(), "0Only#@*&h#@*%\r\n");
    // The same window object is opened again, so the new content can only come from a fresh read.
    // Its one router has flag 0 and so shows no mark.
    frm->open();
    EXPECT_EQ(items(), QStringList{"Only"});
}

TEST_F(RouterListWindow, AFailedSaveChangesNothing)
{
    // The file's folder is gone: the save fails, the list stays as it was.
    auto sub = std::make_unique<QTemporaryDir>();
    // A folder of its own, so that it can be removed without touching the one the fixture holds.
    const QString gone = QDir(sub->path()).filePath("RouterFile.txt");
    writeBytes(gone, kTwo);
    frm = std::make_unique<TfrmRouterManagement>(TRouterFile(gone, TCodePage()), &view);
    frm->open();
    // Removes the folder only after the window has read the two routers, so reading succeeds and
    // just the save fails.
    sub.reset();
    frm->btnAddClick();
    type("New", "10.9.9.9");
    // Only the kind of dialog is given, not its text.
    dialogs.Expect(TDialogKind::Error);
    frm->btnSaveClick();
    EXPECT_EQ(dialogs.Verify(), QString());
    // Both the window's own list and the rows on screen must still hold two routers: New may not
    // stay in memory when it did not reach the file.
    EXPECT_EQ(frm->Routers().size(), 2);
    EXPECT_EQ(items().size(), 2);
}

}  // namespace
