#pragma once
// The monthly report: for the selected booster and a chosen month (its latest
// occurrence up to today, the year shown beside the month), the course of four measured quantities per band as tables and line
// charts, and a state pie per band. The month data lines come from the
// history database (ReportMonth.h).
#include <QDate>
#include <QDialog>
#include <QList>
#include <QPair>
#include <functional>

class QChart;
class QComboBox;
class QLabel;
class QLineSeries;
class QPieSeries;
class QTabWidget;
class QTableWidget;

class TfrmReport : public QDialog {
    Q_OBJECT
public:
    static constexpr int TabCount = 5;
    static constexpr int ChartsPerTab = 5;

    // `historyPath` is the history file the month data is read from.
    explicit TfrmReport(const QString& historyPath, QWidget* parent = nullptr);

    // Today's date: a month means its latest occurrence up to it (in January,
    // "December" is last year's); tests replace it.
    std::function<QDate()> Today = &QDate::currentDate;
    // The year of the chosen month, 0 when none is chosen.
    int ChosenYear() const;

    // Names the user and the booster; a month chosen before is read again,
    // for the booster now selected.
    void FormShow();
    // Rebuilds the report for the chosen month.
    void cboMonthChange();
    // Adds one code's samples (a hex text) to the matching tab.
    void ParseData(const QString& parameterCode, const QString& s);
    // The site the month data is read for: the booster name, or the unit's
    // ID code in local mode (as the history is recorded).
    static QString SiteName();

    // Tab, chart and series t (1-5), k (1-5; line series 1-4).
    QChart* Chart(int t, int k) const;
    QLineSeries* LineSeries(int t, int k) const;
    QPieSeries* Pie(int t) const;
    // The labels of chart tk's bottom axis with their x.
    QList<QPair<double, QString>> PointLabels(int t, int k) const;

private:
    QLabel* lblName = nullptr;
    QComboBox* cboMonth = nullptr;
    QLabel* lblYear = nullptr;  // the year of the chosen month
    QTabWidget* PageControl1 = nullptr;

    // What one tab shows.
    struct TTab {
        QTableWidget* Grid = nullptr;
        QChart* Charts[ChartsPerTab] = {};
        QLineSeries* Lines[ChartsPerTab - 1] = {};
        QPieSeries* Pie = nullptr;
        // The labels of the points at whole days, per line series.
        QList<QPair<double, QString>> Labels[ChartsPerTab - 1];
    };
    QWidget* buildTab(int t);
    void clearReport();
    void addPoint(int t, int k, double x, double y);
    void showYear();

    QString m_historyPath;
    TTab m_tabs[TabCount];
};
