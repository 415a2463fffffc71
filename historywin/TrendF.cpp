/*
 * Plots the recorded values of one or more codes of a single site over a chosen span, with a line
 * of statistics for each and export to a table or picture. m_lines is the shared state: ShowTrend
 * and AddTrend put codes into it, Reload fills them from the history file, and ReplyRecorded
 * appends live replies. Both of these end in redraw, which builds a new chart from m_lines and
 * then calls updateStats. Changing the span runs Reload again.
 */
#include "historywin/TrendF.h"
#include "history/HistorySchema.h"
#include "historywin/XlsxExport.h"

#include "widgets/DialogService.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QSqlDatabase>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

using namespace History;

namespace {

// Used for the statistics and the exported times alike, so that both read the same.
const QString Fmt = QString::fromLatin1(TimeFormat);
// Line colours in the order the codes were added.
const QColor Colours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c),
                          QColor(0x94, 0x67, 0xbd), QColor(0xff, 0x7f, 0x0e)};

// What a line's axis is keyed by: lines of one unit share an axis; a step
// line has the axis of its own names.
QString AxisKey(const TTrendParam& p)
{
    // The prefixes keep a code from matching a unit of the same text. Value lines without a unit
    // all get the key "unit:" and so share one axis.
    return p.Kind == TTrendKind::Steps ? QStringLiteral("steps:") + p.Code : QStringLiteral("unit:") + p.Unit;
}

// For example "Gain (dB)"; the code stands in for a missing name.
QString LineTitle(const TTrendParam& p)
{
    const QString name = p.Name.isEmpty() ? p.Code : p.Name;
    return p.Unit.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, p.Unit);
}

// Values are doubles and level keys whole numbers, hence the rounding before the comparison. A
// state without a level of its own falls through and is shown as a number.
QString ValueText(const TTrendParam& p, double v)
{
    if (p.Kind == TTrendKind::Steps)
        for (const TTrendLevel& l : p.Levels)
            if (l.Key == int(std::lround(v))) return l.Name;
    return QString::number(v, 'g', 10);
}

} // namespace

TfrmTrend::TfrmTrend(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTrend"));
    setWindowTitle(tr("Trend"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1000, 640);  // within 1366 x 768 with the window frame

    auto* top = new QHBoxLayout;
    auto* spanLabel = new QLabel(tr("Span"), this);
    m_span = new QComboBox(this);
    m_span->setObjectName(QStringLiteral("cboSpan"));
    m_span->setAccessibleName(tr("Span"));
    spanLabel->setBuddy(m_span);
    // The seconds travel as item data, and Reload takes them from there; a span that is not
    // positive means no time limit.
    for (const TTrendSpan& s : TrendSpans) m_span->addItem(QString::fromLatin1(s.Text), s.Seconds);
    // Set before the signal is connected, so the constructor does not start a Reload.
    m_span->setCurrentIndex(1);  // 24 hours
    m_live = new QCheckBox(tr("Live"), this);
    m_live->setObjectName(QStringLiteral("chkLive"));
    m_live->setAccessibleName(tr("Live"));
    m_export = new QPushButton(tr("Export to .xlsx"), this);
    m_export->setObjectName(QStringLiteral("btnExport"));
    m_picture = new QPushButton(tr("Save as PNG"), this);
    m_picture->setObjectName(QStringLiteral("btnPicture"));
    top->addWidget(spanLabel);
    top->addWidget(m_span);
    top->addWidget(m_live);
    top->addStretch();
    top->addWidget(m_export);
    top->addWidget(m_picture);

    // This first chart is a placeholder until redraw replaces it, so nothing should hold on to it
    // or connect to it.
    m_view = new QChartView(new QChart, this);
    m_view->setObjectName(QStringLiteral("chtTrend"));
    m_view->setAccessibleName(tr("Trend chart"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_stats = new QLabel(this);
    m_stats->setObjectName(QStringLiteral("lblStats"));
    m_stats->setAccessibleName(tr("Statistics"));
    m_stats->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_stats);

    // The Live box needs no connection: ReplyRecorded looks at it for each reply. Ticking it
    // therefore does not read the file again.
    connect(m_span, &QComboBox::currentIndexChanged, this, [this] { Reload(); });
    connect(m_export, &QPushButton::clicked, this, &TfrmTrend::ExportClick);
    connect(m_picture, &QPushButton::clicked, this, &TfrmTrend::PictureClick);
}

TfrmTrend::~TfrmTrend() = default;

// The pointer holds until the next redraw, which deletes the chart.
QChart* TfrmTrend::Chart() const { return m_view->chart(); }

// Starts over with one code. As the list is empty by then, AddTrend accepts the code without
// asking CanAdd.
void TfrmTrend::ShowTrend(const QString& site, const QString& equipmentType, const QString& code)
{
    m_lines.clear();
    m_site = site;
    m_equipmentType = equipmentType;
    AddTrend(site, equipmentType, code);
}

// Says whether a code may join the lines shown: same site and not there yet. With no lines the
// answer is false, as there is nothing to add to.
bool TfrmTrend::CanAdd(const QString& site, const QString& code) const
{
    if (m_lines.isEmpty() || site != m_site) return false;
    for (const TTrendSeries& s : m_lines)
        if (s.Param.Code == code.toUpper()) return false;
    return true;
}

void TfrmTrend::AddTrend(const QString& site, const QString& equipmentType, const QString& code)
{
    // One chart shows one site, so another site's code replaces the lines.
    if (site != m_site) m_lines.clear();
    m_site = site;
    m_equipmentType = equipmentType;
    // The empty list is tested first because CanAdd refuses it. A code already shown returns here
    // without a new read.
    if (!m_lines.isEmpty() && !CanAdd(site, code)) return;
    TTrendSeries s;
    // Only the description is set here; the points and statistics come with Reload.
    s.Param = TrendParam(code, equipmentType);
    m_lines.append(s);
    setWindowTitle(tr("Trend - %1").arg(site));
    Reload();
}

void TfrmTrend::Reload()
{
    const qint64 seconds = m_span->currentData().toLongLong();
    // Read once, so that the requests for all lines end at the same moment.
    const QDateTime now = Clock();
    auto request = [&](const TTrendSeries& line) {
        TTrendRequest r;
        r.Site = m_site;
        r.Code = line.Param.Code;
        r.EquipmentType = m_equipmentType;
        // A span of 3600 asks for the hour up to now; otherwise Since and Until stay unset.
        if (seconds > 0) {
            r.Since = now.addSecs(-seconds);
            r.Until = now;
        }
        return r;
    };
    // Nothing recorded yet: the lines stay empty rather than a file being made.
    auto query = [&](QSqlDatabase& db) {
        // Each line is replaced whole by its result; the request is built from the old line's code
        // before the assignment.
        for (TTrendSeries& line : m_lines) line = QueryTrend(db, request(line));
    };
    // The file is looked for first, and WithReadOnly is not called without it. An empty text from
    // WithReadOnly means success.
    const bool read = QFileInfo::exists(m_historyFile) && History::WithReadOnly(m_historyFile, query).isEmpty();
    // A failure part way could leave some lines new and others old, so all are emptied. Param is
    // kept: it carries the title, and the code for the next Reload.
    if (!read)
        for (TTrendSeries& line : m_lines) line = TTrendSeries{line.Param, {}, {}, 0, false, QString()};
    redraw();
}

// Appends a recorded reply to the lines shown without reading the file. Ignored unless Live is
// ticked and the reply is from the site shown.
void TfrmTrend::ReplyRecorded(const QString& site, const QDateTime& queryTime, const TCommPackList& lst)
{
    if (!m_live->isChecked() || site != m_site || m_lines.isEmpty()) return;
    bool added = false;
    for (const TCommPackInfo& item : lst) {
        for (TTrendSeries& line : m_lines) {
            if (line.Param.Code != item.ParamCode) continue;
            TTrendPoint p;
            p.Time = TrendTime(queryTime);
            // A reply without a usable value is still added, as a gap, so that the line breaks
            // there instead of running across.
            p.Gap = !TrendValue(line.Param, item.DestContent, &p.Value);
            AddTrendPoint(line, p);
            added = true;
        }
    }
    // One redraw for the whole list, however many of its items matched.
    if (added) redraw();
}

void TfrmTrend::redraw()
{
    // A new chart each time: axes removed from a shown chart leave their
    // labels painted.
    QChart* old = m_view->chart();
    auto* chart = new QChart;
    // The new chart goes in first: setChart gives up ownership of the old one without deleting it,
    // so it is deleted here once the view no longer shows it.
    m_view->setChart(chart);
    delete old;
    // These pointers belong to the axes of the chart just deleted.
    m_lineAxes.clear();

    auto* timeAxis = new QDateTimeAxis;
    timeAxis->setFormat(QStringLiteral("MM-dd HH:mm"));
    timeAxis->setTitleText(tr("Time"));
    chart->addAxis(timeAxis, Qt::AlignBottom);
    QDateTime first, last;
    for (const TTrendSeries& line : m_lines)
        if (!line.Points.isEmpty()) {
            // Looking at the first and last point is enough as long as each line's points are in
            // time order. With no points at all both times stay invalid and go to TrendTimeRange
            // like that.
            if (!first.isValid() || line.Points.first().Time < first) first = line.Points.first().Time;
            if (!last.isValid() || line.Points.last().Time > last) last = line.Points.last().Time;
        }
    // Points carry the stored wall clock; the axis shows local time, so
    // they are drawn shifted by the local offset (taken once, at the span's end).
    const QDateTime now = Clock();
    // At UTC+2 the shift is 7200000 ms: a stored 14:00 counted as UTC is moved to 12:00 UTC, which
    // the axis shows as 14:00 local time. The range and the points must be shifted alike.
    const qint64 shiftMs = qint64(now.offsetFromUtc()) * 1000;
    const TTrendRange range = TrendTimeRange(first, last, now, m_span->currentData().toLongLong());
    timeAxis->setRange(QDateTime::fromMSecsSinceEpoch(range.From.toMSecsSinceEpoch() - shiftMs),
                       QDateTime::fromMSecsSinceEpoch(range.To.toMSecsSinceEpoch() - shiftMs));

    QHash<QString, QAbstractAxis*> axes;
    int colour = 0;
    for (const TTrendSeries& line : m_lines) {
        const TTrendParam& p = line.Param;
        const QString key = AxisKey(p);
        QAbstractAxis* axis = axes.value(key);
        // The colours repeat after five lines: the sixth has the first one's.
        const QColor c = Colours[colour++ % std::size(Colours)];
        // The first line with a key builds the axis and lends it its colour; later ones with that
        // key reuse it.
        if (!axis) {
            if (p.Kind == TTrendKind::Steps) {
                auto* cat = new QCategoryAxis;
                cat->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
                int lo = 0, hi = 0;
                for (const TTrendLevel& l : p.Levels) {
                    // QCategoryAxis ignores a category whose value is not above the previous one,
                    // so the levels must come in rising key order.
                    cat->append(l.Name, l.Key);
                    lo = qMin(lo, l.Key);
                    hi = qMax(hi, l.Key);
                }
                // Half a step of room at both ends: levels 0 to 3 give -0.5 to 3.5, which keeps
                // the outer levels off the border. 0 is always within the range.
                cat->setRange(lo - 0.5, hi + 0.5);
                axis = cat;
            } else {
                auto* value = new QValueAxis;
                // 0 to 1 stays in place when no line on this axis has a value.
                double lo = 0, hi = 1;
                bool any = false;
                for (const TTrendSeries& other : m_lines) {
                    // Covers all lines that will share the axis, not just the current one: -60 to
                    // -40 and -75 to -50 together give -75 to -40.
                    if (AxisKey(other.Param) != key || other.Stats.Count == 0) continue;
                    lo = any ? qMin(lo, other.Stats.Min) : other.Stats.Min;
                    hi = any ? qMax(hi, other.Stats.Max) : other.Stats.Max;
                    any = true;
                }
                const TTrendAxis nice = NiceTrendAxis(lo, hi);
                value->setRange(nice.Min, nice.Max);
                value->setTickCount(nice.Ticks);
                value->setMinorTickCount(0);
                value->setLabelFormat(QStringLiteral("%.") + QString::number(nice.Decimals) + QStringLiteral("f"));
                axis = value;
            }
            // A shared axis is titled by its unit, as a single line's name would be wrong for the
            // others.
            axis->setTitleText(p.Kind == TTrendKind::Steps ? (p.Name.isEmpty() ? p.Code : p.Name)
                                                           : (p.Unit.isEmpty() ? LineTitle(p) : p.Unit));
            axis->setLinePenColor(c);
            chart->addAxis(axis, axes.isEmpty() ? Qt::AlignLeft : Qt::AlignRight);
            axes.insert(key, axis);
        }
        // One entry for each line in the order of m_lines, so a shared axis appears several times.
        m_lineAxes << axis;

        // A gap ends a stretch: each stretch of returned values is its own
        // series, all but the first without a legend entry.
        QList<QList<QPointF>> stretches(1);
        const bool steps = p.Kind == TTrendKind::Steps;
        double tail = 0;  // a step line's stretch reaches its last point's time
        // Repeated step values are not stored, so the last corner may lie before the last reading.
        // With 1 read at 10:00, 10:05 and 10:10, only 10:00 is stored, and this adds the point at
        // 10:10.
        auto close = [&] {
            QList<QPointF>& open = stretches.last();
            if (steps && !open.isEmpty() && open.last().x() < tail) open.append(QPointF(tail, open.last().y()));
        };
        for (int i = 0; i < line.Points.size(); ++i) {
            const TTrendPoint& pt = line.Points.at(i);
            if (pt.Gap) {
                close();
                // Gaps at the start or in a row find the last stretch empty and open no further
                // one.
                if (!stretches.last().isEmpty()) stretches.append(QList<QPointF>());
                continue;
            }
            const double x = double(pt.Time.toMSecsSinceEpoch() - shiftMs);
            // Set before a repeated value is skipped below, since close needs the time of that
            // reading too.
            tail = x;
            // A step holds its value until one differs.
            if (steps && !stretches.last().isEmpty()) {
                if (stretches.last().last().y() == pt.Value) continue;
                // Makes the upright edge: 0 at 10:00 and 1 at 10:05 become (10:00, 0), (10:05, 0),
                // (10:05, 1).
                stretches.last().append(QPointF(x, stretches.last().last().y()));
            }
            stretches.last().append(QPointF(x, pt.Value));
        }
        close();
        // A gap at the end leaves an empty stretch behind. The only stretch is kept even when
        // empty, so a line without values still has its legend entry.
        if (stretches.last().isEmpty() && stretches.size() > 1) stretches.removeLast();
        bool named = false;
        for (const QList<QPointF>& points : std::as_const(stretches)) {
            auto* series = new QLineSeries;
            series->setName(LineTitle(p));
            series->setColor(c);
            // A single point draws no line, so it is shown as a mark.
            series->setPointsVisible(points.size() == 1);
            series->replace(points);
            // The series must be on the chart before its axes are attached, and the legend has no
            // marker for it until then.
            chart->addSeries(series);
            series->attachAxis(timeAxis);
            series->attachAxis(axis);
            const QList<QLegendMarker*> markers = chart->legend()->markers(series);
            for (QLegendMarker* m : markers) m->setVisible(!named);
            named = true;
        }
    }
    chart->legend()->setVisible(!m_lines.isEmpty());
    chart->setTitle(m_lines.isEmpty() ? QString() : m_site);
    updateStats();
}

// Writes one text line for each series. The error and the empty case come first, because the
// minimum, maximum and last value mean nothing without a counted value.
void TfrmTrend::updateStats()
{
    QStringList lines;
    for (const TTrendSeries& s : std::as_const(m_lines)) {
        const TTrendParam& p = s.Param;
        if (!s.Error.isEmpty()) {
            lines << QStringLiteral("%1: %2").arg(LineTitle(p), s.Error);
            continue;
        }
        if (s.Stats.Count == 0) {
            lines << tr("%1: no value in this span").arg(LineTitle(p));
            continue;
        }
        const TTrendStats& st = s.Stats;
        if (p.Kind == TTrendKind::Steps) {
            // A mean of state numbers means nothing: how often it changed,
            // and for a lamp how long it was lit.
            const QString alarm = p.Lamp ? tr("in alarm %1% of the time, ")
                                               .arg(QString::number(100 * st.AlarmShare(), 'f', 1))
                                         : QString();
            // All texts go in through one arg call, so a "%1" within a name is not taken for a
            // placeholder. For a step line that is no lamp, %2 is empty.
            lines << tr("%1: %2%3 %4, last %5 at %6")
                         .arg(LineTitle(p), alarm, QString::number(st.Changes),
                              st.Changes == 1 ? tr("change") : tr("changes"),
                              ValueText(p, st.Last), st.LastTime.toString(Fmt));
            continue;
        }
        lines << QStringLiteral("%1: min %2 at %3, max %4 at %5, mean %6, last %7 at %8")
                     .arg(LineTitle(p), ValueText(p, st.Min), st.MinTime.toString(Fmt), ValueText(p, st.Max),
                          st.MaxTime.toString(Fmt), QString::number(st.Mean, 'f', 2), ValueText(p, st.Last),
                          st.LastTime.toString(Fmt));
    }
    m_stats->setText(lines.join(QLatin1Char('\n')));
}

void TfrmTrend::ExportClick()
{
    // Holds the points as stored, line after line, including repeated step values that the chart
    // leaves out. The cells of a row must keep the order of these headers.
    TXlsxTable table;
    table.Headers = {tr("Time"), tr("Code"), tr("Name"), tr("Value"),
                     tr("Unit")};
    for (const TTrendSeries& s : std::as_const(m_lines))
        for (const TTrendPoint& pt : s.Points) {
            // A state or enumeration goes out by its name; a gap as an empty value.
            const QString value = pt.Gap ? QString()
                                  : s.Param.Kind == TTrendKind::Steps ? ValueText(s.Param, pt.Value)
                                                                      : QString::number(pt.Value, 'g', 15);
            table.Rows << QStringList{pt.Time.toString(Fmt), s.Param.Code, s.Param.Name, value, s.Param.Unit};
        }
    const QString path = AskSavePath(windowTitle(), QStringLiteral("Trend"), QStringLiteral("xlsx"));
    // An empty path means no file was chosen, so nothing is written or reported.
    if (path.isEmpty()) return;
    const QString error = TXlsxExport::Write(path, table, QStringLiteral("Trend"));
    if (!error.isEmpty()) Dialogs().Error(windowTitle(), error);
}

void TfrmTrend::PictureClick()
{
    const QString path = AskSavePath(windowTitle(), QStringLiteral("Trend"), QStringLiteral("png"));
    if (path.isEmpty()) return;
    // Saves the chart view as it is on screen, at its present size and without the statistics
    // below it. The format is named, so it does not depend on the file's ending.
    if (!m_view->grab().save(path, "PNG")) Dialogs().Error(windowTitle(), tr("Cannot write %1").arg(path));
}
