/*
 * Lists a file's settings beside a booster's, one table row per code, and hands the user's choice
 * of rows back to the caller. The constructor compares the two sides once, on its own copies, and
 * fills the table, the summary and the count from that. Later calls read codes and ticks back out
 * of the table items, so the table itself holds the state of the choice. The window sends nothing:
 * the apply button only raises a signal, the caller fetches the ticked rows, and after the set it
 * hands in the newly reported values for the last column.
 */
#include "mainwindow/SettingsTableF.h"
#include "widgets/BoundBooster.h"
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {
const QColor kDiffers(255, 244, 200);  // a row whose two values differ
const QColor kTaken(214, 240, 214);    // the booster now reports the file's value
const QColor kNotTaken(250, 214, 214); // it reports another one
const QColor kFlagged(170, 0, 0);      // a value shown that its bytes do not say

// A side that lacks the code is passed as null and gives an empty cell.
QString Shown(const TSettingsRow* r) { return r ? r->Text : QString(); }
}  // namespace

TfrmSettingsTable::TfrmSettingsTable(const TSettingsFile& booster, const TSettingsFile& file,
                                     const QString& fileName, bool apply, QWidget* parent)
    : QDialog(parent), m_booster(booster), m_file(file), m_apply(apply)
{
    setObjectName(QStringLiteral("frmSettingsTable"));
    // Closing deletes the window, so whoever keeps a pointer to it needs one that turns null, such
    // as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    layout->addWidget(lblSummary);
    tblSettings = new QTableWidget(this);
    tblSettings->setObjectName(QStringLiteral("tblSettings"));
    tblSettings->setColumnCount(colCount);
    tblSettings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblSettings->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblSettings->verticalHeader()->hide();
    tblSettings->verticalHeader()->setDefaultSectionSize(tblSettings->fontMetrics().height() + 8);
    layout->addWidget(tblSettings, 1);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(lblStatus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnApplyTicked = new QPushButton(this);
    btnApplyTicked->setObjectName(QStringLiteral("btnApplyTicked"));
    // The button is built in both uses and only hidden when comparing, so the caption code can set
    // its text without a test.
    btnApplyTicked->setVisible(apply);
    buttons->addWidget(btnApplyTicked);
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnApplyTicked, &QPushButton::clicked, this, &TfrmSettingsTable::ApplyRequested);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);

    const QList<TSettingsDiffRow> rows = DiffSettings(m_booster, m_file);
    int flagged = 0;
    tblSettings->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const TSettingsDiffRow& d = rows[i];
        // Only what the file holds and the page can set can be sent; a
        // measured value that differs is no difference of settings.
        const bool settable = d.Right && d.Right->Settable && d.Left && d.Left->Settable;
        // Counted, coloured and ticked on this alone. With three rows, one settable and different,
        // one measured and different, one missing in the file, m_differing ends at 1 and the
        // summary says 1 of 3.
        const bool differs = d.Differs && settable;
        m_differing += differs ? 1 : 0;
        m_flagged << d.Flagged;
        flagged += d.Flagged ? 1 : 0;
        auto* tick = new QTableWidgetItem;
        const bool sendable = apply && settable;
        // The checkable flag marks a row that can be sent. CellText, Ticked and SetTicked test the
        // flag before they look at the check state.
        tick->setFlags(sendable ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsEnabled);
        // Qt draws a box for an item as soon as it has a check state, so the other rows get none.
        if (sendable) tick->setCheckState(differs ? Qt::Checked : Qt::Unchecked);
        tblSettings->setItem(i, colApply, tick);
        // One entry for each column from colCode on, in the order of TColumn: colCode reads
        // cells[0] and colNow reads cells[4], which is empty for now. A new column needs its entry
        // here, or the index runs past the list.
        const QStringList cells{d.Code, d.Name, Shown(d.Left), Shown(d.Right), QString()};
        for (int c = colCode; c < colCount; ++c) {
            auto* item = new QTableWidgetItem(cells[c - colCode]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (differs) item->setBackground(kDiffers);
            tblSettings->setItem(i, c, item);
        }
        if (!d.Left) tblSettings->item(i, colBooster)->setToolTip(tr("Not on this page"));
        if (!d.Right) tblSettings->item(i, colFile)->setToolTip(tr("Not in the file"));
        if (d.Flagged) {
            // The mark is in the text too, so it reads without colour.
            QTableWidgetItem* code = tblSettings->item(i, colCode);
            // CodeAt cuts the text to four characters, so for a code of that length the mark is
            // gone again in lookups: "ABCD !" gives "ABCD".
            code->setText(code->text() + QStringLiteral(" !"));
            for (const TSettingsRow* side : {d.Left, d.Right})
                if (side && !SettingsTextMatchesBytes(*side)) {
                    // Only the side whose text and bytes disagree is coloured; if both do, both
                    // cells are.
                    QTableWidgetItem* cell = tblSettings->item(i, side == d.Left ? colBooster : colFile);
                    cell->setForeground(kFlagged);
                    cell->setToolTip(tr("The value shown and the value bytes %1 disagree; Apply sends the value shown.")
                                         .arg(side->ValueHex));
                }
        }
    }
    tblSettings->setColumnHidden(colApply, !apply);
    // The items of this column exist from the start, so ShowNowReported only fills and uncovers
    // them.
    tblSettings->setColumnHidden(colNow, true);
    // Has to come before the columns are sized, because the header texts count towards the widths.
    SettingsTableWindowTextDisplay();
    // One fill for every value: a name holding "%6" stays as it is.
    QString summary = tr("%1: settings of %2 (%3, ID code %4), saved %5 UTC. %6 of %7 rows differ from this booster.")
                          .arg(fileName, m_file.BoosterName, m_file.Model, m_file.IdCode,
                               m_file.Saved.toString(QStringLiteral("yyyy-MM-dd HH:mm")), QString::number(m_differing),
                               QString::number(rows.size()));
    if (flagged > 0)
        summary += tr(" In %1 rows (marked \"!\") the value shown and the value bytes disagree: the file "
                      "was edited; Apply sends the value shown.")
                       .arg(flagged);
    lblSummary->setText(summary);
    tblSettings->resizeColumnsToContents();
    // The last visible column stretches: File for now, Now Reported once that is uncovered.
    tblSettings->horizontalHeader()->setStretchLastSection(true);
    resize(900, 560);  // within a 1366 x 768 screen with its task bar
}

// Sets the fixed texts and needs the widgets to exist. The header labels must stay in the order of
// TColumn.
void TfrmSettingsTable::SettingsTableWindowTextDisplay()
{
    setWindowTitle(m_apply ? tr("Apply Settings File") : tr("Compare With File"));
    tblSettings->setHorizontalHeaderLabels({tr("Apply"), tr("Code"), tr("Name"),
                                            tr("This Booster"), tr("File"),
                                            tr("Now Reported")});
    tblSettings->setAccessibleName(tr("Settings"));
    lblSummary->setAccessibleName(tr("Summary"));
    lblStatus->setAccessibleName(tr("Status"));
    btnApplyTicked->setText(tr("Apply Ticked Values"));
    btnClose->setText(tr("Close"));
}

int TfrmSettingsTable::RowCount() const { return tblSettings->rowCount(); }

// The row must exist, since the item is used without a test.
QString TfrmSettingsTable::CodeAt(int row) const { return tblSettings->item(row, colCode)->text().left(4); }

// A row out of range gives false here, unlike in CodeAt.
bool TfrmSettingsTable::Flagged(int row) const { return m_flagged.value(row); }

QString TfrmSettingsTable::BoosterChangedText() const
{
    return TBoundBooster::ChangedText(m_booster.BoosterName, m_booster.IdCode);
}

// Goes one way: nothing in this class resets the flag, so selecting the same booster again does
// not revive the window. Later calls return early and leave a newer status text alone.
void TfrmSettingsTable::SetBoosterLeft()
{
    if (m_boosterLeft) return;
    m_boosterLeft = true;
    SetStatus(BoosterChangedText());
}

QString TfrmSettingsTable::CellText(int row, TColumn column) const
{
    // The tick column has no text of its own; a row without a box gives an empty string, which
    // tells it from an unticked one.
    if (column == colApply) {
        const QTableWidgetItem* tick = tblSettings->item(row, colApply);
        if (!(tick->flags() & Qt::ItemIsUserCheckable)) return QString();
        return tick->checkState() == Qt::Checked ? QStringLiteral("ticked") : QStringLiteral("unticked");
    }
    return tblSettings->item(row, column)->text();
}

QList<TSettingsRow> TfrmSettingsTable::Ticked() const
{
    QList<TSettingsRow> out;
    for (int i = 0; i < tblSettings->rowCount(); ++i) {
        const QTableWidgetItem* tick = tblSettings->item(i, colApply);
        if (!(tick->flags() & Qt::ItemIsUserCheckable) || tick->checkState() != Qt::Checked) continue;
        // Looked up in the file's rows, so the caller gets the file's value and line number, not
        // the booster's.
        if (const TSettingsRow* r = FindSettingsRow(m_file, CodeAt(i))) out << *r;
    }
    return out;
}

// Rows without a box are passed over; a check state would give them one.
void TfrmSettingsTable::SetTicked(const QString& code, bool ticked)
{
    for (int i = 0; i < tblSettings->rowCount(); ++i)
        if (CodeAt(i) == code && (tblSettings->item(i, colApply)->flags() & Qt::ItemIsUserCheckable))
            tblSettings->item(i, colApply)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// A sent row turns green if the booster now reports the file's value and red if it reports
// another. If the file says 30, a report of 30 is green and 25 is red. A row that was not sent, or
// has no value on one side, loses the colour the constructor gave differing rows, so yellow is not
// taken for a result.
void TfrmSettingsTable::ShowNowReported(const TSettingsFile& now, const QSet<QString>& sent)
{
    tblSettings->setColumnHidden(colNow, false);
    for (int i = 0; i < tblSettings->rowCount(); ++i) {
        const TSettingsRow* n = FindSettingsRow(now, CodeAt(i));
        const TSettingsRow* f = FindSettingsRow(m_file, CodeAt(i));
        QTableWidgetItem* item = tblSettings->item(i, colNow);
        item->setText(Shown(n));
        // Only a row that was sent can have been taken or not.
        if (n && f && sent.contains(CodeAt(i)))
            item->setBackground(SameSettingValue(*n, *f) ? kTaken : kNotTaken);
        else
            item->setBackground(QBrush());
    }
}

void TfrmSettingsTable::SetStatus(const QString& text) { lblStatus->setText(text); }

QString TfrmSettingsTable::Status() const { return lblStatus->text(); }
