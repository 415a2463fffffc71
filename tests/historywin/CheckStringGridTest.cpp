// The check grid: which columns get the editors, the lamp dots, the check
// column and the combo's keys.
#include "historywin/CheckStringGridU.h"
#include "widgets/Widgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A top-level owner holding a grid of 17 columns and 3 rows, built anew for each test. The grid
// has the owner as its parent, so Qt deletes it together with the owner and no TearDown is needed.
struct TGridFixture : ::testing::Test {
    QWidget owner;
    TCheckStringGrid* grid = nullptr;
    void SetUp() override
    {
        owner.resize(900, 300);
        grid = new TCheckStringGrid(&owner);
        grid->setGeometry(10, 20, 880, 260);
        grid->setColumnCount(17);
        grid->setRowCount(3);
        // Columns 1 to 16 take 16 * 50 = 800 of the grid's 880 pixels; column 0 keeps the width it
        // has.
        for (int c = 1; c < 17; ++c) grid->setColumnWidth(c, 50);
        owner.show();
        // Clicks, focus and visibility checks need a window that is really on screen. A fatal
        // failure in SetUp makes gtest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }
    // Takes the column first, as SetCell and Cell do, while the model's index() and
    // setCurrentCell() take the row first. The point is in viewport coordinates, so clicks on it
    // go to the viewport, not to the grid.
    QPoint CellCentre(int col, int row) { return grid->visualRect(grid->model()->index(row, col)).center(); }
};

// Walks the current cell along row 1 and records which columns raise SetCompontShow. The column
// string is matched as text: "15" serves 1, 5 and 15, whose digits occur in it, but not 2 or 11.
TEST_F(TGridFixture, EditorColumnsAreAMatterOfTextAndTheEditorsCoverTheCell)
{
    grid->SetComboBoxColStr(QStringLiteral("15"));
    QList<int> served;
    QObject::connect(grid, &TCheckStringGrid::SetCompontShow, grid,
            [&](TCheckStringGrid*, int col, int row, QComboBox* combo, QLineEdit* mask, QSpinBox* spin) {
                // Kept in the order of the signals, so a cell served twice or out of turn fails
                // the comparison too.
                served << col;
                EXPECT_EQ(row, 1);
                EXPECT_FALSE(combo->isVisible());  // the owner decides what to show
                // All three editors already lie over the cell when the signal goes out, so a
                // handler can show whichever it wants without placing it.
                EXPECT_EQ(combo->geometry(), mask->geometry());
                EXPECT_EQ(combo->geometry(), spin->geometry());
            });
    for (int c = 1; c < 17; ++c) grid->setCurrentCell(1, c);
    EXPECT_EQ(served, (QList<int>{1, 5, 15}));
    // The walk ended on column 16, which has no editor, yet the combo still reports column 15:
    // passing an unserved cell does not reset its position.
    EXPECT_EQ(grid->ComboBoxCol(), 15);
    EXPECT_EQ(grid->ComboBoxRow(), 1);
    EXPECT_EQ(grid->ComboBox()->geometry(), grid->visualRect(grid->model()->index(1, 15)));
    // visualRect() is relative to the viewport, so the editors must be its children for their
    // geometry to match the cell.
    EXPECT_EQ(grid->ComboBox()->parentWidget(), grid->viewport());
}

// The match is exact in spaces and case: three leading spaces give a colour, while four or six, a
// lower-case word or a trailing space give none. The call is static, so no grid is built.
TEST(CheckStringGrid, OnlyTheTwoExactStateTextsGetALamp)
{
    const struct {
        const char* Text;
        // A default QColor is invalid and stands for no lamp; it equals neither black nor any
        // other real colour.
        QColor Lamp;
    } cases[] = {
        {"   Alert", QColor(Qt::red)},  {"   Normal", QColor(0, 0x80, 0)}, {"Alert", QColor()},
        {"    Alert", QColor()},        {"   alert", QColor()},           {"      Alert", QColor()},
        {"   Normal ", QColor()},
    };
    for (const auto& c : cases) EXPECT_EQ(TCheckStringGrid::LampColor(QString::fromLatin1(c.Text)), c.Lamp) << c.Text;
}

TEST_F(TGridFixture, TheDotIsPaintedBeforeTheWordAndTheRowsAreBanded)
{
    grid->SetCell(1, 0, QStringLiteral("   Alert"));
    grid->SetCell(2, 0, QStringLiteral("    Alert"));
    grid->SetCell(3, 0, QStringLiteral("   Normal"));
    grid->setCurrentCell(2, 16);  // nothing of the tested cells selected
    const QImage image = grid->viewport()->grab().toImage();
    // Samples the image 11 pixels right and 8 below the cell's top left corner. Widget coordinates
    // serve as image pixels, so this holds only where the grab has one image pixel per widget
    // pixel.
    auto dot = [&](int col, int row) {
        const QRect r = grid->visualRect(grid->model()->index(row, col));
        return image.pixelColor(r.left() + 11, r.top() + 8);
    };
    EXPECT_EQ(dot(1, 0), QColor(Qt::red));
    EXPECT_NE(dot(2, 0), QColor(Qt::red));
    EXPECT_EQ(dot(3, 0), QColor(0, 0x80, 0));
    // Rows are counted from one here: index 1 is the second, tinted row and index 0 the first,
    // white one. Column 4 is left empty and the sample sits 3 pixels inside the corner, away from
    // the grid lines.
    const QRect even = grid->visualRect(grid->model()->index(1, 4));
    EXPECT_EQ(image.pixelColor(even.right() - 3, even.bottom() - 3), QColor(219, 228, 248));
    const QRect odd = grid->visualRect(grid->model()->index(0, 4));
    EXPECT_EQ(image.pixelColor(odd.right() - 3, odd.bottom() - 3), QColor(Qt::white));
}

TEST_F(TGridFixture, TheCheckColumnTogglesAndWithoutOneClicksFireNothing)
{
    QList<bool> fired;
    QObject::connect(grid, &TCheckStringGrid::CheckSelect, grid,
            [&](TCheckStringGrid*, int col, int row, bool check) {
                // These checks run for each signal, so a toggle in another column would fail here
                // as well.
                EXPECT_EQ(col, 2);
                EXPECT_EQ(row, 1);
                fired << check;
            });
    // No check column is set yet, so the click below must leave the text alone and raise nothing.
    grid->SetCell(2, 1, QStringLiteral("no"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(2, 1));
    EXPECT_TRUE(fired.isEmpty());
    EXPECT_EQ(grid->Cell(2, 1), QStringLiteral("no"));

    grid->SetCheckCol(2);
    // The picture of an unticked cell, kept to compare with the one that "maybe" gives below.
    const QImage before = grid->viewport()->grab().toImage();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(2, 1));
    // The cell's text is the stored state: a click turns "no" into "yes", and the check state is
    // read from it.
    EXPECT_EQ(grid->Cell(2, 1), QStringLiteral("yes"));
    // The state is the item's, as a check state; other columns have none.
    const auto state = [&](int col, int row) { return grid->model()->index(row, col).data(Qt::CheckStateRole); };
    EXPECT_EQ(state(2, 1), QVariant(Qt::Checked));
    EXPECT_FALSE(state(3, 1).isValid());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(3, 1));  // another column: no toggle
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(2, 1));
    EXPECT_EQ(grid->Cell(2, 1), QStringLiteral("no"));
    // Three clicks since the column was set, but two signals: the one on column 3 adds nothing.
    EXPECT_EQ(fired, (QList<bool>{true, false}));
    // Any text but "yes" reads as unticked: the picture stays the empty box.
    grid->SetCell(2, 1, QStringLiteral("maybe"));
    EXPECT_EQ(state(2, 1), QVariant(Qt::Unchecked));
    grid->setCurrentCell(2, 16);
    const QRect r = grid->visualRect(grid->model()->index(1, 2));
    // Only the cell's own rectangle is compared, since moving the current cell changes other parts
    // of the image.
    EXPECT_EQ(grid->viewport()->grab().toImage().copy(r), before.copy(r));
    // If both pictures were alike, the comparison above would prove nothing.
    EXPECT_NE(grid->CheckImage(true).toImage(), grid->CheckImage(false).toImage());
}

TEST_F(TGridFixture, ComboWithTagOneTakesNoTypingAndExitHidesIt)
{
    grid->SetComboBoxColStr(QStringLiteral("3"));
    QComboBox* combo = grid->ComboBox();
    // Without a line edit the combo would take letters as a search among its items and there would
    // be no text to erase.
    combo->setEditable(true);
    combo->addItems({QStringLiteral("first"), QStringLiteral("second")});
    int exits = 0;
    QObject::connect(grid, &TCheckStringGrid::ComboBoxExit, grid, [&](TCheckStringGrid*, int col, int row, QComboBox* sender) {
        EXPECT_EQ(sender, combo);
        EXPECT_EQ(col, 3);
        EXPECT_EQ(row, 2);
        ++exits;
    });
    // Qt delivers focus changes only within an active window, and the exit below depends on one.
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    grid->setCurrentCell(2, 3);
    // Nothing is connected to SetCompontShow here, so the test opens the editor itself, on the
    // cell made current just before.
    grid->ShowEditor(combo);
    ASSERT_TRUE(combo->isVisible());
    combo->setCurrentIndex(1);
    SetTag(combo, 1);
    QTest::keyClick(combo, Qt::Key_A);
    EXPECT_EQ(combo->currentText(), QStringLiteral("second"));
    // One Backspace empties the whole text: "second" becomes "", not "secon".
    QTest::keyClick(combo, Qt::Key_Backspace);
    EXPECT_EQ(combo->currentText(), QString());
    // With the tag back at 0 the same combo takes typed characters.
    SetTag(combo, 0);
    QTest::keyClicks(combo, QStringLiteral("ab"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("ab"));
    grid->setFocus();  // the focus leaves the combo
    // The focus change is handled within setFocus(), so the exit can be counted at once, without
    // an event loop.
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(combo->isVisible());
}

// The owner opens the editor it filled; what the user leaves in it becomes
// the cell's value: Return or a click elsewhere writes it, Escape keeps the
// cell as it was.
TEST_F(TGridFixture, AnEditorLeftWritesItsValueIntoTheCell)
{
    grid->SetComboBoxColStr(QStringLiteral("3"));
    QComboBox* combo = grid->ComboBox();
    combo->addItems({QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")});
    SetTag(combo, 1);
    // Captured by reference below, so assigning another editor to it later redirects the same
    // handler.
    QWidget* opened = combo;  // the editor the owner chooses
    QObject::connect(grid, &TCheckStringGrid::SetCompontShow, grid, [&] { grid->ShowEditor(opened); });
    QStringList exits;
    // Taking a plain QWidget lets one lambda serve three signals whose last argument differs in
    // type; the object name tells the editors apart.
    const auto exit = [&](TCheckStringGrid*, int col, int row, QWidget* sender) {
        exits << QStringLiteral("%1 %2,%3").arg(sender->objectName()).arg(col).arg(row);
    };
    QObject::connect(grid, &TCheckStringGrid::ComboBoxExit, grid, exit);
    QObject::connect(grid, &TCheckStringGrid::MaskEditExit, grid, exit);
    QObject::connect(grid, &TCheckStringGrid::SpinEditExit, grid, exit);
    int comboEnters = 0;  // the focus coming back from the combo's list is no new entry
    QObject::connect(grid, &TCheckStringGrid::ComboBoxEnter, grid, [&] { ++comboEnters; });
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    QWidget* cells = grid->viewport();
    // Return is the editor's first, then the delegate's: it writes in a
    // queued call, delivered here as the event loop would.
    const auto pressReturn = [](QWidget* editor) {
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    };

    // Keys: the cell's value is offered, Down moves, Return writes.
    grid->SetCell(3, 0, QStringLiteral("second"));
    // The click makes the cell current, which raises SetCompontShow, whose handler opens the combo
    // with the cell's text selected.
    QTest::mouseClick(cells, Qt::LeftButton, {}, CellCentre(3, 0));
    ASSERT_TRUE(combo->isVisible());
    EXPECT_TRUE(combo->hasFocus());
    EXPECT_EQ(combo->geometry(), grid->visualRect(grid->model()->index(0, 3)));
    EXPECT_EQ(combo->currentText(), QStringLiteral("second"));
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(grid->Cell(3, 0), QStringLiteral("second")) << "nothing is written while the combo is open";
    pressReturn(combo);
    EXPECT_FALSE(combo->isVisible());
    // The focus must return to the grid, or the keyboard user would be stranded after Return.
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->Cell(3, 0), QStringLiteral("third"));

    // Mouse: an item of the list clicked, then a click on another cell.
    QTest::mouseClick(cells, Qt::LeftButton, {}, CellCentre(3, 1));
    ASSERT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->currentIndex(), -1) << "an empty cell is none of the items";
    QTest::keyClick(combo, Qt::Key_F4);
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    // Choosing an item closes the list but not the editor, so nothing reaches the cell until the
    // next click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_FALSE(list->isVisible());
    ASSERT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->currentText(), QStringLiteral("first"));
    // Column 1 is not in "3", so this click closes the combo without opening another editor.
    QTest::mouseClick(cells, Qt::LeftButton, {}, CellCentre(1, 1));
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(grid->Cell(3, 1), QStringLiteral("first"));

    // Escape: the cell keeps its value.
    QTest::mouseClick(cells, Qt::LeftButton, {}, CellCentre(3, 0));
    // The cell holds "third", so Up selects "second", which Escape then discards.
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(combo->currentText(), QStringLiteral("second"));
    QTest::keyClick(combo, Qt::Key_Escape);
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(grid->Cell(3, 0), QStringLiteral("third"));
    // Three openings, at rows 0, 1 and 0, although the list took the focus in between.
    EXPECT_EQ(comboEnters, 3);

    // The other two editors write what they hold the same way.
    opened = grid->MaskEdit();
    QTest::mouseClick(cells, Qt::LeftButton, {}, CellCentre(3, 2));
    ASSERT_TRUE(grid->MaskEdit()->isVisible());
    QTest::keyClicks(grid->MaskEdit(), QStringLiteral("A1"));
    pressReturn(grid->MaskEdit());
    EXPECT_EQ(grid->Cell(3, 2), QStringLiteral("A1"));
    opened = grid->SpinEdit();
    // Set before the click, since the editor reads the cell as it opens: 7 is offered, Up makes it
    // 8, and leaving writes 8.
    grid->SetCell(3, 1, QStringLiteral("7"));
    QTest::mouseClick(cells, Qt::LeftButton, {}, CellCentre(3, 1));
    ASSERT_TRUE(grid->SpinEdit()->isVisible());
    EXPECT_EQ(grid->SpinEdit()->value(), 7);
    QTest::keyClick(grid->SpinEdit(), Qt::Key_Up);
    QTest::mouseClick(cells, Qt::LeftButton, {}, CellCentre(1, 0));
    EXPECT_FALSE(grid->SpinEdit()->isVisible());
    EXPECT_EQ(grid->Cell(3, 1), QStringLiteral("8"));
    // Each opened editor exits exactly once, the one left by Escape included, and reports its own
    // cell rather than the one clicked next.
    EXPECT_EQ(exits, (QStringList{"FComboBox 3,0", "FComboBox 3,1", "FComboBox 3,0", "FMaskEdit 3,2", "FSpinEdit 3,1"}));
}

} // namespace
