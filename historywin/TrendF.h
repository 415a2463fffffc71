// The trend window: how page values of one booster moved over a span, from
// History.db, one line per code (a step line for states and enumerations,
// their names on the axis), a second axis for a second unit, the statistics
// under the chart, new replies added while "Live" is ticked, and the shown
// points exported to .xlsx or the chart to PNG.
#pragma once

#include "history/TrendQuery.h"
#include "protocol/ValueFormat.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QChart;
class QChartView;
class QAbstractAxis;

class TfrmTrend : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTrend(QWidget* parent = nullptr);
    ~TfrmTrend() override;

    void SetHistoryFile(const QString& path) { m_historyFile = path; }
    // Shows `code` of booster `site` alone, over the chosen span.
    void ShowTrend(const QString& site, const QString& equipmentType, const QString& code);
    // Adds `code` as another line; of another booster it starts over.
    void AddTrend(const QString& site, const QString& equipmentType, const QString& code);
    // Whether "Add to Trend" of `code` of `site` adds a line.
    bool CanAdd(const QString& site, const QString& code) const;

    // A reply the recorder wrote: with "Live" ticked, its values of the shown
    // codes of this booster become points.
    void ReplyRecorded(const QString& site, const QDateTime& queryTime, const TCommPackList& lst);

    // Reads the lines again for the chosen span.
    void Reload();

    // The time the spans end at; tests replace it.
    std::function<QDateTime()> Clock = &QDateTime::currentDateTime;

    const QList<History::TTrendSeries>& Lines() const { return m_lines; }
    const QString& Site() const { return m_site; }
    QChart* Chart() const;
    QChartView* ChartView() const { return m_view; }
    QComboBox* SpanBox() const { return m_span; }
    QCheckBox* LiveBox() const { return m_live; }
    QLabel* StatsLabel() const { return m_stats; }
    // The vertical axis a line is drawn against.
    QAbstractAxis* AxisOf(int line) const { return line < m_lineAxes.size() ? m_lineAxes.at(line) : nullptr; }

    // The buttons' handlers, callable directly.
    void ExportClick();
    void PictureClick();

private:
    void redraw();
    void updateStats();

    QString m_historyFile;
    QString m_site;
    QString m_equipmentType;
    QList<History::TTrendSeries> m_lines;
    QList<QAbstractAxis*> m_lineAxes;
    QComboBox* m_span = nullptr;
    QCheckBox* m_live = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_picture = nullptr;
    QChartView* m_view = nullptr;
    QLabel* m_stats = nullptr;
};
