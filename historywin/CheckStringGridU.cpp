#include "historywin/CheckStringGridU.h"

#include "widgets/Widgets.h"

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
#include <utility>

namespace {

const QColor EvenRowColour(219, 228, 248);

// A cell of the grid. In the check column its check state is its text seen
// through the role: "yes" is Checked, any other text Unchecked, and setting
// the state writes "yes" or "no".
class TGridItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    QTableWidgetItem* clone() const override { return new TGridItem(*this); }

    QVariant data(int role) const override
    {
        if (role == Qt::CheckStateRole && inCheckColumn())
            return text() == QLatin1String("yes") ? Qt::Checked : Qt::Unchecked;
        return QTableWidgetItem::data(role);
    }
    void setData(int role, const QVariant& value) override
    {
        if (role == Qt::CheckStateRole && inCheckColumn()) {
            setText(value.value<Qt::CheckState>() == Qt::Checked ? QStringLiteral("yes") : QStringLiteral("no"));
            return;
        }
        QTableWidgetItem::setData(role, value);
    }

private:
    bool inCheckColumn() const
    {
        const auto* grid = qobject_cast<const TCheckStringGrid*>(tableWidget());
        return grid && grid->CheckCol() != 0 && column() == grid->CheckCol();
    }
};

} // namespace

// The painting of every data cell (the style's, the check pictures, the lamp
// dot) and the in-place editors: it edits with the editor the grid lends it
// and gives it back, hidden, when the edit ends.
class TCheckGridDelegate : public QStyledItemDelegate {
public:
    explicit TCheckGridDelegate(TCheckStringGrid* grid) : QStyledItemDelegate(grid) {}

    // The editor the next edit uses; none, and the view opens no editor.
    void Lend(QWidget* editor) { m_lent = editor; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        const auto* grid = static_cast<const TCheckStringGrid*>(parent());
        if (grid->CheckCol() != 0 && index.column() == grid->CheckCol()) {
            // A cell never set has no state: an empty box.
            painter->fillRect(r, option.palette.color(QPalette::Base));
            const bool checked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
            const QPixmap& image = grid->CheckImage(checked);
            const QSize size = image.deviceIndependentSize().toSize();
            painter->drawPixmap(r.left() + (r.width() - size.width()) / 2, r.top() + (r.height() - size.height()) / 2,
                                image);
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
        const QColor lamp = TCheckStringGrid::LampColor(index.data(Qt::DisplayRole).toString());
        if (lamp.isValid()) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(lamp);
            painter->setBrush(lamp);
            painter->drawEllipse(QRect(QPoint(r.left() + 5, r.top() + 2), QPoint(r.left() + 17, r.top() + 14)));
            painter->restore();
        }
    }

    // A check cell toggles on the grid's click anywhere in the cell, not on
    // the style's indicator; nothing else here reacts to the mouse.
    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&) override
    {
        return false;
    }

    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return std::exchange(m_lent, nullptr);
    }
    // The editors are the grid's, made once: an edit that ends only hides
    // its editor (the view has done that already).
    void destroyEditor(QWidget*, const QModelIndex&) const override {}

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        editor->setGeometry(option.rect);
    }

    // The cell's value into the editor; not a change the owner is told of.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        const QSignalBlocker block(editor);
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const int i = combo->findText(text);
            combo->setCurrentIndex(i);
            if (i < 0 && combo->isEditable()) combo->setEditText(text);
        } else if (auto* mask = qobject_cast<QLineEdit*>(editor)) {
            mask->setText(text);
        } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            spin->setValue(text.toInt());
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        QString text;
        if (auto* combo = qobject_cast<QComboBox*>(editor)) text = combo->currentText();
        else if (auto* mask = qobject_cast<QLineEdit*>(editor)) text = mask->text();
        else if (auto* spin = qobject_cast<QSpinBox*>(editor)) text = QString::number(spin->value());
        else return;
        model->setData(index, text, Qt::EditRole);
    }

private:
    mutable QWidget* m_lent = nullptr;
};

namespace {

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
    // Only the owner opens an editor, through ShowEditor().
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    // Rows banded as the grid counts them, the header being row 0: the
    // first row of data is odd, white.
    setAlternatingRowColors(true);
    QPalette bands = palette();
    bands.setColor(QPalette::Base, Qt::white);
    bands.setColor(QPalette::AlternateBase, EvenRowColour);
    setPalette(bands);
    setItemPrototype(new TGridItem);
    FDelegate = new TCheckGridDelegate(this);
    setItemDelegate(FDelegate);
    setColumnCount(2);
    setRowCount(1);
    setColumnWidth(0, 0);
    setColumnHidden(0, true);

    connect(this, &QTableWidget::cellClicked, this, [this] { StringGridClick(); });
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) { StringGridSelectCell(col, row); });

    FComboBox = new QComboBox(viewport());
    FComboBox->setObjectName(QStringLiteral("FComboBox"));
    FComboBox->setMaxVisibleItems(2);
    FMaskEdit = new QLineEdit(viewport());
    FMaskEdit->setObjectName(QStringLiteral("FMaskEdit"));
    FSpinEdit = new QSpinBox(viewport());
    FSpinEdit->setObjectName(QStringLiteral("FSpinEdit"));
    for (QWidget* editor : {static_cast<QWidget*>(FComboBox), static_cast<QWidget*>(FMaskEdit),
                            static_cast<QWidget*>(FSpinEdit)}) {
        editor->hide();
        editor->installEventFilter(this);
    }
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
        QPixmap image(QSize(side, side) * dpr);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        QPainter p(&image);
        QStyleOptionButton option;
        option.rect = QRect(0, 0, side, side);
        option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
        option.palette = palette();
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &p, this);
        p.end();
        (checked ? FCheck : FNoCheck) = image;
    }
}

void TCheckStringGrid::SetCheckCol(int col)
{
    FCheckCol = col;
    viewport()->update();  // the cells of the old and new columns change their role
}

QString TCheckStringGrid::Cell(int col, int row) const
{
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

QTableWidgetItem* TCheckStringGrid::cellItem(int col, int row)
{
    QTableWidgetItem* it = item(row, col);
    if (!it && row >= 0 && row < rowCount() && col >= 0 && col < columnCount()) {
        it = itemPrototype()->clone();
        setItem(row, col, it);
    }
    return it;
}

void TCheckStringGrid::SetCell(int col, int row, const QString& text)
{
    if (QTableWidgetItem* it = cellItem(col, row)) it->setText(text);
}

void TCheckStringGrid::FitColumn(int col, int least)
{
    setColumnWidth(col, std::max({least, sizeHintForColumn(col), horizontalHeader()->sectionSizeHint(col)}));
}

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
    if (FCheckCol == 0 || col != FCheckCol || row < 0) return;
    QTableWidgetItem* it = cellItem(col, row);
    if (!it) return;
    const bool check = it->checkState() != Qt::Checked;
    emit CheckSelect(this, col, row, check);
    it->setCheckState(check ? Qt::Checked : Qt::Unchecked);
}

void TCheckStringGrid::StringGridSelectCell(int col, int row)
{
    if (col < 0 || row < 0) return;
    if (!FComboBoxColStr.contains(QString::number(col))) return;
    FComboBoxCol = col;
    FComboBoxRow = row;
    FInOwnList = false;
    // Placed before the owner is asked, so that it sees where they will be.
    const QRect place = visualRect(model()->index(row, col));
    for (QWidget* editor : {static_cast<QWidget*>(FComboBox), static_cast<QWidget*>(FMaskEdit),
                            static_cast<QWidget*>(FSpinEdit)})
        editor->setGeometry(place);
    emit SetCompontShow(this, col, row, FComboBox, FMaskEdit, FSpinEdit);
}

void TCheckStringGrid::ShowEditor(QWidget* editor)
{
    if (editor != FComboBox && editor != FMaskEdit && editor != FSpinEdit) return;
    const QModelIndex at = model()->index(FComboBoxRow, FComboBoxCol);
    if (!at.isValid()) return;
    if (FOpenEditor) {
        commitData(FOpenEditor);
        closeEditor(FOpenEditor, QAbstractItemDelegate::NoHint);
    }
    FDelegate->Lend(editor);
    FOpenEditor = editor;  // already open when its focus event goes out
    if (!edit(at, QAbstractItemView::AllEditTriggers, nullptr) || state() != QAbstractItemView::EditingState)
        FOpenEditor = nullptr;
    FDelegate->Lend(nullptr);
}

void TCheckStringGrid::HideEditor()
{
    if (FOpenEditor) closeEditor(FOpenEditor, QAbstractItemDelegate::RevertModelCache);
}

void TCheckStringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor && editor == FOpenEditor) {
        FOpenEditor = nullptr;
        if (editor == FComboBox) emit ComboBoxExit(this, FComboBoxCol, FComboBoxRow, FComboBox);
        else if (editor == FMaskEdit) emit MaskEditExit(this, FComboBoxCol, FComboBoxRow, FMaskEdit);
        else emit SpinEditExit(this, FComboBoxCol, FComboBoxRow, FSpinEdit);
    }
    QTableWidget::closeEditor(editor, hint);
}

void TCheckStringGrid::mousePressEvent(QMouseEvent* event)
{
    QTableWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    emit GridMouseDown(this, FComboBoxCol, FComboBoxRow, event->button(), event->modifiers(), at.x(), at.y());
}

bool TCheckStringGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving an editor is the delegate's (it writes the value and closes
    // it); coming to one and the picking keys are the grid's.
    const QEvent::Type type = event->type();
    if (watched == FComboBox) {
        // The combo's own list opening takes the focus into the list, and its
        // closing gives it back: that is neither leaving the combo nor coming
        // to it.
        if (type == QEvent::FocusOut) {
            const QWidget* list = FComboBox->view()->window();
            const QWidget* to = QApplication::focusWidget();
            FInOwnList = static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason ||
                         (to && (to == list || list->isAncestorOf(to)));
        }
        if (type == QEvent::FocusIn) {
            if (!FInOwnList) emit ComboBoxEnter(this, FComboBoxCol, FComboBoxRow, FComboBox);
            FInOwnList = false;
        }
        if (type == QEvent::KeyPress && Tag(FComboBox) == 1) {
            // A list to pick from: Backspace empties it, the keys that move
            // in the list, open it or leave it work, nothing is typed.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Backspace) {
                FComboBox->setCurrentIndex(-1);
                if (FComboBox->isEditable()) FComboBox->clearEditText();
                return true;
            }
            if (!PicksFromList(key)) return true;
        }
    } else if (watched == FMaskEdit) {
        if (type == QEvent::FocusIn) emit MaskEditEnter(this, FComboBoxCol, FComboBoxRow, FMaskEdit);
    } else if (watched == FSpinEdit) {
        if (type == QEvent::FocusIn) emit SpinEditEnter(this, FComboBoxCol, FComboBoxRow, FSpinEdit);
    }
    return QTableWidget::eventFilter(watched, event);
}
