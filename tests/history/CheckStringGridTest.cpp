// The check grid: which columns get the editors, the lamp dots, the check
// column and the combo's keys.
#include "CheckStringGridU.h"
#include "Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives a check grid of 17 columns and 3 rows inside a shown owner window, and checks what it
// signals, paints and writes into its cells. SetUp builds the grid anew for each test and waits
// until the window is exposed, so that cell rectangles, grabs and simulated clicks act on a
// laid-out grid. The grid's own SetCell and Cell take the column first, while setCurrentCell and
// the model index take the row first. The grid is a child of the owner and is deleted with it.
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
        for (int c = 1; c < 17; ++c) grid->setColumnWidth(c, 50);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }
    // The point is in viewport coordinates, so clicks on it must go to grid->viewport() and not to
    // the grid itself.
    QPoint CellCentre(int col, int row) { return grid->visualRect(grid->model()->index(row, col)).center(); }
};

// The column string is searched as text, not read as a number: "15" contains "1", "5" and "15", so
// those three columns are served and the others are passed over.
TEST_F(TGridFixture, EditorColumnsAreAMatterOfTextAndTheEditorsCoverTheCell)
{
    grid->SetComboBoxColStr(QStringLiteral("15"));
    QList<int> served;
    QObject::connect(grid, &TCheckStringGrid::SetCompontShow, grid,
            [&](TCheckStringGrid*, int col, int row, QComboBox* combo, QLineEdit* mask, QSpinBox* spin) {
                served << col;
                EXPECT_EQ(row, 1);
                EXPECT_FALSE(combo->isVisible());  // the owner decides what to show
                EXPECT_EQ(combo->geometry(), mask->geometry());
                EXPECT_EQ(combo->geometry(), spin->geometry());
            });
    for (int c = 1; c < 17; ++c) grid->setCurrentCell(1, c);
    EXPECT_EQ(served, (QList<int>{1, 5, 15}));
    // The walk ends on column 16, which is not served, so the combo's cell remains the last served
    // one.
    EXPECT_EQ(grid->ComboBoxCol(), 15);
    EXPECT_EQ(grid->ComboBoxRow(), 1);
    QRect cell = grid->visualRect(grid->model()->index(1, 15));
    // visualRect counts from the viewport, but the combo is a child of the owner; without this
    // shift the two rectangles would differ by the grid's position.
    cell.translate(grid->viewport()->mapTo(&owner, QPoint(0, 0)));
    // One pixel in from the left and top and one pixel larger each way, the editor ends two pixels
    // past the cell's right and bottom edges.
    EXPECT_EQ(grid->ComboBox()->geometry(), QRect(cell.left() + 1, cell.top() + 1, cell.width() + 1, cell.height() + 1));
    EXPECT_EQ(grid->ComboBox()->parentWidget(), &owner);
}

TEST(CheckStringGrid, OnlyTheTwoExactStateTextsGetALamp)
{
    const struct {
        const char* Text;
        // A default QColor is invalid and equals no real colour, so it stands for "no lamp".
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
    auto dot = [&](int col, int row) {
        const QRect r = grid->visualRect(grid->model()->index(row, col));
        return image.pixelColor(r.left() + 11, r.top() + 8);
    };
    EXPECT_EQ(dot(1, 0), QColor(Qt::red));
    // Four spaces instead of three: the text is drawn, but no dot.
    EXPECT_NE(dot(2, 0), QColor(Qt::red));
    EXPECT_EQ(dot(3, 0), QColor(0, 0x80, 0));
    // Column 4 is empty, and the sample lies three pixels inside the corner, so neither text nor a
    // grid line can hide the band colour. Row 1 is tinted, row 0 is white.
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
                EXPECT_EQ(col, 2);
                EXPECT_EQ(row, 1);
                fired << check;
            });
    grid->SetCell(2, 1, QStringLiteral("no"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(2, 1));
    EXPECT_TRUE(fired.isEmpty());
    EXPECT_EQ(grid->Cell(2, 1), QStringLiteral("no"));

    grid->SetCheckCol(2);
    // Taken while the cell reads "no", this is the reference picture of the empty box for the
    // comparison below.
    const QImage before = grid->viewport()->grab().toImage();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(2, 1));
    EXPECT_EQ(grid->Cell(2, 1), QStringLiteral("yes"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(3, 1));  // another column: no toggle
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(2, 1));
    EXPECT_EQ(grid->Cell(2, 1), QStringLiteral("no"));
    EXPECT_EQ(fired, (QList<bool>{true, false}));
    // Any text but "yes" reads as unticked: the picture stays the empty box.
    grid->SetCell(2, 1, QStringLiteral("maybe"));
    grid->setCurrentCell(2, 16);
    const QRect r = grid->visualRect(grid->model()->index(1, 2));
    EXPECT_EQ(grid->viewport()->grab().toImage().copy(r), before.copy(r));
    // If both pictures were alike, the comparison above would also pass for a ticked box.
    EXPECT_NE(grid->CheckImage(true).toImage(), grid->CheckImage(false).toImage());
}

TEST_F(TGridFixture, ComboWithTagOneTakesNoTypingAndExitHidesIt)
{
    grid->SetComboBoxColStr(QStringLiteral("3"));
    QComboBox* combo = grid->ComboBox();
    combo->setEditable(true);
    combo->addItems({QStringLiteral("first"), QStringLiteral("second")});
    int exits = 0;
    QObject::connect(grid, &TCheckStringGrid::ComboBoxExit, grid, [&](TCheckStringGrid*, int col, int row, QComboBox* sender) {
        EXPECT_EQ(sender, combo);
        EXPECT_EQ(col, 3);
        EXPECT_EQ(row, 2);
        ++exits;
    });
    grid->setCurrentCell(2, 3);
    // The grid leaves the combo hidden when it serves a cell, so the test shows it; otherwise the
    // final check for a hidden combo would prove nothing.
    combo->show();
    combo->setCurrentIndex(1);
    SetTag(combo, 1);
    QTest::keyClick(combo, Qt::Key_A);
    EXPECT_EQ(combo->currentText(), QStringLiteral("second"));
    // With tag 1 a single Backspace empties the whole text, not just its last letter.
    QTest::keyClick(combo, Qt::Key_Backspace);
    EXPECT_EQ(combo->currentText(), QString());
    SetTag(combo, 0);
    QTest::keyClicks(combo, QStringLiteral("ab"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("ab"));
    // Sent straight to the combo, the event does not depend on which window is active, and
    // sendEvent returns only after it is handled, so the count can be read at once.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(combo, &out);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(combo->isVisible());
}

} // namespace
