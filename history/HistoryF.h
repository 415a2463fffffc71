// The history window: the alarm reports and the requests the client
// recorded in History.db, searched by site, time, state, mode and result.
// It only reads the file.
#pragma once

#include "HistorySearch.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
class QLineEdit;
class QTabWidget;
class QTimeEdit;
class QTreeWidget;
class QVBoxLayout;
class TCheckStringGrid;

// One booster as the window's site lists see it.
struct THistorySite {
    QString City;  // the user
    QString Area;  // the folder, or NoFolderArea
    QString Site;  // the name the history holds
};

inline constexpr const char* NoFolderArea = "(no folder)";

// The boosters of a loaded tree: every user's for the super user (the top
// nodes are users), the logged-in user's otherwise.
QList<THistorySite> HistorySitesFromTree(const QTreeWidget* tree, bool superUser, const QString& userName);

class TfrmHistory : public QDialog {
    Q_OBJECT
public:
    // The query groups; the seventh holds the middle-frequency table.
    static constexpr int GroupCount = 7;

    explicit TfrmHistory(QWidget* parent = nullptr);
    ~TfrmHistory() override;

    // Where History.db is; each search opens it read-only.
    void SetHistoryFile(const QString& path);
    // The boosters the lists offer, asked for when the window is shown.
    std::function<QList<THistorySite>()> SiteSource;
    // The equipment type the waiting requests are resolved for.
    std::function<QString()> EquipmentType;

    void HistoryWindowTextDisplay();
    // Reloads the city list; the application calls it before showing.
    void FormShow();

    // The first panel of a tab's status bar.
    QString AlertStatusText() const;
    QString QueryStatusText() const;

    void btnAlertSearchClick();
    void btnQuerySearchClick();
    void btnAlertExcelClick();
    void btnHistoryOutputExcelClick();
    void GroupButtonClick(int group);  // btnDeviceClick ... btnMiddleFrequencyClick
    int ExpandedGroup() const { return m_expanded; }
    const TParamInfoList& lstHistory() const { return m_lstHistory; }

    QTabWidget* pcHistory = nullptr;
    // Alert tab.
    QComboBox* cboAlertCity = nullptr;
    QComboBox* cboAlertArea = nullptr;
    QCheckBox* chkAlertSite = nullptr;
    QComboBox* cboAlertSite = nullptr;
    QDateEdit* dtpAlertStartDate = nullptr;
    QTimeEdit* dtpAlertStartTime = nullptr;
    QDateEdit* dtpAlertEndDate = nullptr;
    QTimeEdit* dtpAlertEndTime = nullptr;
    QCheckBox* chkReportAlertState = nullptr;
    QCheckBox* chkReportNormalState = nullptr;
    QPushButton* btnAlertSearch = nullptr;
    QPushButton* btnAlertExcel = nullptr;
    QFrame* pnAlert = nullptr;
    TCheckStringGrid* AlertGrid = nullptr;
    // Query tab.
    QComboBox* cboQueryCity = nullptr;
    QComboBox* cboQueryArea = nullptr;
    QCheckBox* chkQuerySite = nullptr;
    QComboBox* cboQuerySite = nullptr;
    QDateEdit* dtpQueryStartDate = nullptr;
    QTimeEdit* dtpQueryStartTime = nullptr;
    QDateEdit* dtpQueryEndDate = nullptr;
    QTimeEdit* dtpQueryEndTime = nullptr;
    QCheckBox* chkNormalQuery = nullptr;
    QCheckBox* chkCircleQuery = nullptr;
    QCheckBox* chkReturnSuccess = nullptr;
    QCheckBox* chkNoReturn = nullptr;
    QCheckBox* chkReturning = nullptr;
    QCheckBox* chkSendFail = nullptr;
    QPushButton* btnQuerySearch = nullptr;
    QPushButton* btnHistoryOutputExcel = nullptr;
    // Per group: the panel, its header bar, "+" button, caption, count label, grid.
    QFrame* pnGroup[GroupCount] = {};
    QFrame* pnGroupBar[GroupCount] = {};
    QPushButton* btnGroup[GroupCount] = {};
    QLabel* lblGroupCaption[GroupCount] = {};
    QLabel* lblGroupCount[GroupCount] = {};
    TCheckStringGrid* QueryGrid[GroupCount] = {};

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The city, area and site lists and the time range of one tab, wired to
    // its lists and to `changed`, which clears its results.
    class QGridLayout* buildFilterBar(const QString& tab, QComboBox*& city, QComboBox*& area, QCheckBox*& tick,
                                      QComboBox*& site, QDateEdit*& startDate, QTimeEdit*& startTime,
                                      QDateEdit*& endDate, QTimeEdit*& endTime, void (TfrmHistory::*changed)());
    QWidget* buildAlertTab();
    QWidget* buildQueryTab();
    void CreateAlertGrid();
    TCheckStringGrid* CreateQueryGrid(QWidget* panel);
    void cboAlertSiteChange();
    void cboQuerySiteChange();
    void cboCityChange(QComboBox* city, QComboBox* area, QComboBox* site);
    void cboAreaChange(QComboBox* city, QComboBox* area, QComboBox* site);
    void ClearGrid(TCheckStringGrid* grid);
    void ClearQueryGridInfo(int group);
    void GridQueryData();
    void setAlertStatus(const QString& text);
    void setQueryStatus(const QString& text);
    // Runs `search` on a read-only connection to the history file; the
    // file's or the search's failure, or empty.
    QString withHistory(const std::function<QString(QSqlDatabase&)>& search) const;
    // True when the range starts no later than it ends; otherwise says so.
    bool rangeInOrder(const QDateEdit* startDate, const QTimeEdit* startTime, const QDateEdit* endDate,
                      const QTimeEdit* endTime);
    History::TSiteFilter siteFilter(QCheckBox* tick, QComboBox* site) const;
    void exportTable(const struct TXlsxTable& table);

    void OnSetCompontShow(TCheckStringGrid* grid, int col, int row, QComboBox* combo);
    void OnComboBoxChange(TCheckStringGrid* grid, int col, int row, QComboBox* combo);
    const TParamRecord* findParam(const QString& site, const QString& code, const QString* name) const;

    QLabel* m_alertStatus = nullptr;
    QLabel* m_queryStatus = nullptr;
    QList<THistorySite> m_sites;
    TParamInfoList m_lstHistory;
    QString m_historyFile;
    int m_expanded = 0;
};
