/*
 * Shows the monitored objects contained in one data unit as rows of a table. ShowFor fills the
 * input box and opens the window; the button and the two Sort actions then call ShowCommPackage,
 * which parses whatever the box holds at that moment and rebuilds the grid in the requested order.
 * A double click reads the parameter code back out of the grid's own text to look up its
 * explanation. No parsed list is kept between calls: the input box and the grid cells are the
 * state.
 */
#include "tools/MapDataResolveF.h"
#include "widgets/DialogService.h"
#include "tools/ToolWindow.h"
#include "protocol/PublicU.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int GridColumns = 6;
// One width per column, in the order of Header. Column 0 is hidden as well, so the visible cells
// have the indexes 1 to 5.
const int ColumnWidths[GridColumns] = {0, 200, 52, 55, 160, 150};
// The texts are only marked for translation here. The context string has to equal the class name,
// because tr() in the member functions looks them up under it.
const char* const Header[GridColumns] = {"",
                                         QT_TRANSLATE_NOOP("TfrmMapDataResolve", "        Monitor Object"),
                                         QT_TRANSLATE_NOOP("TfrmMapDataResolve", "Length"),
                                         QT_TRANSLATE_NOOP("TfrmMapDataResolve", " Code"),
                                         QT_TRANSLATE_NOOP("TfrmMapDataResolve", "    Parameter Name"),
                                         QT_TRANSLATE_NOOP("TfrmMapDataResolve", "      Content")};
}  // namespace

TfrmMapDataResolve::TfrmMapDataResolve(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMapDataResolve"));
    setWindowTitle(tr("Analysis DataBody"));
    auto* layout = new QVBoxLayout(this);
    mmoMapPack = new QPlainTextEdit(this);
    mmoMapPack->setObjectName(QStringLiteral("mmoMapPack"));
    mmoMapPack->setAccessibleName(tr("Data unit"));
    mmoMapPack->setMaximumHeight(90);
    layout->addWidget(mmoMapPack);
    TeThemeButton1 = new QPushButton(tr("Analysis"), this);
    TeThemeButton1->setObjectName(QStringLiteral("TeThemeButton1"));
    // Buttons inside a QDialog are auto-default, so without this Enter could trigger the analysis
    // while the focus is on another widget.
    TeThemeButton1->setAutoDefault(false);
    layout->addWidget(TeThemeButton1, 0, Qt::AlignRight);
    StringGrid = new QTableWidget(2, GridColumns, this);
    StringGrid->setObjectName(QStringLiteral("StringGrid"));
    StringGrid->setAccessibleName(tr("Monitor objects"));
    StringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid->verticalHeader()->hide();
    // Row 0 holds the header texts, so rows count as the listing counts them;
    // the view's own header shows them, where columns are sized.
    QStringList labels;
    for (const char* h : Header) labels << tr(h);
    StringGrid->setHorizontalHeaderLabels(labels);
    StringGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (int c = 0; c < GridColumns; ++c) StringGrid->setColumnWidth(c, ColumnWidths[c]);
    StringGrid->setColumnHidden(0, true);
    layout->addWidget(StringGrid);
    resize(660, 460);

    PopupMenu1 = new QMenu(StringGrid);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu* sort = PopupMenu1->addMenu(tr("Sort"));
    miDefault = sort->addAction(tr("Default"));
    miDefault->setObjectName(QStringLiteral("miDefault"));
    miParameterCode = sort->addAction(tr("Parameter Code"));
    miParameterCode->setObjectName(QStringLiteral("miParameterCode"));
    StringGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal of a scroll area gives the position in viewport coordinates, hence the mapping
    // through viewport() and not through the grid itself.
    connect(StringGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(StringGrid->viewport()->mapToGlobal(at)); });

    connect(TeThemeButton1, &QPushButton::clicked, this, [this] { ShowCommPackage(TObjectOrder::Arrival); });
    connect(miDefault, &QAction::triggered, this, [this] { ShowCommPackage(TObjectOrder::Arrival); });
    connect(miParameterCode, &QAction::triggered, this, [this] { ShowCommPackage(TObjectOrder::ParameterCode); });
    connect(StringGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { StringGridDblClick(row); });
}

// The row count includes the hidden header row 0, so 2 stands for an empty table: that row and one
// blank line.
void TfrmMapDataResolve::clearGrid(int rows)
{
    StringGrid->clearContents();
    StringGrid->setRowCount(rows);
    for (int c = 0; c < GridColumns; ++c) {
        auto* item = new QTableWidgetItem(tr(Header[c]));
        item->setFlags(Qt::ItemIsEnabled);
        StringGrid->setItem(0, c, item);
    }
    StringGrid->setRowHidden(0, true);
}

void TfrmMapDataResolve::ShowFor(const QString& dataUnit)
{
    setWindowTitle(tr("Analysis DataBody"));
    TeThemeButton1->setText(tr("Analysis"));
    // The grid stays blank until Analysis or a Sort action is used; objects of the previous data
    // unit must not stand under the new text.
    clearGrid(2);
    mmoMapPack->setPlainText(dataUnit);
    ShowCentredModal(this);
}

void TfrmMapDataResolve::ShowCommPackage(TObjectOrder order)
{
    // The box is read afresh each time, so text edited by hand counts, and sorting parses again
    // instead of moving rows.
    const TCommPackList items = OrderObjects(
        ResolveCommPack(Public().Dict, mmoMapPack->toPlainText().trimmed(), Public().Booster.OperateEquipmentType),
        order);
    // Two extra rows: the hidden header and the count line. Three objects need 5 rows, with the
    // objects in 1 to 3 and the count in 4; an empty list puts a count of 0 in row 1.
    clearGrid(int(items.size()) + 2);
    const auto set = [this](int row, int column, const QString& text) {
        StringGrid->setItem(row, column, new QTableWidgetItem(text));
    };
    int row = 1;
    for (const TCommPackInfo& p : items) {
        set(row, 1, p.Value);
        set(row, 2, p.Len);
        set(row, 3, QStringLiteral("0x") + p.ParamCode);
        set(row, 4, p.Name);
        set(row, 5, p.DestContent.trimmed());
        ++row;
    }
    set(row, 1, tr("Count:") + QString::number(items.size()));
}

void TfrmMapDataResolve::StringGridDblClick(int row)
{
    // The count line and a blank grid have no item in column 3, so item() returns null there and
    // the code stays empty.
    const QTableWidgetItem* cell = row > 0 ? StringGrid->item(row, 3) : nullptr;
    // Skips the "0x" that ShowCommPackage put in front: "0x0562" gives "0562".
    const QString code = cell ? cell->text().mid(2, 4) : QString();
    const QString text = ExplainParameter(code);
    if (!text.isEmpty()) Dialogs().Information(QString(), text);
}

void TfrmMapDataResolve::keyPressEvent(QKeyEvent* e)
{
    if (!CloseOnEsc(this, e)) QDialog::keyPressEvent(e);
}

void TfrmMapDataResolve::closeEvent(QCloseEvent* e)
{
    mmoMapPack->clear();
    QDialog::closeEvent(e);
}
