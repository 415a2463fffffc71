// The history window: the alarm reports and the requests the client
// recorded in History.db, searched by site, time, state, mode and result.
// It only reads the file.
#pragma once

#include "historywin/HistoryFilterBar.h"
#include "history/HistorySearch.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
class QLineEdit;
class QTabWidget;
class QVBoxLayout;
class TCheckStringGrid;

class TfrmHistory : public QDialog {
    Q_OBJECT
public:
    // The query groups; the seventh holds the middle-frequency table.
    static constexpr int GroupCount = 7;

    explicit TfrmHistory(QWidget* parent = nullptr);
    ~TfrmHistory() override;

    // Where History.db is; each search opens it read-only.
    void SetHistoryFile(const QString& path);
    // The equipment type the waiting requests are resolved for.
    std::function<QString()> EquipmentType;

    void HistoryWindowTextDisplay();
    // Reloads the lists with the boosters offered now; the application
    // calls it before showing.
    void FormShow(const QList<THistorySite>& sites);

    // The first panel of a tab's status bar.
    QString AlertStatusText() const;
    QString QueryStatusText() const;

    void btnAlertSearchClick();
    // Starts the query-tab search on its own thread; the window stays live,
    // says "Querying..." and offers Cancel until QuerySearchDone.
    void btnQuerySearchClick();
    void btnQueryCancelClick();
    bool QuerySearching() const { return m_query != nullptr; }
    void btnAlertExcelClick();
    void btnHistoryOutputExcelClick();
    void GroupButtonClick(int group);  // btnDeviceClick ... btnMiddleFrequencyClick
    int ExpandedGroup() const { return m_expanded; }
    // The stem of a group's control names: pn<stem>, pn<stem>Bar, btn<stem>,
    // lbl<stem>Count and the grid pn<stem>Grid.
    static QString GroupStem(int group);
    const TParamInfoList& lstHistory() const { return m_lstHistory; }
    // Shows `rows` as a search's result, each in the grid of its group.
    void ShowQueryRows(TParamInfoList rows);

signals:
    // The search started last has ended: shown, failed or cancelled.
    void QuerySearchDone();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTabWidget* pcHistory = nullptr;
    // Alert tab.
    THistoryFilterBar* m_alertFilter = nullptr;
    QCheckBox* chkReportAlertState = nullptr;
    QCheckBox* chkReportNormalState = nullptr;
    QPushButton* btnAlertSearch = nullptr;
    QPushButton* btnAlertExcel = nullptr;
    QFrame* pnAlert = nullptr;
    TCheckStringGrid* AlertGrid = nullptr;
    // Query tab.
    THistoryFilterBar* m_queryFilter = nullptr;
    QCheckBox* chkNormalQuery = nullptr;
    QCheckBox* chkCircleQuery = nullptr;
    QCheckBox* chkReturnSuccess = nullptr;
    QCheckBox* chkNoReturn = nullptr;
    QCheckBox* chkReturning = nullptr;
    QCheckBox* chkSendFail = nullptr;
    QPushButton* btnQuerySearch = nullptr;
    QPushButton* btnQueryCancel = nullptr;
    QPushButton* btnHistoryOutputExcel = nullptr;
    // Per group: the panel, its header bar, "+" button, caption, count label, grid.
    QFrame* pnGroup[GroupCount] = {};
    QFrame* pnGroupBar[GroupCount] = {};
    QPushButton* btnGroup[GroupCount] = {};
    QLabel* lblGroupCaption[GroupCount] = {};
    QLabel* lblGroupCount[GroupCount] = {};
    TCheckStringGrid* QueryGrid[GroupCount] = {};

    QWidget* buildAlertTab();
    QWidget* buildQueryTab();
    void CreateAlertGrid();
    TCheckStringGrid* CreateQueryGrid(QWidget* panel);
    void cboAlertSiteChange();
    void cboQuerySiteChange();
    void ClearGrid(TCheckStringGrid* grid);
    void ClearQueryGridInfo(int group);
    void GridQueryData();
    void setAlertStatus(const QString& text);
    void setQueryStatus(const QString& text);
    // Runs `search` on a read-only connection to the history file; the
    // file's or the search's failure, or empty.
    // Why the history file cannot be searched before it is opened, or empty.
    QString historyMissing() const;
    QString withHistory(const std::function<QString(QSqlDatabase&)>& search) const;
    // True when the range starts no later than it ends; otherwise says so.
    bool rangeInOrder(const THistoryFilterBar& filter);
    void exportTable(const struct TXlsxTable& table);

    void OnSetCompontShow(TCheckStringGrid* grid, int col, int row, QComboBox* combo);
    void OnComboBoxChange(TCheckStringGrid* grid, int col, int row, QComboBox* combo);
    const TParamRecord* findParam(const QString& site, const QString& code, const QString* name) const;

    QLabel* m_alertStatus = nullptr;
    QLabel* m_queryStatus = nullptr;
    TParamInfoList m_lstHistory;
    // One search on its thread: what it found, kept until the window takes it.
    struct TQueryJob;
    std::shared_ptr<TQueryJob> m_query;  // the search whose result is awaited
    void queryFinished(const std::shared_ptr<TQueryJob>& job);
    void dropQuery();
    QString m_historyFile;
    int m_expanded = 0;
};
