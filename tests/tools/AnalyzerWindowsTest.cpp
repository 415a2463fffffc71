// The frame and data-unit analyzers as a technician uses them: a frame in the
// input box, "Analysis", the tree and its verdicts, "DataBody", the grid and
// its orders, the explanation on a double click; and the log's menu opening
// the analyzer with the selection.
#include "tests/common/BundledDictionary.h"
#include "mainwindow/CommLog.h"
#include "tests/common/Controls.h"
#include "widgets/DialogService.h"
#include "protocol/FrameCodec.h"
#include "tools/MapDataResolveF.h"
#include "protocol/PublicU.h"
#include "tests/common/QtGTest.h"
#include "tools/ResolveF.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>
#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Searches all levels and gives the first match, or null when there is none. Some labels start
// with a blank, which has to be part of the prefix.
QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& prefix)
{
    const QList<QTreeWidgetItem*> hits = tree->findItems(prefix, Qt::MatchStartsWith | Qt::MatchRecursive);
    return hits.isEmpty() ? nullptr : hits.first();
}

// The analyzer puts its verdict last under a field. The item must exist and have at least one
// child.
QString lastChild(QTreeWidgetItem* item) { return item->child(item->childCount() - 1)->text(0); }

QString cell(QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// A query of three objects, in the order 0102, 0003, 0101.
QString threeCodeFrame()
{
    TFrameAddress addr;
    addr.OperateSiteNumber = "00000001";
    addr.OperateEquipmentNumber = "00";
    // In each object the first byte is the length of the whole object, itself included, followed
    // by the code with its low byte first. So 04 0201 05 is four bytes long, has code 0102 and
    // carries the value 05.
    return BuildFrame(addr, "02", "04020105" "0403000A" "07010112345600", 1);
}

// Sends the key straight to the widget, so the test does not depend on keyboard focus. The event
// is handled before sendEvent returns, which is why it can live on the stack.
void pressEsc(QWidget* w)
{
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &esc);
}

class AnalyzerWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadBundledDictionary();
        Public().Booster.OperateEquipmentType = "01";
        main = std::make_unique<QWidget>();
        main->resize(1366, 768);
        resolve = new TfrmResolve(main.get());
    }
    void analyse(const QString& text) { resolve->ShowFor(text); }
    TDialogRecorder dialogs;
    std::unique_ptr<QWidget> main;
    TfrmResolve* resolve = nullptr;
};

TEST_F(AnalyzerWindows, PropertyQueryTreeAndTexts)
{
    resolve->ShowFor("  " + QString::fromLatin1(EquipmentPropertyQuery) + "\n");
    EXPECT_EQ(resolve->windowTitle(), "Agreements Analyzing");
    EXPECT_EQ(Ctl<QPushButton>(resolve, "btnResolvePack")->text(), "Analysis");
    EXPECT_EQ(Ctl<QPushButton>(resolve, "btnMapPack")->text(), "DataBody");
    // Analysed at once; "Analysis" again gives the same tree.
    Ctl<QPushButton>(resolve, "btnResolvePack")->click();
    QTreeWidget* tree = Ctl<QTreeWidget>(resolve, "TreeView");
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    const QStringList roots{"Access layer(AP)", "Network layer(NP)", "Application Layer(MAP)"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tree->topLevelItem(i)->text(0), roots[i]);
        EXPECT_TRUE(tree->topLevelItem(i)->isExpanded());
    }
    QTreeWidgetItem* check = findNode(tree, "Check unit: ");
    ASSERT_TRUE(check);
    EXPECT_EQ(check->text(0), "Check unit: 8048");
    EXPECT_EQ(check->child(0)->text(0), "Value: 32840");
    EXPECT_EQ(lastChild(check), "Results: OK");
    EXPECT_FALSE(check->isExpanded());
    QTreeWidgetItem* serial = findNode(tree, " Package serial number:");
    ASSERT_TRUE(serial);
    EXPECT_EQ(serial->text(0), " Package serial number:0001");
    EXPECT_EQ(lastChild(serial), "Results: OK");
    EXPECT_EQ(lastChild(findNode(tree, "NP signs of interaction: ")), "Results: Normal Command Request");
    EXPECT_EQ(findNode(tree, "Start signs: ")->child(0)->text(0), "Lenght: 1");
    EXPECT_TRUE(Ctl<QPushButton>(resolve, "btnMapPack")->isEnabled());
    EXPECT_EQ(dialogs.Verify(), "");

    pressEsc(resolve);
    EXPECT_FALSE(resolve->isVisible());
}

TEST_F(AnalyzerWindows, BadFramesVerdictsAndErrors)
{
    // One CRC byte changed: the check unit opens and names the reference.
    QString crc = QString::fromLatin1(EquipmentPropertyQuery);
    crc.replace(112, 2, "49");
    analyse(crc);
    QTreeWidgetItem* check = findNode(Ctl<QTreeWidget>(resolve, "TreeView"), "Check unit: ");
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->isExpanded());
    EXPECT_EQ(lastChild(check), "Results: Error(Reference value 8048)");

    // A unit report with serial 0123.
    TFrameAddress addr;
    addr.OperateSiteNumber = "1";
    addr.OperateEquipmentNumber = "00";
    QString report = BuildFrame(addr, "02", "04030005", 0x0123);
    report.replace(24, 2, "01");
    analyse(report);
    QTreeWidgetItem* serial = findNode(Ctl<QTreeWidget>(resolve, "TreeView"), " Package serial number:0123");
    ASSERT_TRUE(serial);
    EXPECT_TRUE(serial->isExpanded());
    EXPECT_EQ(lastChild(serial), "Results: Error");

    // The escaped form of a frame with a 7E in its data unit: the fields
    // after it shift, and the CRC no longer matches.
    const QString truly = BuildFrame(addr, "02", "0403007E", 1);
    QByteArray buf;
    const QString escaped = SendTransFormatBuf(truly, buf);
    ASSERT_NE(escaped, truly);
    analyse(truly);
    EXPECT_EQ(lastChild(findNode(Ctl<QTreeWidget>(resolve, "TreeView"), "Check unit: ")), "Results: OK");
    analyse(escaped);
    EXPECT_TRUE(lastChild(findNode(Ctl<QTreeWidget>(resolve, "TreeView"), "Check unit: "))
                    .startsWith("Results: Error(Reference value "));
    EXPECT_EQ(dialogs.Verify(), "");

    // A good frame first, so the button was on: a refused frame turns it
    // off and leaves the tree empty.
    analyse(QString::fromLatin1(EquipmentPropertyQuery));
    ASSERT_TRUE(Ctl<QPushButton>(resolve, "btnMapPack")->isEnabled());
    dialogs.Expect(TDialogKind::Error,
                   "Error command string,resolve fail,please check command string start and end mark.");
    // In the same showing: a new text, "Analysis" again.
    Ctl<QPlainTextEdit>(resolve, "mmoResolvePack")->setPlainText("7F0301");
    Ctl<QPushButton>(resolve, "btnResolvePack")->click();
    EXPECT_EQ(Ctl<QTreeWidget>(resolve, "TreeView")->topLevelItemCount(), 0);
    EXPECT_FALSE(Ctl<QPushButton>(resolve, "btnMapPack")->isEnabled());

    // A site number that is not hex: the access layer stays.
    QString site = QString::fromLatin1(EquipmentPropertyQuery);
    site.replace(6, 2, "XY");
    analyse(QString::fromLatin1(EquipmentPropertyQuery));
    dialogs.Expect(TDialogKind::Error, "Resolution protocol packet failure.");
    Ctl<QPlainTextEdit>(resolve, "mmoResolvePack")->setPlainText(site);
    Ctl<QPushButton>(resolve, "btnResolvePack")->click();
    EXPECT_EQ(Ctl<QTreeWidget>(resolve, "TreeView")->topLevelItem(0)->childCount(), 6);
    EXPECT_FALSE(Ctl<QPushButton>(resolve, "btnMapPack")->isEnabled());
    EXPECT_EQ(dialogs.Verify(), "");
}

TEST_F(AnalyzerWindows, DataBodyGridOrdersAndExplanation)
{
    analyse(threeCodeFrame());
    ASSERT_TRUE(Ctl<QPushButton>(resolve, "btnMapPack")->isEnabled());
    Ctl<QPushButton>(resolve, "btnMapPack")->click();
    TfrmMapDataResolve* map = Ctl<TfrmMapDataResolve>(resolve, "frmMapDataResolve");
    ASSERT_TRUE(map->isVisible());
    EXPECT_EQ(map->windowTitle(), "Analysis DataBody");
    EXPECT_EQ(Ctl<QPushButton>(map, "TeThemeButton1")->text(), "Analysis");
    EXPECT_EQ(Ctl<QPlainTextEdit>(map, "mmoMapPack")->toPlainText(), "04020105" "0403000A" "07010112345600");
    QTableWidget* grid = Ctl<QTableWidget>(map, "StringGrid");
    EXPECT_EQ(grid->rowCount(), 2);
    const QStringList header{"        Monitor Object", "Length", " Code", "    Parameter Name", "      Content"};
    const int widths[] = {200, 52, 55, 160, 150};
    EXPECT_TRUE(grid->isColumnHidden(0));
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(cell(grid, 0, c), header[c - 1]);
        EXPECT_EQ(grid->horizontalHeaderItem(c)->text(), header[c - 1]);
        EXPECT_EQ(grid->columnWidth(c), widths[c - 1]);
    }

    const auto codes = [&] {
        QStringList out;
        for (int r = 1; r + 1 < grid->rowCount(); ++r) out << cell(grid, r, 3);
        return out;
    };
    Ctl<QPushButton>(map, "TeThemeButton1")->click();
    EXPECT_EQ(codes(), (QStringList{"0x0102", "0x0003", "0x0101"}));
    EXPECT_EQ(cell(grid, 1, 1), "04020105");
    EXPECT_EQ(cell(grid, 1, 2), "4");
    EXPECT_EQ(cell(grid, 1, 4), "Equipment Number");
    EXPECT_EQ(cell(grid, 4, 1), "Count:3");
    Ctl<QAction>(map, "miParameterCode")->trigger();
    EXPECT_EQ(codes(), (QStringList{"0x0003", "0x0101", "0x0102"}));
    EXPECT_EQ(cell(grid, 4, 1), "Count:3");
    Ctl<QAction>(map, "miDefault")->trigger();
    EXPECT_EQ(codes(), (QStringList{"0x0102", "0x0003", "0x0101"}));

    // The header and the count row explain nothing; a parameter row does.
    map->StringGridDblClick(0);
    map->StringGridDblClick(4);
    EXPECT_EQ(dialogs.Verify(), "");
    dialogs.Expect(TDialogKind::Information);
    map->StringGridDblClick(3);
    ASSERT_EQ(dialogs.Verify(), "");
    const QString cr2(2, QChar(13));
    const QString text = dialogs.Shown().last().Text;
    EXPECT_TRUE(text.startsWith("Code String: 0101" + cr2 + "Type(10): ")) << text.toStdString();
    EXPECT_TRUE(text.contains(cr2 + "Set(01): Yes" + cr2 + "Name: 01*Brava5:Site Number;&")) << text.toStdString();

    pressEsc(map);
    EXPECT_FALSE(map->isVisible());
    EXPECT_TRUE(Ctl<QPlainTextEdit>(map, "mmoMapPack")->toPlainText().isEmpty());
}

TEST(ObjectOrder, ParameterCodeSortIsStable)
{
    // 0101 and 1101 share the key 101: they keep their arrival order.
    TCommPackList items;
    for (const char* code : {"1101", "0102", "0101", "0003"}) items.emplaceBack().ParamCode = code;
    QStringList sorted;
    for (const TCommPackInfo& p : OrderObjects(items, TObjectOrder::ParameterCode)) sorted << p.ParamCode;
    // Sorting by the full code would put 1101 last. Its place before 0101 shows both that the
    // leading digit is ignored and that equal keys are not swapped.
    EXPECT_EQ(sorted, (QStringList{"0003", "1101", "0101", "0102"}));
}

TEST_F(AnalyzerWindows, LogMenuOpensTheAnalyzerWithTheSelection)
{
    // A window of its own: the analyzer the log opens is the only one in it.
    QWidget host;
    TCommLog log(&host);
    auto* memo = Ctl<QTextEdit>(log, "mmoCommInfo");
    auto analyzer = [&] { return host.findChild<TfrmResolve*>("frmResolve"); };
    Public().Settings.DictateTest = false;
    log.Switch();
    const QString frame = QString::fromLatin1(EquipmentPropertyQuery);
    log.Hint("Send: " + frame, 0);
    auto* action = log.findChild<QAction*>("miCommResolverPack");
    ASSERT_TRUE(action);
    EXPECT_EQ(action->text(), "Agreements Analyzing");

    // No selection: hidden in the menu, and nothing opens.
    log.PopupMenu2Popup();
    EXPECT_FALSE(action->isVisible());
    action->trigger();
    EXPECT_EQ(analyzer(), nullptr);

    // The selection reaches the end of the log; the lines that arrive after
    // it stay out of it, and out of the analyzer opened from it.
    QTextCursor cursor = memo->textCursor();
    const qsizetype at = log.Text().indexOf(frame);
    cursor.setPosition(int(at - 1));
    cursor.setPosition(int(at + frame.size()), QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
    const QString selected = memo->textCursor().selectedText();
    log.Hint("Receive: 7E0301FF7E", 0);
    EXPECT_EQ(memo->textCursor().selectedText(), selected);
    log.PopupMenu2Popup();
    EXPECT_TRUE(action->isVisible());
    action->trigger();
    ASSERT_TRUE(analyzer());
    EXPECT_TRUE(analyzer()->isVisible());
    EXPECT_EQ(Ctl<QPlainTextEdit>(analyzer(), "mmoResolvePack")->toPlainText(), frame);
    // Analysed at once, while the log goes on.
    EXPECT_EQ(Ctl<QTreeWidget>(analyzer(), "TreeView")->topLevelItemCount(), 3);
    EXPECT_TRUE(findNode(Ctl<QTreeWidget>(analyzer(), "TreeView"), "Check unit: 8048"));
    log.Hint("Receive: 7E0302FF7E", 0);
    analyzer()->close();
    // Asked again: the same selection, the same frame.
    action->trigger();
    EXPECT_EQ(Ctl<QPlainTextEdit>(analyzer(), "mmoResolvePack")->toPlainText(), frame);
    EXPECT_TRUE(findNode(Ctl<QTreeWidget>(analyzer(), "TreeView"), "Check unit: 8048"));
    analyzer()->close();
    EXPECT_EQ(dialogs.Verify(), "");
    Public().Settings.DictateTest = false;
}

}  // namespace
