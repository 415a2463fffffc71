// The history window: its construction, the file it reads, the alarm tab
// and the export; the query tab is in HistoryQueryTab.cpp.
#include "historywin/HistoryF.h"

#include "historywin/CheckStringGridU.h"
#include "historywin/HistoryTabParts.h"
#include "widgets/DialogService.h"
#include "history/HistorySchema.h"
#include "widgets/Widgets.h"
#include "historywin/XlsxExport.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

namespace {

// Builds a dialog of two tabs and runs the alarm tab from filter to search, grid and export. The
// constructor makes the tabs' controls first, then the grids that go into their panels, then sets
// the texts, and that order matters because each step uses widgets of the one before. A search
// goes through withHistory, which opens the file read-only for one callback and returns an error
// text, empty on success. The filters, the grid and the status line are kept in step: a changed
// filter clears the results, and a search clears them before it checks anything.
const int AlertWidths[] = {0, 120, 150, 65, 125};

} // namespace

namespace HistoryTab {

QCheckBox* Check(const char* name)
{
    auto* c = new QCheckBox;
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QPushButton* Button(const char* name)
{
    auto* b = new QPushButton;
    b->setObjectName(QString::fromLatin1(name));
    // A QDialog makes its push buttons auto-default, so Return in a filter field could press one
    // of them. Turning this off leaves searching and exporting to a deliberate click.
    b->setAutoDefault(false);
    return b;
}

// Call it once the cells are filled, since the fit is measured from their texts. `widths` needs an
// entry for each grid column, though entry 0 is not read because column 0 is the hidden one. Each
// entry is a floor: with 65 for column 3, a text needing 90 gives 90 and one needing 40 leaves 65.
void FitColumns(TCheckStringGrid* grid, const int* widths)
{
    for (int c = 1; c < grid->columnCount(); ++c) grid->FitColumn(c, widths[c]);
}

// Hands the label back through `panel`, so the caller can change its text later. The status bar
// becomes the label's parent and deletes it; the stretch of 1 gives the label the free width.
QStatusBar* StatusBar(const char* name, const char* panelName, const QString& accessibleName, QLabel*& panel)
{
    auto* status = new QStatusBar;
    status->setObjectName(QString::fromLatin1(name));
    status->setSizeGripEnabled(false);
    panel = new QLabel;
    panel->setObjectName(QString::fromLatin1(panelName));
    panel->setAccessibleName(accessibleName);
    status->addWidget(panel, 1);
    return status;
}

// Search bounds travel as text in History::TimeFormat, the format rangeInOrder also shows to the
// user.
QString Stamp(const QDateTime& at) { return at.toString(QString::fromLatin1(History::TimeFormat)); }

} // namespace HistoryTab

using namespace HistoryTab;

TfrmHistory::TfrmHistory(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHistory"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    pcHistory = new QTabWidget;
    pcHistory->setObjectName(QStringLiteral("pcHistory"));
    // The titles stay empty here and are set by index in HistoryWindowTextDisplay, so the alarm
    // tab must remain 0 and the query tab 1.
    pcHistory->addTab(buildAlertTab(), QString());
    pcHistory->addTab(buildQueryTab(), QString());
    root->addWidget(pcHistory);
    CreateAlertGrid();
    for (int g = 0; g < GroupCount; ++g) {
        QueryGrid[g] = CreateQueryGrid(pnGroup[g]);
        // The cast is unchecked: each group panel must already carry a QVBoxLayout when
        // buildQueryTab returns.
        static_cast<QVBoxLayout*>(pnGroup[g]->layout())->addWidget(QueryGrid[g], 1);
    }
    HistoryWindowTextDisplay();
    GroupButtonClick(0);
    pcHistory->setCurrentIndex(0);
    resize(1040, 660);
}

TfrmHistory::~TfrmHistory()
{
    // A search still running reads into a job it shares; it ends at its next
    // row once told, and is waited for so no thread outlives the window.
    dropQuery();
    // The threads are children of the window, and QObject's destructor would delete them. Deleting
    // a QThread that is still running aborts the program, so the wait has to come first.
    for (QThread* t : findChildren<QThread*>(QString(), Qt::FindDirectChildrenOnly)) t->wait();
}

QWidget* TfrmHistory::buildAlertTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsAlert"));
    chkReportAlertState = Check("chkReportAlertState");
    chkReportNormalState = Check("chkReportNormalState");
    btnAlertSearch = Button("btnAlertSearch");
    btnAlertExcel = Button("btnAlertExcel");

    m_alertFilter = new THistoryFilterBar(QStringLiteral("Alert"));
    // The slot clears AlertGrid, which is made only later in CreateAlertGrid. Nothing may change
    // the filter or the state boxes before then.
    connect(m_alertFilter, &THistoryFilterBar::changed, this, &TfrmHistory::cboAlertSiteChange);
    QGridLayout* bar = m_alertFilter->Grid();
    auto* states = new QHBoxLayout;
    states->addWidget(chkReportAlertState);
    states->addWidget(chkReportNormalState);
    bar->addLayout(states, 0, 6);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAlertSearch);
    buttons->addWidget(btnAlertExcel);
    bar->addLayout(buttons, 1, 6);
    // Column 7 takes the spare width, so the controls keep together at the left when the window
    // grows.
    bar->setColumnStretch(7, 1);

    pnAlert = new QFrame;
    pnAlert->setObjectName(QStringLiteral("pnAlert"));
    new QVBoxLayout(pnAlert);
    pnAlert->layout()->setContentsMargins(0, 0, 0, 0);
    QStatusBar* status = StatusBar("StatusBar1", "lblAlertStatus", tr("Alarm search result"), m_alertStatus);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(m_alertFilter);
    layout->addWidget(pnAlert, 1);
    layout->addWidget(status);

    for (QCheckBox* c : {chkReportAlertState, chkReportNormalState})
        connect(c, &QCheckBox::toggled, this, &TfrmHistory::cboAlertSiteChange);
    connect(btnAlertSearch, &QPushButton::clicked, this, &TfrmHistory::btnAlertSearchClick);
    connect(btnAlertExcel, &QPushButton::clicked, this, &TfrmHistory::btnAlertExcelClick);
    return tab;
}

void TfrmHistory::HistoryWindowTextDisplay()
{
    setWindowTitle(tr("History Query"));
    pcHistory->setTabText(0, tr("Alarm Records"));
    pcHistory->setTabText(1, tr("Query Records"));
    m_alertFilter->SetTexts();
    m_queryFilter->SetTexts();
    chkReportAlertState->setText(tr("Alarm"));
    chkReportNormalState->setText(tr("Normal"));
    chkNormalQuery->setText(tr("Regular"));
    chkCircleQuery->setText(tr("Polling"));
    chkReturnSuccess->setText(tr("Sent, returned"));
    chkNoReturn->setText(tr("Sent, no return"));
    chkReturning->setText(tr("Sent, not yet returned"));
    chkSendFail->setText(tr("Send failed"));
    for (QPushButton* b : {btnAlertSearch, btnQuerySearch}) b->setText(tr("Query"));
    btnQueryCancel->setText(tr("Cancel"));
    for (QPushButton* b : {btnAlertExcel, btnHistoryOutputExcel}) b->setText(tr("Export to Excel"));
}

void TfrmHistory::CreateAlertGrid()
{
    AlertGrid = new TCheckStringGrid(pnAlert);
    AlertGrid->setObjectName(QStringLiteral("AlertGrid"));
    AlertGrid->setAccessibleName(tr("Alarm records"));
    AlertGrid->setColumnCount(5);
    for (int c = 1; c < 5; ++c) AlertGrid->setColumnWidth(c, AlertWidths[c]);
    // Without labels of its own a QTableWidget heads its columns with numbers; five empty texts
    // keep the header blank.
    AlertGrid->setHorizontalHeaderLabels({QString(), QString(), QString(), QString(), QString()});
    pnAlert->layout()->addWidget(AlertGrid);
    ClearGrid(AlertGrid);
}

void TfrmHistory::SetHistoryFile(const QString& path) { m_historyFile = path; }

QString TfrmHistory::historyMissing() const
{
    if (m_historyFile.isEmpty() || !QFileInfo::exists(m_historyFile))
        return tr("%1: no history has been recorded yet").arg(QDir::toNativeSeparators(m_historyFile));
    return QString();
}

// Returns the first problem met: a missing file, then a failure to open, then what `search`
// reported. The callback has finished by the return, so it may fill the caller's locals by
// reference.
QString TfrmHistory::withHistory(const std::function<QString(QSqlDatabase&)>& search) const
{
    // The window only reads: a file not there yet is not made, and one made
    // by another program is not given our schema.
    if (const QString missing = historyMissing(); !missing.isEmpty()) return missing;
    QString error;
    const QString open = History::WithReadOnly(m_historyFile, [&](QSqlDatabase& db) { error = search(db); });
    return open.isEmpty() ? error : open;
}

// Equal ends pass: 10:00 to 10:00 is accepted, 10:01 to 10:00 is not. On false the user has
// already been told in a dialog, so the caller just returns.
bool TfrmHistory::rangeInOrder(const THistoryFilterBar& filter)
{
    const QDateTime from = filter.From();
    const QDateTime to = filter.To();
    if (from <= to) return true;
    const QString format = QString::fromLatin1(History::TimeFormat);
    Dialogs().Information(windowTitle(), tr("The time range is reversed: it starts at %1, after its end "
                                             "at %2. Choose a start before the end.")
                                             .arg(from.toString(format), to.toString(format)));
    return false;
}

void TfrmHistory::FormShow(const QList<THistorySite>& sites)
{
    for (THistoryFilterBar* filter : {m_alertFilter, m_queryFilter}) filter->SetSites(sites);
}

void TfrmHistory::ClearGrid(TCheckStringGrid* grid)
{
    // Closed before the cells go, and without writing, so a half-made edit does not land in the
    // emptied grid. The editor's exit signal still goes out.
    grid->HideEditor();
    grid->clearContents();
    // An empty grid keeps one blank row instead of none; SetCell creates the items that
    // clearContents removed.
    grid->setRowCount(1);
    for (int c = 1; c < grid->columnCount(); ++c) grid->SetCell(c, 0, QString());
}

// Rows found under the old filter would no longer match what the controls show, so they go as soon
// as a choice changes.
void TfrmHistory::cboAlertSiteChange()
{
    ClearGrid(AlertGrid);
    setAlertStatus(QString());
}

void TfrmHistory::setAlertStatus(const QString& text) { m_alertStatus->setText(text); }
void TfrmHistory::setQueryStatus(const QString& text) { m_queryStatus->setText(text); }
QString TfrmHistory::AlertStatusText() const { return m_alertStatus->text(); }
QString TfrmHistory::QueryStatusText() const { return m_queryStatus->text(); }

void TfrmHistory::btnAlertSearchClick()
{
    setAlertStatus(QString());
    // Cleared ahead of the checks, so a refused or failed search does not leave earlier rows
    // standing as its result.
    ClearGrid(AlertGrid);
    if (!m_alertFilter->AreaChosen()) return setAlertStatus(tr("Please select query area"));
    if (m_alertFilter->SiteMissing())
        return setAlertStatus(tr("Please select query site"));
    if (!chkReportAlertState->isChecked() && !chkReportNormalState->isChecked())
        return setAlertStatus(tr("Please select query state"));
    if (!rangeInOrder(*m_alertFilter)) return;
    History::TAlertFilter f;
    f.Site = m_alertFilter->SiteFilter();
    f.Start = Stamp(m_alertFilter->From());
    f.End = Stamp(m_alertFilter->To());
    f.Alert = chkReportAlertState->isChecked();
    f.Normal = chkReportNormalState->isChecked();
    QList<History::TAlertRow> rows;
    // Runs on the window's own thread and blocks until the rows are read; `rows` is used only if
    // the returned text is empty.
    const QString error = withHistory([&](QSqlDatabase& db) {
        QString problem;
        History::SearchAlerts(db, f, rows, &problem);
        return problem;
    });
    if (!error.isEmpty()) return setAlertStatus(tr("Query fail: ") + error);
    // No hits keep the blank row from ClearGrid: 0 rows give 1, 3 give 3.
    AlertGrid->setRowCount(std::max<int>(1, int(rows.size())));
    for (int r = 0; r < rows.size(); ++r) {
        const History::TAlertRow& a = rows.at(r);
        // SetCell takes the column first, the reverse of QTableWidget's own calls.
        AlertGrid->SetCell(1, r, a.SiteName);
        AlertGrid->SetCell(2, r, a.AlarmType);
        AlertGrid->SetCell(3, r, a.AlarmValue);
        AlertGrid->SetCell(4, r, a.AlarmTime);
    }
    FitColumns(AlertGrid, AlertWidths);
    setAlertStatus(tr("Tatol search ") + QString::number(rows.size()) + tr(" record"));
}

void TfrmHistory::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject the window on this press, so the key is swallowed here and
    // keyReleaseEvent does the closing.
    if (event->key() == Qt::Key_Escape) return;  // closed on the key's release
    QDialog::keyPressEvent(event);
}

void TfrmHistory::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void TfrmHistory::exportTable(const TXlsxTable& table)
{
    const QString path = AskSavePath(windowTitle(), QStringLiteral("History"), QStringLiteral("xlsx"));
    // An empty path means no file was chosen, and nothing is written.
    if (path.isEmpty()) return;
    const QString error = TXlsxExport::Write(path, table);
    if (!error.isEmpty()) Dialogs().Error(windowTitle(), error);
}

void TfrmHistory::btnAlertExcelClick()
{
    // Copied from the grid, not searched again, so the sheet holds what is on screen. The four
    // names below follow grid columns 1 to 4 as btnAlertSearchClick fills them; a change of column
    // order must be made in both places.
    TXlsxTable table = TXlsxExport::FromGrid(AlertGrid);
    // The grid shows no header texts; the sheet names its columns.
    table.Headers = {tr("Site Name"), tr("Alarm Type"), tr("Alarm State"),
                     tr("Alarm Time")};
    exportTable(table);
}
