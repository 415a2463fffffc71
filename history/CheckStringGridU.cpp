/*
 * A table whose cells are painted by a delegate and edited through one shared combo box, line edit
 * and spin box laid over the current cell. Moving to a cell in an editor column stores its column
 * and row, places the editors there and emits SetCompontShow, whose receiver decides which one
 * appears. Later editor signals carry the stored column and row, and the event filter turns focus
 * changes into enter and exit signals and hides the editor that was left. A separate check column
 * holds "yes" or "no" as text, shown as a box and switched by a click.
 */
#include "CheckStringGridU.h"

#include "Widgets.h"

#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

namespace {

const QColor EvenRowColour(219, 228, 248);

// The painting of every data cell: the row colours, the text at (2, 2), the
// lamp dot and the check pictures.
class TCheckGridDelegate : public QStyledItemDelegate {
public:
    explicit TCheckGridDelegate(TCheckStringGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        const QString text = index.data(Qt::DisplayRole).toString();
        const int col = index.column();
        // Column 0 is hidden by the constructor, so a check column of 0 stands for none.
        if (m_grid->CheckCol() != 0 && col == m_grid->CheckCol()) {
            painter->fillRect(r, option.palette.color(QPalette::Base));
            // Only the exact text "yes" shows a tick; "no", an empty cell and anything else show
            // the empty box.
            const QPixmap& image = m_grid->CheckImage(text == QLatin1String("yes"));
            const QSize size = image.deviceIndependentSize().toSize();
            // Centred by the size in logical pixels, so a 26 pixel picture at a ratio of 2 counts
            // as 13. In a cell 40 wide and 20 high it starts 13 from the left and 3 from the top.
            painter->drawPixmap(r.left() + (r.width() - size.width()) / 2, r.top() + (r.height() - size.height()) / 2,
                                image);
            // Leaving here means a check cell shows neither its text nor the selection colour.
            return;
        }
        if (option.state & QStyle::State_Selected) {
            // The selected cell is left to the standard painting, which brings the highlight and
            // its text colour.
            QStyledItemDelegate::paint(painter, option, index);
        } else {
            // Rows counted as the grid counts them, the header being row 0.
            const bool odd = (index.row() + 1) % 2 == 1;
            // Model row 0 counts as 1 and is white, model row 1 counts as 2 and gets the tint, and
            // so on in turn.
            painter->fillRect(r, odd ? QColor(Qt::white) : EvenRowColour);
            painter->setPen(option.palette.color(QPalette::WindowText));
            painter->setFont(option.font);
            painter->drawText(r.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        }
        // Drawn after either kind of background, so the lamp also stays visible on a selected
        // cell.
        const QColor lamp = TCheckStringGrid::LampColor(text);
        if (lamp.isValid()) {
            // The painter goes on to other cells, so the smoothing, pen and brush set for the lamp
            // are undone.
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(lamp);
            painter->setBrush(lamp);
            // A rectangle made from two points includes both, so 5 to 17 and 2 to 14 give a dot 13
            // by 13, which fits a row of 20.
            painter->drawEllipse(QRect(QPoint(r.left() + 5, r.top() + 2), QPoint(r.left() + 17, r.top() + 14)));
            painter->restore();
        }
    }

private:
    TCheckStringGrid* m_grid;
};

// The keys of a combo that only picks: moving in its list, opening and
// closing it, and leaving the combo.
bool PicksFromList(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_F4:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

} // namespace

TCheckStringGrid::TCheckStringGrid(QWidget* owner) : QTableWidget(owner)
{
    setFrameShape(QFrame::NoFrame);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setMinimumSectionSize(20);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    setShowGrid(true);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // The table's own item editing is off, since the three editors below take its place.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setItemDelegate(new TCheckGridDelegate(this));
    setColumnCount(2);
    setRowCount(1);
    setColumnWidth(0, 0);
    setColumnHidden(0, true);

    connect(this, &QTableWidget::cellClicked, this, [this] { StringGridClick(); });
    // Qt passes the row first, while this class's methods and signals take the column first; the
    // lambda swaps them.
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) { StringGridSelectCell(col, row); });

    // The editors are children of the owner and not of the table, so their places must be
    // converted to the owner's coordinates.
    FComboBox = new QComboBox(owner);
    FComboBox->setObjectName(QStringLiteral("FComboBox"));
    FComboBox->setMaxVisibleItems(2);
    FMaskEdit = new QLineEdit(owner);
    FMaskEdit->setObjectName(QStringLiteral("FMaskEdit"));
    FSpinEdit = new QSpinBox(owner);
    FSpinEdit->setObjectName(QStringLiteral("FSpinEdit"));
    for (QWidget* editor : {static_cast<QWidget*>(FComboBox), static_cast<QWidget*>(FMaskEdit),
                            static_cast<QWidget*>(FSpinEdit)}) {
        editor->hide();
        editor->installEventFilter(this);
    }
    // The index also changes when code sets it, so a receiver that fills the combo while handling
    // SetCompontShow can cause this signal too. The column and row are read when the signal is
    // sent and by then name the new cell.
    connect(FComboBox, &QComboBox::currentIndexChanged, this,
            [this] { emit ComboBoxChange(this, FComboBoxCol, FComboBoxRow, FComboBox); });
    connect(FSpinEdit, &QSpinBox::valueChanged, this,
            [this] { emit SpinEditChange(this, FComboBoxCol, FComboBoxRow, FSpinEdit); });
    buildCheckImages();
}

void TCheckStringGrid::buildCheckImages()
{
    // Any two pictures of an empty and a ticked box do: the style's own.
    const int side = 13;
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    for (bool checked : {false, true}) {
        // The pixmap has real pixels for the screen's ratio: at 2 it is 26 by 26, and still draws
        // as 13 by 13.
        QPixmap image(QSize(side, side) * dpr);
        image.setDevicePixelRatio(dpr);
        // A new pixmap has undefined contents, and the style may not paint the whole square.
        image.fill(Qt::transparent);
        QPainter p(&image);
        QStyleOptionButton option;
        option.rect = QRect(0, 0, side, side);
        option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
        option.palette = palette();
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &p, this);
        // Painting has to end before the pixmap is copied into its member.
        p.end();
        (checked ? FCheck : FNoCheck) = image;
    }
}

// A cell that was never written has no item and reads as an empty string, the same as one holding
// empty text.
QString TCheckStringGrid::Cell(int col, int row) const
{
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void TCheckStringGrid::SetCell(int col, int row, const QString& text)
{
    // An existing item is kept and only its text changes, so its other data stays. A new item
    // belongs to the table.
    if (QTableWidgetItem* it = item(row, col)) it->setText(text);
    else setItem(row, col, new QTableWidgetItem(text));
}

void TCheckStringGrid::FitColumn(int col, int least)
{
    // The widest of the three wins: with a least width of 60, contents of 85 and a header of 70
    // the column becomes 85.
    setColumnWidth(col, std::max({least, sizeHintForColumn(col), horizontalHeader()->sectionSizeHint(col)}));
}

// The match includes the three leading spaces, which leave room for the dot in front of the word;
// "Alert" without them has no lamp. An invalid colour tells the delegate to draw none.
QColor TCheckStringGrid::LampColor(const QString& text)
{
    if (text == QLatin1String("   Alert")) return QColor(Qt::red);
    if (text == QLatin1String("   Normal")) return QColor(0x00, 0x80, 0x00);
    return QColor();
}

void TCheckStringGrid::StringGridClick()
{
    const int col = currentColumn();
    const int row = currentRow();
    if (FCheckCol != 0 && col == FCheckCol && row >= 0) {
        if (Cell(col, row) != QLatin1String("yes")) {
            // The signal goes out before the text changes: a receiver that reads the cell still
            // finds the old state, and the flag carries the new one. Whatever it writes into this
            // cell is overwritten by the next line.
            emit CheckSelect(this, col, row, true);
            SetCell(col, row, QStringLiteral("yes"));
        } else {
            emit CheckSelect(this, col, row, false);
            SetCell(col, row, QStringLiteral("no"));
        }
    }
    viewport()->update();
}

void TCheckStringGrid::StringGridSelectCell(int col, int row)
{
    // Qt reports -1 when there is no current cell any more, as after the table is emptied.
    if (col < 0 || row < 0) return;
    if (!FComboBoxColStr.contains(QString::number(col))) return;
    FComboBoxCol = col;
    FComboBoxRow = row;
    // A mark left from the last cell would make the combo's next gain of focus pass without
    // ComboBoxEnter.
    FInOwnList = false;
    QWidget* owner = parentWidget();
    QRect r = visualRect(model()->index(row, col));
    // The cell's rectangle is relative to the viewport. With the viewport at (10, 32) in the
    // owner, a cell at (80, 40) moves to (90, 72), and the editor goes one pixel further in, to
    // (91, 73).
    r.translate(viewport()->mapTo(owner ? owner : this, QPoint(0, 0)));
    const QRect place(r.left() + 1, r.top() + 1, r.width() + 1, r.height() + 1);
    for (QWidget* editor : {static_cast<QWidget*>(FComboBox), static_cast<QWidget*>(FMaskEdit),
                            static_cast<QWidget*>(FSpinEdit)})
        editor->setGeometry(place);
    // Sent last, when the stored cell and the editors' places are already right, so the receiver
    // only has to fill and show the one it wants.
    emit SetCompontShow(this, col, row, FComboBox, FMaskEdit, FSpinEdit);
}

void TCheckStringGrid::mousePressEvent(QMouseEvent* event)
{
    // The base class goes first because it moves the current cell, which can update the stored
    // column and row that the signal below carries.
    QTableWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    emit GridMouseDown(this, FComboBoxCol, FComboBoxRow, event->button(), event->modifiers(), at.x(), at.y());
}

bool TCheckStringGrid::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == FComboBox) {
        // The combo's own list opening takes the focus into the list, and its
        // closing gives it back: that is neither leaving the combo nor coming
        // to it.
        if (type == QEvent::FocusOut) {
            const QWidget* list = FComboBox->view()->window();
            const QWidget* to = QApplication::focusWidget();
            // Either sign is enough: the reason given with the event, or the focus already being
            // inside the list's window.
            FInOwnList = static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason ||
                         (to && (to == list || list->isAncestorOf(to)));
            if (!FInOwnList) {
                // The exit signal comes before the hiding, so a receiver can still take the value
                // from a visible combo; the other two editors keep the same order.
                emit ComboBoxExit(this, FComboBoxCol, FComboBoxRow, FComboBox);
                FComboBox->hide();
            }
        }
        if (type == QEvent::FocusIn) {
            if (!FInOwnList) emit ComboBoxEnter(this, FComboBoxCol, FComboBoxRow, FComboBox);
            // Cleared after each return of the focus, so that the next real arrival is reported
            // again.
            FInOwnList = false;
        }
        if (type == QEvent::KeyPress && Tag(FComboBox) == 1) {
            // A list to pick from: Backspace empties it, the keys that move
            // in the list, open it or leave it work, nothing is typed.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Backspace) {
                FComboBox->setCurrentIndex(-1);
                // An editable combo can hold typed text that belongs to no list entry, so its text
                // is cleared as well.
                if (FComboBox->isEditable()) FComboBox->clearEditText();
                return true;
            }
            // Returning true swallows the key before the combo sees it; the listed keys fall
            // through to normal handling.
            if (!PicksFromList(key)) return true;
        }
    } else if (watched == FMaskEdit) {
        if (type == QEvent::FocusIn) emit MaskEditEnter(this, FComboBoxCol, FComboBoxRow, FMaskEdit);
        if (type == QEvent::FocusOut) {
            emit MaskEditExit(this, FComboBoxCol, FComboBoxRow, FMaskEdit);
            FMaskEdit->hide();
        }
    } else if (watched == FSpinEdit) {
        if (type == QEvent::FocusIn) emit SpinEditEnter(this, FComboBoxCol, FComboBoxRow, FSpinEdit);
        if (type == QEvent::FocusOut) {
            emit SpinEditExit(this, FComboBoxCol, FComboBoxRow, FSpinEdit);
            FSpinEdit->hide();
        }
    }
    // Everything not swallowed above still goes to the table's own filter, focus events included.
    return QTableWidget::eventFilter(watched, event);
}
