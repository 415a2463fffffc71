// The query tab of the history window: the groups of found parameters,
// each a grid under a header bar that opens it, and their search.
#include "historywin/HistoryF.h"

#include "historywin/CheckStringGridU.h"
#include "historywin/HistoryTabParts.h"
#include "historywin/XlsxExport.h"
#include "history/HistorySchema.h"
#include "widgets/Widgets.h"

#include <QCheckBox>
#include <QThread>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

using namespace HistoryTab;

namespace {

struct TGroupText {
    const char* Name;     // the control names' stem
    const char* Caption;  // the source text of its translated caption
};

// The index is the group number, which GridQueryData compares with a record's Flag, so reordering
// these entries puts captions and control names on other groups' rows. There is no range check:
// group must be 0 to 6.
const TGroupText& GroupText(int group)
{
    static const TGroupText groups[TfrmHistory::GroupCount] = {
        {"Device", QT_TRANSLATE_NOOP("TfrmHistory", "Device Information")},
        {"Net", QT_TRANSLATE_NOOP("TfrmHistory", "Network Management Parameters")},
        {"CanAlert", QT_TRANSLATE_NOOP("TfrmHistory", "Alarm Enable")},
        {"AlertState", QT_TRANSLATE_NOOP("TfrmHistory", "Alarm State")},
        {"SetParam", QT_TRANSLATE_NOOP("TfrmHistory", "Set Parameters")},
        {"SampleData", QT_TRANSLATE_NOOP("TfrmHistory", "Real-time Sample Data")},
        {"MiddleFrequency", QT_TRANSLATE_NOOP("TfrmHistory", "Middle Frequency")},
    };
    return groups[group];
}

// QT_TRANSLATE_NOOP only marks the text; the lookup happens here at each call, so the result
// follows the translator installed at that moment.
QString GroupCaption(int group) { return TfrmHistory::tr(GroupText(group).Caption); }

constexpr int GroupBarHeight = 22;
// Indexed by column, as is QueryWidths: both need nine entries for the nine columns
// CreateQueryGrid sets up. Column 0 has no caption and width 0; GridQueryData fills columns 1 to
// 8.
const char* const QueryHeaders[] = {"",
                                    QT_TRANSLATE_NOOP("TfrmHistory", "   Site Name"),
                                    QT_TRANSLATE_NOOP("TfrmHistory", "Parameter Code"),
                                    QT_TRANSLATE_NOOP("TfrmHistory", "        Parameter Name"),
                                    QT_TRANSLATE_NOOP("TfrmHistory", "Records"),
                                    QT_TRANSLATE_NOOP("TfrmHistory", "          Query Time"),
                                    QT_TRANSLATE_NOOP("TfrmHistory", "        Return Time"),
                                    QT_TRANSLATE_NOOP("TfrmHistory", "           Value"),
                                    QT_TRANSLATE_NOOP("TfrmHistory", "       Status")};
const int QueryWidths[] = {0, 80, 52, 150, 40, 138, 122, 105, 75};

} // namespace

QString TfrmHistory::GroupStem(int group) { return QString::fromLatin1(GroupText(group).Name); }

// Builds the panels and header bars but not the grids, as CreateQueryGrid needs pnGroup filled
// first. QueryGrid must be filled before a condition changes, because cboQuerySiteChange clears
// each grid without a null check.
QWidget* TfrmHistory::buildQueryTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsQuery"));
    chkNormalQuery = Check("chkNormalQuery");
    chkCircleQuery = Check("chkCircleQuery");
    chkReturnSuccess = Check("chkReturnSuccess");
    chkNoReturn = Check("chkNoReturn");
    chkReturning = Check("chkReturning");
    chkSendFail = Check("chkSendFail");
    btnQuerySearch = Button("btnQuerySearch");
    btnQueryCancel = Button("btnQueryCancel");
    // Search and Cancel are enabled in turn: Cancel only while a search is awaited.
    btnQueryCancel->setEnabled(false);
    btnHistoryOutputExcel = Button("btnHistoryOutputExcel");

    m_queryFilter = new THistoryFilterBar(QStringLiteral("Query"));
    connect(m_queryFilter, &THistoryFilterBar::changed, this, &TfrmHistory::cboQuerySiteChange);
    QGridLayout* bar = m_queryFilter->Grid();
    auto* modes = new QHBoxLayout;
    modes->addWidget(chkNormalQuery);
    modes->addWidget(chkCircleQuery);
    bar->addLayout(modes, 0, 6);
    auto* results = new QHBoxLayout;
    for (QCheckBox* c : {chkReturnSuccess, chkNoReturn, chkReturning, chkSendFail}) results->addWidget(c);
    bar->addLayout(results, 1, 6);
    auto* buttons = new QVBoxLayout;
    auto* search = new QHBoxLayout;
    search->addWidget(btnQuerySearch);
    search->addWidget(btnQueryCancel);
    buttons->addLayout(search);
    buttons->addWidget(btnHistoryOutputExcel);
    bar->addLayout(buttons, 0, 7, 2, 1);
    // The empty column 8 takes the spare width, so the fields before it stay together at the left.
    bar->setColumnStretch(8, 1);

    auto* groups = new QVBoxLayout;
    groups->setSpacing(0);
    // The panels are added in group order, so a panel's place in this layout equals its group
    // number; GroupButtonClick sets the stretch by that number.
    for (int g = 0; g < GroupCount; ++g) {
        const QString stem = QString::fromLatin1(GroupText(g).Name);
        pnGroup[g] = new QFrame;
        pnGroup[g]->setObjectName(QStringLiteral("pn") + stem);
        auto* panel = new QVBoxLayout(pnGroup[g]);
        panel->setContentsMargins(0, 0, 0, 0);
        panel->setSpacing(0);
        pnGroupBar[g] = new QFrame;
        pnGroupBar[g]->setObjectName(QStringLiteral("pn") + stem + QStringLiteral("Bar"));
        pnGroupBar[g]->setFixedHeight(GroupBarHeight);
        pnGroupBar[g]->setFrameShape(QFrame::StyledPanel);
        pnGroupBar[g]->setAutoFillBackground(true);
        // Double clicks on the bar reach eventFilter, which opens the group.
        pnGroupBar[g]->installEventFilter(this);
        auto* barLayout = new QHBoxLayout(pnGroupBar[g]);
        barLayout->setContentsMargins(2, 0, 6, 0);
        // The temporary byte array lives until the end of this statement, so the pointer holds
        // just for the call.
        btnGroup[g] = Button(("btn" + stem).toLatin1().constData());
        btnGroup[g]->setFixedSize(20, 18);
        btnGroup[g]->setAccessibleName(GroupCaption(g));
        lblGroupCaption[g] = new QLabel(GroupCaption(g));
        lblGroupCount[g] = new QLabel;
        lblGroupCount[g]->setMinimumWidth(110);
        lblGroupCount[g]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblGroupCount[g]->setObjectName(QStringLiteral("lbl") + stem + QStringLiteral("Count"));
        lblGroupCount[g]->setAccessibleName(GroupCaption(g) + tr(" count"));
        barLayout->addWidget(btnGroup[g]);
        barLayout->addWidget(lblGroupCaption[g]);
        barLayout->addStretch(1);
        barLayout->addWidget(lblGroupCount[g]);
        panel->addWidget(pnGroupBar[g]);
        groups->addWidget(pnGroup[g]);
        // g is captured by value; a reference would be left dangling when the loop ends.
        connect(btnGroup[g], &QPushButton::clicked, this, [this, g] { GroupButtonClick(g); });
    }
    QStatusBar* status = StatusBar("StatusBar2", "lblQueryStatus", tr("Query search result"), m_queryStatus);

    // GroupButtonClick finds the groups as item 1 of this layout, so they must stay second,
    // between the filter and the status bar.
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(m_queryFilter);
    layout->addLayout(groups, 1);
    layout->addWidget(status);

    for (QCheckBox* c : {chkNormalQuery, chkCircleQuery, chkReturnSuccess, chkNoReturn, chkReturning, chkSendFail})
        connect(c, &QCheckBox::toggled, this, &TfrmHistory::cboQuerySiteChange);
    connect(btnQuerySearch, &QPushButton::clicked, this, &TfrmHistory::btnQuerySearchClick);
    connect(btnQueryCancel, &QPushButton::clicked, this, &TfrmHistory::btnQueryCancelClick);
    connect(btnHistoryOutputExcel, &QPushButton::clicked, this, &TfrmHistory::btnHistoryOutputExcelClick);
    return tab;
}

// The panel must already be in pnGroup: matching its pointer there gives the grid its group's
// caption as accessible name. For pnDevice the object name becomes pnDeviceGrid.
TCheckStringGrid* TfrmHistory::CreateQueryGrid(QWidget* panel)
{
    auto* grid = new TCheckStringGrid(panel);
    grid->setObjectName(panel->objectName() + QStringLiteral("Grid"));
    for (int g = 0; g < GroupCount; ++g)
        if (pnGroup[g] == panel) grid->setAccessibleName(GroupCaption(g));
    grid->setColumnCount(9);
    QStringList headers;
    for (int c = 0; c < 9; ++c) headers << (c ? tr(QueryHeaders[c]) : QString());
    grid->setHorizontalHeaderLabels(headers);
    FitColumns(grid, QueryWidths);
    // Column 5 is the query time; OnComboBoxChange refills columns 6 to 8 from the time picked
    // there.
    grid->SetComboBoxColStr(QStringLiteral("5"));
    SetTag(grid->ComboBox(), 1);  // the query times are picked, not typed
    connect(grid, &TCheckStringGrid::SetCompontShow, this,
            [this](TCheckStringGrid* g, int col, int row, QComboBox* combo, QLineEdit*, QSpinBox*) {
                OnSetCompontShow(g, col, row, combo);
            });
    // The grid's delegate shows the cell's time in the combo and writes the
    // time picked back when the combo is left.
    connect(grid, &TCheckStringGrid::ComboBoxChange, this, &TfrmHistory::OnComboBoxChange);
    ClearGrid(grid);
    return grid;
}

void TfrmHistory::ClearQueryGridInfo(int group)
{
    TCheckStringGrid* grid = QueryGrid[group];
    {
        // Moving the current cell would otherwise notify listeners about rows that are cleared
        // right after.
        const QSignalBlocker block(grid);
        grid->setCurrentCell(0, 1);
    }
    ClearGrid(grid);
    lblGroupCount[group]->clear();
}

void TfrmHistory::cboQuerySiteChange()
{
    // A result on its way answers the conditions that were: it is not shown
    // under the new ones.
    dropQuery();
    ClearGrid(AlertGrid);
    for (int g = 0; g < GroupCount; ++g) ClearQueryGridInfo(g);
    setQueryStatus(QString());
}

// Held by shared pointers in the window and the thread, so it outlives dropQuery while the search
// still runs. Cancel is atomic because the window sets it while the search may read it; List and
// Error belong to the thread until it has finished.
struct TfrmHistory::TQueryJob {
    std::atomic<bool> Cancel{false};
    TParamInfoList List;
    QString Error;
};

// The conditions are checked in order and the first failure is shown alone: area, site, at least
// one mode and one result, then the range. These returns emit no QuerySearchDone, as no new search
// has begun. Dropping the earlier search first keeps its result from landing in the grids cleared
// here.
void TfrmHistory::btnQuerySearchClick()
{
    dropQuery();
    setQueryStatus(QString());
    for (int g = 0; g < GroupCount; ++g) ClearQueryGridInfo(g);
    if (!m_queryFilter->AreaChosen()) return setQueryStatus(tr("Please select query area"));
    if (m_queryFilter->SiteMissing())
        return setQueryStatus(tr("Please select query site"));
    if ((!chkNormalQuery->isChecked() && !chkCircleQuery->isChecked()) ||
        (!chkReturnSuccess->isChecked() && !chkNoReturn->isChecked() && !chkReturning->isChecked() &&
         !chkSendFail->isChecked()))
        return setQueryStatus(tr("Please select the condition parameter"));
    if (!rangeInOrder(*m_queryFilter)) return;
    m_lstHistory.clear();
    // The conditions are read here, on the window's thread, because widgets may not be used from
    // another one; the search gets copies.
    History::TQueryFilter f;
    f.Site = m_queryFilter->SiteFilter();
    f.Start = Stamp(m_queryFilter->From());
    f.End = Stamp(m_queryFilter->To());
    f.General = chkNormalQuery->isChecked();
    f.Poll = chkCircleQuery->isChecked();
    f.Returned = chkReturnSuccess->isChecked();
    f.NoReturn = chkNoReturn->isChecked();
    f.NotYetReturned = chkReturning->isChecked();
    f.SendFail = chkSendFail->isChecked();
    // Calling an empty std::function throws, so an unset EquipmentType gives an empty type
    // instead.
    const QString type = EquipmentType ? EquipmentType() : QString();
    // Checked before the thread starts, so this failure is reported without switching the buttons.
    if (const QString missing = historyMissing(); !missing.isEmpty()) {
        setQueryStatus(tr("Query fail: ") + missing);
        emit QuerySearchDone();
        return;
    }
    auto job = std::make_shared<TQueryJob>();
    // Marks this job as the one awaited; queryFinished compares against it.
    m_query = job;
    btnQuerySearch->setEnabled(false);
    btnQueryCancel->setEnabled(true);
    setQueryStatus(tr("Querying..."));
    // The thread has its own read-only connection and writes only into the
    // job; the window takes the result on its own thread when it ends.
    QThread* thread = QThread::create([job, file = m_historyFile, f, type] {
        QString problem;
        const QString open = History::WithReadOnly(file, [&](QSqlDatabase& db) {
            THistorySearch search(db);
            search.SetCancel(&job->Cancel);
            search.QuerySearch(f, type, job->List, &problem);
        });
        // A message from WithReadOnly comes first; without one the search's own problem counts. An
        // empty Error is what queryFinished takes as success.
        job->Error = open.isEmpty() ? problem : open;
    });
    // A child of the window, which waits for it when it closes for good.
    thread->setParent(this);
    // With the window as context object the handler runs on the window's thread, after the
    // search's last write to the job.
    connect(thread, &QThread::finished, this, [this, thread, job] {
        thread->deleteLater();
        queryFinished(job);
    });
    thread->start();
}

// Reports at once and does not wait: the thread may run on until the search sees the flag, and
// queryFinished then ignores its job.
void TfrmHistory::btnQueryCancelClick()
{
    if (!m_query) return;
    dropQuery();
    setQueryStatus(tr("Query cancelled"));
    emit QuerySearchDone();
}

// Also works with no search running. The flag only asks the search to stop; resetting m_query is
// what keeps its result off the screen, even if the thread had already ended. The button checks
// allow a call before the tab is built.
void TfrmHistory::dropQuery()
{
    if (m_query) m_query->Cancel = true;
    m_query.reset();
    if (btnQueryCancel) btnQueryCancel->setEnabled(false);
    if (btnQuerySearch && !btnQuerySearch->isEnabled()) btnQuerySearch->setEnabled(true);
}

// If search B replaces search A, the end of A finds B in m_query and returns, leaving the buttons
// as B set them.
void TfrmHistory::queryFinished(const std::shared_ptr<TQueryJob>& job)
{
    // Only the search asked for last is shown; one cancelled or replaced
    // has already said so.
    if (job != m_query) return;
    // Reset before the signal below, so a slot of QuerySearchDone sees QuerySearching() as false.
    m_query.reset();
    btnQueryCancel->setEnabled(false);
    btnQuerySearch->setEnabled(true);
    btnQuerySearch->setFocus();
    // As the alarm tab: a file or table that cannot be read is not an empty result.
    if (!job->Error.isEmpty()) {
        setQueryStatus(tr("Query fail: ") + job->Error);
    } else {
        // The list can be moved out because the thread has ended and no longer writes to it.
        m_lstHistory = std::move(job->List);
        GridQueryData();
        setQueryStatus(tr("Query finish"));
    }
    emit QuerySearchDone();
}

// Fills m_lstHistory as a search does, so the query times can be picked for these rows too:
// findParam looks them up there. The status text stays as it was.
void TfrmHistory::ShowQueryRows(TParamInfoList rows)
{
    for (int g = 0; g < GroupCount; ++g) ClearQueryGridInfo(g);
    m_lstHistory = std::move(rows);
    GridQueryData();
}

void TfrmHistory::GridQueryData()
{
    // Each grid gets its row count once and its current cell once: growing
    // it row by row makes the view relayout and scroll for every row.
    int counts[GroupCount] = {};
    // Flag is the group number. Flags 0, 0, 4 and 9 give a count of 2 for group 0 and 1 for group
    // 4; the record with 9 belongs to no grid and is passed over here and below. Without the range
    // test it would write outside counts.
    for (const auto& info : m_lstHistory)
        if (info->Body.Flag >= 0 && info->Body.Flag < GroupCount) ++counts[info->Body.Flag];
    for (int g = 0; g < GroupCount; ++g) {
        TCheckStringGrid* grid = QueryGrid[g];
        // A group without records keeps its cleared grid, and its label reads 0.
        if (counts[g] > 0) grid->setRowCount(counts[g]);
        int rows = 0;
        for (const auto& info : m_lstHistory) {
            const TParamRecord& b = info->Body;
            if (b.Flag != g) continue;
            grid->SetCell(1, rows, b.SiteName);
            grid->SetCell(2, rows, QStringLiteral("0x") + b.ParamCode);
            grid->SetCell(3, rows, b.Name);
            grid->SetCell(4, rows, QString::number(b.Count));
            // The same index in QueryTime, ReturnTime, Value and State belongs to one query, and a
            // row starts with entry 0. value() gives an empty string where a list has no such
            // entry.
            grid->SetCell(5, rows, b.QueryTime.value(0));
            grid->SetCell(6, rows, b.ReturnTime.value(0));
            grid->SetCell(7, rows, b.Value.value(0));
            grid->SetCell(8, rows, b.State.value(0));
            ++rows;
        }
        if (rows > 0) grid->setCurrentCell(rows - 1, 1);
        FitColumns(grid, QueryWidths);
        lblGroupCount[g]->setText(QString::number(rows) + tr(" Parameter"));
    }
}

// Choosing the group that is already open leaves it open; there is no state with all groups closed
// after a call. group must be 0 to 6.
void TfrmHistory::GroupButtonClick(int group)
{
    // An accordion: the groups above the chosen one at the top, those below
    // at the bottom, each its header bar only; the chosen one fills the rest.
    auto* layout = static_cast<QVBoxLayout*>(pnGroup[0]->parentWidget()->layout()->itemAt(1)->layout());
    for (int g = 0; g < GroupCount; ++g) {
        const bool open = g == group;
        btnGroup[g]->setText(open ? QStringLiteral("-") : QStringLiteral("+"));
        // The grid may not have been created yet.
        if (QueryGrid[g]) QueryGrid[g]->setVisible(open);
        if (open) {
            // setFixedHeight sets both the minimum and the maximum, so opening a group has to
            // release both.
            pnGroup[g]->setMinimumHeight(0);
            pnGroup[g]->setMaximumHeight(QWIDGETSIZE_MAX);
        } else {
            pnGroup[g]->setFixedHeight(GroupBarHeight);
        }
        if (layout) layout->setStretch(g, open ? 1 : 0);
    }
    m_expanded = group;
    pnGroup[0]->parentWidget()->layout()->activate();  // the new heights at once
}

bool TfrmHistory::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the double click; other events go on to QDialog.
    if (event->type() == QEvent::MouseButtonDblClick)
        for (int g = 0; g < GroupCount; ++g)
            if (watched == pnGroupBar[g]) {
                GroupButtonClick(g);
                return true;
            }
    return QDialog::eventFilter(watched, event);
}

// Compares with the text of the cells, so the prefix must be added just as GridQueryData does:
// code 0101 is shown and sought as 0x0101. A null name leaves the name out of the comparison, and
// the first match in list order is returned. The pointer leads into m_lstHistory, so use it before
// that list changes.
const TParamRecord* TfrmHistory::findParam(const QString& site, const QString& code, const QString* name) const
{
    for (const auto& info : m_lstHistory) {
        const TParamRecord& b = info->Body;
        if (b.SiteName == site && QStringLiteral("0x") + b.ParamCode == code && (!name || b.Name == *name)) return &b;
    }
    return nullptr;
}

void TfrmHistory::OnSetCompontShow(TCheckStringGrid* grid, int, int row, QComboBox* combo)
{
    const QString name = grid->Cell(3, row);
    const TParamRecord* b = findParam(grid->Cell(1, row), grid->Cell(2, row), &name);
    // A row with no matching record, such as an empty one, gets no editor.
    if (!b) return;
    {
        // Filling the combo changes its current text; the blocker keeps that from passing for a
        // time being picked.
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(b->QueryTime);
    }
    // Three times give a drop-down of three rows; twenty give eight rows that scroll.
    combo->setMaxVisibleItems(std::min<int>(int(b->QueryTime.size()), 8));
    combo->setAccessibleName(tr(QueryHeaders[5]).trimmed());
    grid->ShowEditor(combo);
}

// The position of the picked time selects the entries shown beside it: the third time gives i = 2,
// so columns 6 to 8 show ReturnTime, Value and State at 2. A text that is not among the times
// leaves the row as it is.
void TfrmHistory::OnComboBoxChange(TCheckStringGrid* grid, int, int row, QComboBox* combo)
{
    const TParamRecord* b = findParam(grid->Cell(1, row), grid->Cell(2, row), nullptr);
    if (!b) return;
    const qsizetype i = b->QueryTime.indexOf(combo->currentText());
    if (i < 0) return;
    grid->SetCell(6, row, b->ReturnTime.value(i));
    grid->SetCell(7, row, b->Value.value(i));
    grid->SetCell(8, row, b->State.value(i));
}

void TfrmHistory::btnHistoryOutputExcelClick()
{
    // Every group's rows on the one sheet, each led by its group's caption.
    TXlsxTable table;
    for (int g = 0; g < GroupCount; ++g) {
        // Taken from the grid rather than m_lstHistory, so a row goes out with the query time
        // picked in it.
        const TXlsxTable part = TXlsxExport::FromGrid(QueryGrid[g]);
        // The grids share one set of headers, so the first serves them all. The extra heading in
        // front matches the caption put in front of each row, which keeps the columns aligned.
        if (table.Headers.isEmpty()) table.Headers = QStringList{tr("Group")} + part.Headers;
        for (const QStringList& row : part.Rows) table.Rows << (QStringList{GroupCaption(g)} + row);
    }
    exportTable(table);
}
