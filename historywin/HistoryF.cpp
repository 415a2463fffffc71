#include "historywin/HistoryF.h"

#include "historywin/CheckStringGridU.h"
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
#include <QVBoxLayout>

namespace {

struct TGroupText {
    const char* Name;  // the control names' stem
    QString Caption;
};

const TGroupText& GroupText(int group)
{
    static const TGroupText groups[TfrmHistory::GroupCount] = {
        {"Device", QStringLiteral("设备信息")},    {"Net", QStringLiteral("网管参数")},
        {"CanAlert", QStringLiteral("告警使能")},  {"AlertState", QStringLiteral("告警状态")},
        {"SetParam", QStringLiteral("设置参数")},  {"SampleData", QStringLiteral("实时采样数据")},
        {"MiddleFrequency", QStringLiteral("Middle frequency")},
    };
    return groups[group];
}

constexpr int GroupBarHeight = 22;
const char* const QueryHeaders[] = {"",
                                    "   Site Name",
                                    "Parameter Code",
                                    "        Parameter Name",
                                    "Records",
                                    "          Query Time",
                                    "        Return Time",
                                    "           Value",
                                    "       Status"};
const int QueryWidths[] = {0, 80, 52, 150, 40, 138, 122, 105, 75};
const int AlertWidths[] = {0, 120, 150, 65, 125};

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
    b->setAutoDefault(false);
    return b;
}

// The given widths were chosen for a smaller font: a column grows to show
// its header and its texts whole, never below its width.
void FitColumns(TCheckStringGrid* grid, const int* widths)
{
    for (int c = 1; c < grid->columnCount(); ++c) grid->FitColumn(c, widths[c]);
}

// A status bar whose first panel is `panel`.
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

QString Stamp(const QDateTime& at) { return at.toString(QString::fromLatin1(History::TimeFormat)); }

} // namespace

QString TfrmHistory::GroupStem(int group) { return QString::fromLatin1(GroupText(group).Name); }

TfrmHistory::TfrmHistory(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHistory"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    pcHistory = new QTabWidget;
    pcHistory->setObjectName(QStringLiteral("pcHistory"));
    pcHistory->addTab(buildAlertTab(), QString());
    pcHistory->addTab(buildQueryTab(), QString());
    root->addWidget(pcHistory);
    CreateAlertGrid();
    for (int g = 0; g < GroupCount; ++g) {
        QueryGrid[g] = CreateQueryGrid(pnGroup[g]);
        static_cast<QVBoxLayout*>(pnGroup[g]->layout())->addWidget(QueryGrid[g], 1);
    }
    HistoryWindowTextDisplay();
    GroupButtonClick(0);
    pcHistory->setCurrentIndex(0);
    resize(1040, 660);
}

TfrmHistory::~TfrmHistory() = default;

QWidget* TfrmHistory::buildAlertTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsAlert"));
    chkReportAlertState = Check("chkReportAlertState");
    chkReportNormalState = Check("chkReportNormalState");
    btnAlertSearch = Button("btnAlertSearch");
    btnAlertExcel = Button("btnAlertExcel");

    m_alertFilter = new THistoryFilterBar(QStringLiteral("Alert"));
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
    bar->setColumnStretch(7, 1);

    pnAlert = new QFrame;
    pnAlert->setObjectName(QStringLiteral("pnAlert"));
    new QVBoxLayout(pnAlert);
    pnAlert->layout()->setContentsMargins(0, 0, 0, 0);
    QStatusBar* status = StatusBar("StatusBar1", "lblAlertStatus", QStringLiteral("Alarm search result"), m_alertStatus);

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
    buttons->addWidget(btnQuerySearch);
    buttons->addWidget(btnHistoryOutputExcel);
    bar->addLayout(buttons, 0, 7, 2, 1);
    bar->setColumnStretch(8, 1);

    auto* groups = new QVBoxLayout;
    groups->setSpacing(0);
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
        pnGroupBar[g]->installEventFilter(this);
        auto* barLayout = new QHBoxLayout(pnGroupBar[g]);
        barLayout->setContentsMargins(2, 0, 6, 0);
        btnGroup[g] = Button(("btn" + stem).toLatin1().constData());
        btnGroup[g]->setFixedSize(20, 18);
        btnGroup[g]->setAccessibleName(GroupText(g).Caption);
        lblGroupCaption[g] = new QLabel(GroupText(g).Caption);
        lblGroupCount[g] = new QLabel;
        lblGroupCount[g]->setMinimumWidth(110);
        lblGroupCount[g]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblGroupCount[g]->setObjectName(QStringLiteral("lbl") + stem + QStringLiteral("Count"));
        lblGroupCount[g]->setAccessibleName(GroupText(g).Caption + QStringLiteral(" count"));
        barLayout->addWidget(btnGroup[g]);
        barLayout->addWidget(lblGroupCaption[g]);
        barLayout->addStretch(1);
        barLayout->addWidget(lblGroupCount[g]);
        panel->addWidget(pnGroupBar[g]);
        groups->addWidget(pnGroup[g]);
        connect(btnGroup[g], &QPushButton::clicked, this, [this, g] { GroupButtonClick(g); });
    }
    QStatusBar* status = StatusBar("StatusBar2", "lblQueryStatus", QStringLiteral("Query search result"), m_queryStatus);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(m_queryFilter);
    layout->addLayout(groups, 1);
    layout->addWidget(status);

    for (QCheckBox* c : {chkNormalQuery, chkCircleQuery, chkReturnSuccess, chkNoReturn, chkReturning, chkSendFail})
        connect(c, &QCheckBox::toggled, this, &TfrmHistory::cboQuerySiteChange);
    connect(btnQuerySearch, &QPushButton::clicked, this, &TfrmHistory::btnQuerySearchClick);
    connect(btnHistoryOutputExcel, &QPushButton::clicked, this, &TfrmHistory::btnHistoryOutputExcelClick);
    return tab;
}

void TfrmHistory::HistoryWindowTextDisplay()
{
    setWindowTitle(QStringLiteral("历史记录查询"));
    pcHistory->setTabText(0, QStringLiteral("告警记录"));
    pcHistory->setTabText(1, QStringLiteral("查询记录"));
    m_alertFilter->SetTexts();
    m_queryFilter->SetTexts();
    chkReportAlertState->setText(QStringLiteral("告警"));
    chkReportNormalState->setText(QStringLiteral("正常"));
    chkNormalQuery->setText(QStringLiteral("常规"));
    chkCircleQuery->setText(QStringLiteral("轮询"));
    chkReturnSuccess->setText(QStringLiteral("发送成功已返回"));
    chkNoReturn->setText(QStringLiteral("发送成功没返回"));
    chkReturning->setText(QStringLiteral("发送成功暂未返回"));
    chkSendFail->setText(QStringLiteral("发送失败"));
    for (QPushButton* b : {btnAlertSearch, btnQuerySearch}) b->setText(QStringLiteral("查询"));
    for (QPushButton* b : {btnAlertExcel, btnHistoryOutputExcel}) b->setText(QStringLiteral("导出Excel表"));
}

void TfrmHistory::CreateAlertGrid()
{
    AlertGrid = new TCheckStringGrid(pnAlert);
    AlertGrid->setObjectName(QStringLiteral("AlertGrid"));
    AlertGrid->setAccessibleName(QStringLiteral("Alarm records"));
    AlertGrid->setColumnCount(5);
    for (int c = 1; c < 5; ++c) AlertGrid->setColumnWidth(c, AlertWidths[c]);
    AlertGrid->setHorizontalHeaderLabels({QString(), QString(), QString(), QString(), QString()});
    pnAlert->layout()->addWidget(AlertGrid);
    ClearGrid(AlertGrid);
}

TCheckStringGrid* TfrmHistory::CreateQueryGrid(QWidget* panel)
{
    auto* grid = new TCheckStringGrid(panel);
    grid->setObjectName(panel->objectName() + QStringLiteral("Grid"));
    for (int g = 0; g < GroupCount; ++g)
        if (pnGroup[g] == panel) grid->setAccessibleName(GroupText(g).Caption);
    grid->setColumnCount(9);
    QStringList headers;
    for (int c = 0; c < 9; ++c) headers << QString::fromLatin1(QueryHeaders[c]);
    grid->setHorizontalHeaderLabels(headers);
    FitColumns(grid, QueryWidths);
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

void TfrmHistory::SetHistoryFile(const QString& path) { m_historyFile = path; }

QString TfrmHistory::withHistory(const std::function<QString(QSqlDatabase&)>& search) const
{
    // The window only reads: a file not there yet is not made, and one made
    // by another program is not given our schema.
    if (m_historyFile.isEmpty() || !QFileInfo::exists(m_historyFile))
        return QStringLiteral("%1: no history has been recorded yet").arg(QDir::toNativeSeparators(m_historyFile));
    QString error;
    const QString open = History::WithReadOnly(m_historyFile, [&](QSqlDatabase& db) { error = search(db); });
    return open.isEmpty() ? error : open;
}

bool TfrmHistory::rangeInOrder(const THistoryFilterBar& filter)
{
    const QDateTime from = filter.From();
    const QDateTime to = filter.To();
    if (from <= to) return true;
    const QString format = QString::fromLatin1(History::TimeFormat);
    Dialogs().Information(windowTitle(), QStringLiteral("The time range is reversed: it starts at %1, after its end "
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
    grid->HideEditor();
    grid->clearContents();
    grid->setRowCount(1);
    for (int c = 1; c < grid->columnCount(); ++c) grid->SetCell(c, 0, QString());
}

void TfrmHistory::ClearQueryGridInfo(int group)
{
    TCheckStringGrid* grid = QueryGrid[group];
    {
        const QSignalBlocker block(grid);
        grid->setCurrentCell(0, 1);
    }
    ClearGrid(grid);
    lblGroupCount[group]->clear();
}

void TfrmHistory::cboAlertSiteChange()
{
    ClearGrid(AlertGrid);
    setAlertStatus(QString());
}

void TfrmHistory::cboQuerySiteChange()
{
    ClearGrid(AlertGrid);
    for (int g = 0; g < GroupCount; ++g) ClearQueryGridInfo(g);
    setQueryStatus(QString());
}

void TfrmHistory::setAlertStatus(const QString& text) { m_alertStatus->setText(text); }
void TfrmHistory::setQueryStatus(const QString& text) { m_queryStatus->setText(text); }
QString TfrmHistory::AlertStatusText() const { return m_alertStatus->text(); }
QString TfrmHistory::QueryStatusText() const { return m_queryStatus->text(); }

void TfrmHistory::btnAlertSearchClick()
{
    setAlertStatus(QString());
    ClearGrid(AlertGrid);
    if (!m_alertFilter->AreaChosen()) return setAlertStatus(QStringLiteral("Please select query area"));
    if (m_alertFilter->SiteMissing())
        return setAlertStatus(QStringLiteral("Please select query site"));
    if (!chkReportAlertState->isChecked() && !chkReportNormalState->isChecked())
        return setAlertStatus(QStringLiteral("Please select query state"));
    if (!rangeInOrder(*m_alertFilter)) return;
    History::TAlertFilter f;
    f.Site = m_alertFilter->SiteFilter();
    f.Start = Stamp(m_alertFilter->From());
    f.End = Stamp(m_alertFilter->To());
    f.Alert = chkReportAlertState->isChecked();
    f.Normal = chkReportNormalState->isChecked();
    QList<History::TAlertRow> rows;
    const QString error = withHistory([&](QSqlDatabase& db) {
        QString problem;
        History::SearchAlerts(db, f, rows, &problem);
        return problem;
    });
    if (!error.isEmpty()) return setAlertStatus(QStringLiteral("Query fail: ") + error);
    AlertGrid->setRowCount(std::max<int>(1, int(rows.size())));
    for (int r = 0; r < rows.size(); ++r) {
        const History::TAlertRow& a = rows.at(r);
        AlertGrid->SetCell(1, r, a.SiteName);
        AlertGrid->SetCell(2, r, a.AlarmType);
        AlertGrid->SetCell(3, r, a.AlarmValue);
        AlertGrid->SetCell(4, r, a.AlarmTime);
    }
    FitColumns(AlertGrid, AlertWidths);
    setAlertStatus(QStringLiteral("Tatol search ") + QString::number(rows.size()) + QStringLiteral(" record"));
}

void TfrmHistory::btnQuerySearchClick()
{
    setQueryStatus(QString());
    for (int g = 0; g < GroupCount; ++g) ClearQueryGridInfo(g);
    if (!m_queryFilter->AreaChosen()) return setQueryStatus(QStringLiteral("Please select query area"));
    if (m_queryFilter->SiteMissing())
        return setQueryStatus(QStringLiteral("Please select query site"));
    if ((!chkNormalQuery->isChecked() && !chkCircleQuery->isChecked()) ||
        (!chkReturnSuccess->isChecked() && !chkNoReturn->isChecked() && !chkReturning->isChecked() &&
         !chkSendFail->isChecked()))
        return setQueryStatus(QStringLiteral("Please select the condition parameter"));
    if (!rangeInOrder(*m_queryFilter)) return;
    btnQuerySearch->setEnabled(false);
    setQueryStatus(QStringLiteral("Querying..."));
    m_lstHistory.clear();
    struct TEnable {
        QPushButton* Button;
        ~TEnable()
        {
            Button->setEnabled(true);
            Button->setFocus();
        }
    } enable{btnQuerySearch};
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
    const QString type = EquipmentType ? EquipmentType() : QString();
    const QString error = withHistory([&](QSqlDatabase& db) {
        QString problem;
        THistorySearch(db).QuerySearch(f, type, m_lstHistory, &problem);
        return problem;
    });
    // As the alarm tab: a file or table that cannot be read is not an empty result.
    if (!error.isEmpty()) {
        m_lstHistory.clear();
        return setQueryStatus(QStringLiteral("Query fail: ") + error);
    }
    GridQueryData();
    setQueryStatus(QStringLiteral("Query finish"));
}

void TfrmHistory::GridQueryData()
{
    for (int g = 0; g < GroupCount; ++g) {
        TCheckStringGrid* grid = QueryGrid[g];
        int rows = 0;
        for (const auto& info : m_lstHistory) {
            const TParamRecord& b = info->Body;
            if (b.Flag != g) continue;
            if (rows > 0) grid->setRowCount(rows + 1);
            grid->SetCell(1, rows, b.SiteName);
            grid->SetCell(2, rows, QStringLiteral("0x") + b.ParamCode);
            grid->SetCell(3, rows, b.Name);
            grid->SetCell(4, rows, QString::number(b.Count));
            grid->SetCell(5, rows, b.QueryTime.value(0));
            grid->SetCell(6, rows, b.ReturnTime.value(0));
            grid->SetCell(7, rows, b.Value.value(0));
            grid->SetCell(8, rows, b.State.value(0));
            grid->setCurrentCell(rows, 1);
            ++rows;
        }
        FitColumns(grid, QueryWidths);
        lblGroupCount[g]->setText(QString::number(rows) + QStringLiteral(" Parameter"));
    }
}

void TfrmHistory::GroupButtonClick(int group)
{
    // An accordion: the groups above the chosen one at the top, those below
    // at the bottom, each its header bar only; the chosen one fills the rest.
    auto* layout = static_cast<QVBoxLayout*>(pnGroup[0]->parentWidget()->layout()->itemAt(1)->layout());
    for (int g = 0; g < GroupCount; ++g) {
        const bool open = g == group;
        btnGroup[g]->setText(open ? QStringLiteral("-") : QStringLiteral("+"));
        if (QueryGrid[g]) QueryGrid[g]->setVisible(open);
        if (open) {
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
    if (event->type() == QEvent::MouseButtonDblClick)
        for (int g = 0; g < GroupCount; ++g)
            if (watched == pnGroupBar[g]) {
                GroupButtonClick(g);
                return true;
            }
    return QDialog::eventFilter(watched, event);
}

void TfrmHistory::keyPressEvent(QKeyEvent* event)
{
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
    if (!b) return;
    {
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(b->QueryTime);
    }
    combo->setMaxVisibleItems(std::min<int>(int(b->QueryTime.size()), 8));
    combo->setAccessibleName(QString::fromLatin1(QueryHeaders[5]).trimmed());
    grid->ShowEditor(combo);
}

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

void TfrmHistory::exportTable(const TXlsxTable& table)
{
    const QString path = AskSavePath(windowTitle(), QStringLiteral("History"), QStringLiteral("xlsx"));
    if (path.isEmpty()) return;
    const QString error = TXlsxExport::Write(path, table);
    if (!error.isEmpty()) Dialogs().Error(windowTitle(), error);
}

void TfrmHistory::btnAlertExcelClick()
{
    TXlsxTable table = TXlsxExport::FromGrid(AlertGrid);
    // The grid shows no header texts; the sheet names its columns.
    table.Headers = {QStringLiteral("Site Name"), QStringLiteral("Alarm Type"), QStringLiteral("Alarm State"),
                     QStringLiteral("Alarm Time")};
    exportTable(table);
}

void TfrmHistory::btnHistoryOutputExcelClick()
{
    // Every group's rows on the one sheet, each led by its group's caption.
    TXlsxTable table;
    for (int g = 0; g < GroupCount; ++g) {
        const TXlsxTable part = TXlsxExport::FromGrid(QueryGrid[g]);
        if (table.Headers.isEmpty()) table.Headers = QStringList{QStringLiteral("Group")} + part.Headers;
        for (const QStringList& row : part.Rows) table.Rows << (QStringList{GroupText(g).Caption} + row);
    }
    exportTable(table);
}
