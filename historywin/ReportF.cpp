/*
 * Draws one month of recorded samples as a table, four line charts and a state pie for each band.
 * The constructor builds the widgets once, and buildTab stores them in m_tabs, which the other
 * methods index without building anything themselves. Choosing a month runs cboMonthChange: it
 * clears the tabs, reads the month's lines, splits them at the colon and hands each to ParseData.
 * ParseData turns the hex text into table rows and passes the same samples to addPoint, which
 * extends the line series and its day axis.
 */
#include "historywin/ReportF.h"

#include "widgets/DialogService.h"
#include "protocol/PublicU.h"
#include "history/ReportMonth.h"
#include "widgets/Widgets.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPieSeries>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The order is the month order: combo index 0 is month 1, and ChosenYear and cboMonthChange add 1
// to the index. The macro only marks the texts, as a static array may be set up before a
// translator is installed; the constructor calls tr on them.
const char* const MonthNames[] = {
    QT_TRANSLATE_NOOP("TfrmReport", "January"),
    QT_TRANSLATE_NOOP("TfrmReport", "February"),
    QT_TRANSLATE_NOOP("TfrmReport", "march"),
    QT_TRANSLATE_NOOP("TfrmReport", "April"),
    QT_TRANSLATE_NOOP("TfrmReport", "may"),
    QT_TRANSLATE_NOOP("TfrmReport", "June"),
    QT_TRANSLATE_NOOP("TfrmReport", "July"),
    QT_TRANSLATE_NOOP("TfrmReport", "August"),
    QT_TRANSLATE_NOOP("TfrmReport", "September"),
    QT_TRANSLATE_NOOP("TfrmReport", "October"),
    QT_TRANSLATE_NOOP("TfrmReport", "November"),
    QT_TRANSLATE_NOOP("TfrmReport", "December"),
};
// Indexed by t - 1, so it needs one entry for each of the TabCount tabs. The unmarked names pass
// through tr as well and come back unchanged unless a translation exists.
const char* const TabNames[] = {"LTE-A", "LTE-V", QT_TRANSLATE_NOOP("TfrmReport", "Cellular"), "PCS", "AWS"};

// One line chart and its table rows. Caption is translated when the chart is built, while RowName
// and Unit go into the cells as they stand. Step should divide Max - Min evenly, because buildTab
// derives the tick count from it.
struct TChartDef {
    const char* Caption;
    const char* RowName;  // column 1 of the table
    const char* Unit;     // after the value in column 3
    double Min;
    double Max;
    int Step;  // between the left axis' ticks
};
// By quantity (ReportMonth::TQuantity); the gains have only a fixed maximum,
// and a gain is never below 0.
const TChartDef ChartDefs[ReportMonth::QuantityCount] = {
    {QT_TRANSLATE_NOOP("TfrmReport", "Signal Strength (dBm)"), "Signal Strength", "dBm", -100, -10, 15},
    {QT_TRANSLATE_NOOP("TfrmReport", "Output Power (dBm)"), "Output Power", "dBm", -30, 30, 10},
    {QT_TRANSLATE_NOOP("TfrmReport", "Uplink Gain (dB)"), "Gain Uplink", "dB", 0, 80, 20},
    {QT_TRANSLATE_NOOP("TfrmReport", "Downlink Gain (dB)"), "Gain Downlink", "dB", 0, 80, 20},
};

// Red and blue are equal here, so the value reads the same in either byte order.
constexpr quint32 clPurple = 0x800080;
constexpr int GridHeight = 150;
constexpr int ChartMinWidth = 300;
constexpr int PieMinWidth = 160;
constexpr int ChartMinHeight = 210;

// The bottom axis over `days`: whole days, at a spacing whose labels fit
// side by side (every day of a month does not).
void setDays(QValueAxis* bottom, int days)
{
    // At least one day, so that the axis never has an empty range.
    bottom->setRange(0, qMax(days, 1));
    // 10 days are labelled daily and 20 days every second day; 31 days get 0, 5, 10 and so on up
    // to 30.
    bottom->setTickInterval(days <= 10 ? 1 : days <= 20 ? 2 : 5);
}

// The chart has no parent yet; the QChartView it is given to takes ownership. The legend is hidden
// because the title already names the one series a chart holds.
QChart* newChart(const QString& caption)
{
    auto* chart = new QChart;
    chart->setTitle(caption);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(2, 2, 2, 2));
    return chart;
}

// The line series style: blue, 2 wide, no points or marks shown.
void SeriesStyle(QLineSeries* series)
{
    QPen pen(TColors::ToQColor(TColors::clBlue));
    pen.setWidth(2);
    series->setPen(pen);
    series->setPointsVisible(false);
    series->setPointLabelsVisible(false);
}

// The pie series style: a circle without marks (each slice brings its
// colour and goes without a pen, addSlice).
void SeriesStyle(QPieSeries* series)
{
    series->setPieSize(0.9);
    series->setLabelsVisible(false);
}

// The value is a weight, not a percentage: the series works out each share from the sum, so 9
// beside 1 fills nine tenths of the circle.
void addSlice(QPieSeries* pie, const QString& label, double value, quint32 bgr)
{
    QPieSlice* slice = pie->append(label, value);
    slice->setColor(TColors::ToQColor(bgr));
    slice->setPen(Qt::NoPen);
    slice->setLabelVisible(false);
}

// The colour key beside a pie. The stretches above and below the rows keep them centred in height.
QWidget* lampKey(QWidget* parent)
{
    auto* key = new QWidget(parent);
    auto* layout = new QVBoxLayout(key);
    layout->addStretch();
    const QPair<quint32, const char*> lamps[] = {
        {TColors::clGreen, QT_TRANSLATE_NOOP("TfrmReport", "Normal")},
        {TColors::clRed, QT_TRANSLATE_NOOP("TfrmReport", "Alert")},
        {clPurple, QT_TRANSLATE_NOOP("TfrmReport", "Oscillation")}};
    for (const auto& [colour, text] : lamps) {
        auto* row = new QHBoxLayout;
        auto* lamp = new TShape(key);
        lamp->SetBrushColor(colour);
        lamp->SetPenColor(colour);
        lamp->setFixedSize(14, 14);
        auto* label = new QLabel(TfrmReport::tr(text), key);
        // The lamp is a bare shape without text, so a screen reader needs the label's text as its
        // name.
        lamp->setAccessibleName(label->text());
        row->addWidget(lamp);
        row->addWidget(label);
        row->addStretch();
        layout->addLayout(row);
    }
    layout->addStretch();
    return key;
}

}  // namespace

TfrmReport::TfrmReport(const QString& historyPath, QWidget* parent) : QDialog(parent), m_historyPath(historyPath)
{
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(tr("Report"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lblName = new QLabel(this);
    lblName->setObjectName(QStringLiteral("lblName"));
    // Its name is its text (the user and the booster shown), kept current by Qt.
    lblName->setAccessibleDescription(tr("User and booster"));
    auto* month = new QLabel(tr("Month"), this);
    cboMonth = new QComboBox(this);
    cboMonth->setObjectName(QStringLiteral("cboMonth"));
    cboMonth->setAccessibleName(month->text());
    month->setBuddy(cboMonth);
    for (const char* name : MonthNames) cboMonth->addItem(tr(name));
    cboMonth->setCurrentIndex(-1);  // nothing drawn until a month is chosen
    lblYear = new QLabel(this);
    lblYear->setObjectName(QStringLiteral("lblYear"));
    top->addWidget(lblName, 1);
    top->addWidget(month);
    top->addWidget(cboMonth);
    top->addWidget(lblYear);
    layout->addLayout(top);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Tabs are numbered from 1 in object names and accessors, from 0 in the arrays. buildTab
    // returns a widget without a parent, and addTab takes it over.
    for (int t = 1; t <= TabCount; ++t) PageControl1->addTab(buildTab(t), tr(TabNames[t - 1]));
    layout->addWidget(PageControl1, 1);
    // Connected after the box is filled: the first addItem moves the current index to 0, which
    // would otherwise start a read from within the constructor. For the same reason showYear is
    // called by hand below.
    connect(cboMonth, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) cboMonthChange();
        else showYear();
    });
    showYear();
    resize(1280, 700);  // fits a 1366 x 768 screen; the tabs scroll when smaller
}

// Fills m_tabs[t - 1] with the pointers that clearReport, ParseData and addPoint use without a
// null check, so it must have run for each tab before any of them.
QWidget* TfrmReport::buildTab(int t)
{
    TTab& tab = m_tabs[t - 1];
    auto* scroll = new QScrollArea;
    // The page follows the window's size and scrolls once the charts' minimum sizes no longer fit.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    const QString band = tr(TabNames[t - 1]);

    // Starts with one blank row, which ParseData fills before it adds others.
    tab.Grid = new QTableWidget(1, 4, page);
    tab.Grid->setObjectName(QStringLiteral("StringGrid%1").arg(t));
    tab.Grid->setAccessibleName(band + tr(" values"));
    tab.Grid->setHorizontalHeaderLabels({QString(), tr("Name"), tr("Time"),
                                         tr("Value")});
    tab.Grid->verticalHeader()->hide();
    tab.Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int widths[] = {20, 350, 150, 150};
    for (int c = 0; c < 4; ++c) tab.Grid->setColumnWidth(c, widths[c]);
    tab.Grid->setFixedHeight(GridHeight);
    layout->addWidget(tab.Grid);

    auto* charts = new QGridLayout;
    // k 1 to 4 are the line charts in the order of ChartDefs; k 5 is the pie, which has neither
    // axes nor an entry in Lines.
    for (int k = 1; k <= ChartsPerTab; ++k) {
        const bool pie = k == ChartsPerTab;
        const QString caption = pie ? tr("State") : tr(ChartDefs[k - 1].Caption);
        QChart* chart = newChart(caption);
        tab.Charts[k - 1] = chart;
        auto* view = new QChartView(chart, page);
        view->setObjectName(QStringLiteral("Chart%1%2").arg(t).arg(k));
        view->setAccessibleName(band + QLatin1Char(' ') + caption);
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumSize(pie ? PieMinWidth : ChartMinWidth, ChartMinHeight);
        if (pie) {
            tab.Pie = new QPieSeries(chart);
            tab.Pie->setObjectName(QStringLiteral("Pie%1").arg(t * 10 + 1));
            SeriesStyle(tab.Pie);
            chart->addSeries(tab.Pie);
            auto* cell = new QWidget(page);
            auto* row = new QHBoxLayout(cell);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(view, 1);
            row->addWidget(lampKey(cell));
            charts->addWidget(cell, 0, 2, 2, 1);  // beside the four line charts
            continue;
        }
        auto* series = new QLineSeries(chart);
        series->setObjectName(QStringLiteral("LineSeries%1%2").arg(t).arg(k));
        SeriesStyle(series);
        tab.Lines[k - 1] = series;
        chart->addSeries(series);
        auto* left = new QValueAxis(chart);
        const TChartDef& def = ChartDefs[k - 1];
        left->setRange(def.Min, def.Max);
        // Both ends carry a tick: -100 to -10 in steps of 15 gives 90 / 15 + 1 = 7 ticks.
        left->setTickCount(int((def.Max - def.Min) / def.Step) + 1);
        left->setLabelFormat(QStringLiteral("%d"));
        chart->addAxis(left, Qt::AlignLeft);
        series->attachAxis(left);
        auto* bottom = new QValueAxis(chart);
        // The interval set in setDays takes effect only with dynamic ticks; the anchor at 0 puts
        // the labels on multiples of that interval.
        bottom->setTickType(QValueAxis::TicksDynamic);
        bottom->setTickAnchor(0);
        bottom->setLabelFormat(QStringLiteral("%d"));
        setDays(bottom, 1);
        chart->addAxis(bottom, Qt::AlignBottom);
        // Keep this axis the last one attached: clearReport and addPoint find it as the last of
        // attachedAxes and cast it without a test.
        series->attachAxis(bottom);
        // Two charts a row: k 3 gives row 1, column 0.
        charts->addWidget(view, (k - 1) / 2, (k - 1) % 2);
    }
    charts->setColumnStretch(0, 2);
    charts->setColumnStretch(1, 2);
    charts->setColumnStretch(2, 1);
    layout->addLayout(charts, 1);
    scroll->setWidget(page);
    return scroll;
}

QString TfrmReport::SiteName()
{
    const auto& p = Public();
    return p.Login.RemoteMode ? p.Booster.OperateEquipmentName : p.Booster.OperateEquipmentCode;
}

// Calls cboMonthChange directly, since the month index has not changed and the box would send no
// signal.
void TfrmReport::FormShow()
{
    const auto& p = Public();
    lblName->setText(tr("User Name:") + p.Login.OperateUserName + tr("    Booster:") +
                     p.Booster.OperateEquipmentName);
    // What the last opening drew may be another booster's.
    if (cboMonth->currentIndex() >= 0) cboMonthChange();
}

// Brings each tab back to its state after buildTab: headers kept, one blank row, empty series and
// a day axis from 0 to 1. Without it, ParseData would append the new month below the old one.
void TfrmReport::clearReport()
{
    for (TTab& tab : m_tabs) {
        tab.Grid->clearContents();
        tab.Grid->setRowCount(1);
        for (QLineSeries* series : tab.Lines) {
            series->clear();
            series->setPointsVisible(false);
            setDays(static_cast<QValueAxis*>(series->attachedAxes().constLast()), 1);
        }
        tab.Pie->clear();
        for (auto& labels : tab.Labels) labels.clear();
    }
}

int TfrmReport::ChosenYear() const
{
    // No choice is index -1, which becomes month 0 and so year 0.
    const int month = cboMonth->currentIndex() + 1;
    if (month < 1) return 0;
    const QDate today = Today();
    // With today in March 2024, January to March give 2024 and April to December give 2023. The
    // current month counts as this year's although it is not over.
    return month <= today.month() ? today.year() : today.year() - 1;
}

void TfrmReport::showYear()
{
    const int year = ChosenYear();
    lblYear->setText(year ? QString::number(year) : QString());
    // The label is blank without a month, yet keeps an accessible name.
    lblYear->setAccessibleName(year ? tr("Year: %1").arg(year) : tr("Year"));
}

void TfrmReport::cboMonthChange()
{
    clearReport();
    showYear();
    const int month = cboMonth->currentIndex() + 1;
    // With no month chosen the report stays cleared.
    if (month < 1) return;
    const ReportMonth::TMonthLines data = ReportMonth::MonthDataLines(m_historyPath, SiteName(), ChosenYear(), month);
    // An error does not end the work: lines that came along with it are still drawn.
    if (!data.Error.isEmpty()) Dialogs().Error(QString(), data.Error);
    for (const QString& line : data.Lines) {
        // A line is a code, a colon and the hex text; one without a colon is skipped. Only the hex
        // text is trimmed, the code is passed on as it stands.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0) continue;
        ParseData(line.left(colon), line.mid(colon + 1).trimmed());
    }
    addSlice(m_tabs[0].Pie, QStringLiteral("9/10"), 9, TColors::clGreen);
    addSlice(m_tabs[0].Pie, QStringLiteral("1/10"), 1, TColors::clRed);
}

// Codes that FindCode does not know are ignored. It yields indices from 0, whereas addPoint counts
// tab and chart from 1.
void TfrmReport::ParseData(const QString& parameterCode, const QString& s)
{
    int tab = 0, quantity = 0;
    if (!ReportMonth::FindCode(parameterCode, tab, quantity)) return;
    QTableWidget* grid = m_tabs[tab].Grid;
    const TChartDef& def = ChartDefs[quantity];
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Two hex digits make a sample; an odd digit at the end is dropped.
    const qsizetype n = s.size() / 2;
    for (qsizetype i = 0; i < n; ++i) {
        bool ok = false;
        const uint pair = QStringView(s).mid(2 * i, 2).toUInt(&ok, 16);
        if (!ok) continue;  // not a hex pair: no sample
        // The byte is signed: "C4" is 196 and becomes -60, "0A" stays 10.
        const int sample = int(qint8(quint8(pair)));
        // Two samples a day: the first pair is at 0.5, the second at 1, and the 62nd at 31. The
        // time comes from the pair's position, so an unreadable pair leaves a hole and does not
        // move the later ones.
        const double time = double(i + 1) / 2.0;
        int row = 0;
        // An empty first cell means the blank row is still free. After that rows are appended, so
        // several codes of one band share the table and its numbering runs on.
        if (grid->item(0, 0) && !grid->item(0, 0)->text().isEmpty()) {
            row = grid->rowCount();
            grid->setRowCount(row + 1);
        }
        const QString cells[] = {QString::number(row + 1), QString::fromLatin1(def.RowName),
                                 locale.toString(time, 'g', 15),
                                 QString::number(sample) + QString::fromLatin1(def.Unit)};
        for (int c = 0; c < 4; ++c) grid->setItem(row, c, new QTableWidgetItem(cells[c]));
        addPoint(tab + 1, quantity + 1, time, sample);
    }
}

void TfrmReport::addPoint(int t, int k, double x, double y)
{
    QLineSeries* series = LineSeries(t, k);
    series->append(x, y);
    // A line needs two points: a lone one is drawn as its point.
    series->setPointsVisible(series->count() == 1);
    auto* bottom = static_cast<QValueAxis*>(series->attachedAxes().constLast());
    // The axis only grows here: x = 10.5 extends it to 11 days, which also changes the label
    // spacing to 2. clearReport shrinks it again.
    if (bottom->max() < x) setDays(bottom, int(std::ceil(x)));
    // A whole day is labelled; a code met again adds no second label.
    auto& labels = m_tabs[t - 1].Labels[k - 1];
    // Samples fall on half days: 2.5 gives 25, which is no multiple of 10, and 3 gives 30, which
    // is.
    const bool whole = int(x * 10) % 10 == 0;
    if (whole && std::none_of(labels.cbegin(), labels.cend(), [x](const auto& l) { return l.first == x; }))
        labels.append({x, QString::number(int(x))});
}

// t and k count from 1, as in the object names. k 5, the pie's chart, is valid here but not for
// LineSeries or PointLabels, whose arrays hold four entries.
QChart* TfrmReport::Chart(int t, int k) const { return m_tabs[t - 1].Charts[k - 1]; }
QLineSeries* TfrmReport::LineSeries(int t, int k) const { return m_tabs[t - 1].Lines[k - 1]; }
QPieSeries* TfrmReport::Pie(int t) const { return m_tabs[t - 1].Pie; }

QList<QPair<double, QString>> TfrmReport::PointLabels(int t, int k) const { return m_tabs[t - 1].Labels[k - 1]; }
