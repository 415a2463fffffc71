// A string grid with a column of check cells ("yes" / "no" drawn as check
// boxes), in-place editors opened over a cell of the editor columns, and lamp
// dots before the alarm-state texts. Everything it does is told to its owner
// through signals, with the column and row of the cell served.
//
// Column numbers are the grid's own (column 0 is the invisible first
// column); the fixed first row is the horizontal header, so row 0 is the
// first row of data.
//
// The cells of the check column show their text as Qt::CheckStateRole
// (Checked for "yes"), so painting and accessibility read the state from the
// item. The three editors belong to the grid and are lent to its item
// delegate: the owner fills the one it wants and opens it with ShowEditor();
// leaving it (Return, a click elsewhere) writes its value into the cell,
// Escape leaves the cell as it was.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QSpinBox>
#include <QTableWidget>

class TCheckGridDelegate;

class TCheckStringGrid : public QTableWidget {
    Q_OBJECT
public:
    // `owner` is the parent of the grid.
    explicit TCheckStringGrid(QWidget* owner);

    // The columns that get the editors, as their numbers written one after
    // another: the test is textual, so "15" serves columns 1, 5 and 15.
    QString ComboBoxColStr() const { return FComboBoxColStr; }
    void SetComboBoxColStr(const QString& cols) { FComboBoxColStr = cols; }
    // The check column; 0 = none.
    int CheckCol() const { return FCheckCol; }
    void SetCheckCol(int col);

    int ComboBoxCol() const { return FComboBoxCol; }
    int ComboBoxRow() const { return FComboBoxRow; }
    QComboBox* ComboBox() const { return FComboBox; }
    QLineEdit* MaskEdit() const { return FMaskEdit; }
    QSpinBox* SpinEdit() const { return FSpinEdit; }

    // Opens `editor` (one of the three) over the cell served last, showing
    // the cell's value, and gives it the focus.
    void ShowEditor(QWidget* editor);
    // Closes an open editor without writing its value.
    void HideEditor();

    // The cell's text ("" for a cell never set), and setting it.
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);

    // Widens column `col` to show its header and texts whole, never below `least`.
    void FitColumn(int col, int least);

    // The lamp colour of a cell text: red for "   Alert", green for
    // "   Normal" (three blanks, then the word), none otherwise.
    static QColor LampColor(const QString& text);
    // The two check pictures.
    const QPixmap& CheckImage(bool checked) const { return checked ? FCheck : FNoCheck; }

    // The handlers, callable as the grid's events call them.
    void StringGridClick();
    void StringGridSelectCell(int col, int row);

signals:
    void CheckSelect(TCheckStringGrid* grid, int col, int row, bool check);
    void SetCompontShow(TCheckStringGrid* grid, int col, int row, QComboBox* comboBox, QLineEdit* maskEdit,
                        QSpinBox* spinEdit);
    void ComboBoxEnter(TCheckStringGrid* grid, int col, int row, QComboBox* sender);
    void ComboBoxExit(TCheckStringGrid* grid, int col, int row, QComboBox* sender);
    void ComboBoxChange(TCheckStringGrid* grid, int col, int row, QComboBox* sender);
    void MaskEditEnter(TCheckStringGrid* grid, int col, int row, QLineEdit* sender);
    void MaskEditExit(TCheckStringGrid* grid, int col, int row, QLineEdit* sender);
    void SpinEditEnter(TCheckStringGrid* grid, int col, int row, QSpinBox* sender);
    void SpinEditExit(TCheckStringGrid* grid, int col, int row, QSpinBox* sender);
    void SpinEditChange(TCheckStringGrid* grid, int col, int row, QSpinBox* sender);
    void GridMouseDown(TCheckStringGrid* grid, int col, int row, Qt::MouseButton button,
                       Qt::KeyboardModifiers shift, int x, int y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Every way an editor closes passes here: its exit event goes out first.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void buildCheckImages();
    QTableWidgetItem* cellItem(int col, int row);

    QPixmap FCheck;
    QPixmap FNoCheck;
    TCheckGridDelegate* FDelegate = nullptr;
    QComboBox* FComboBox = nullptr;
    QLineEdit* FMaskEdit = nullptr;
    QSpinBox* FSpinEdit = nullptr;
    QWidget* FOpenEditor = nullptr;  // the editor the delegate has open, if any
    QString FComboBoxColStr;
    int FComboBoxCol = 0;
    int FComboBoxRow = 0;
    int FCheckCol = 0;
    bool FInOwnList = false;  // the focus went to the combo's list
};
