#pragma once
// The window of "Compare With File…" and "Apply Settings File…": a file's
// settings beside the booster's, differing rows first. In its apply use
// every settable row has a check box (the differing ones ticked), and after
// the set the column "Now Reported" shows what the booster reports.
#include "SettingsFile.h"
#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

class TfrmSettingsTable : public QDialog {
    Q_OBJECT
public:
    enum TColumn { colApply, colCode, colName, colBooster, colFile, colNow, colCount };

    TfrmSettingsTable(const TSettingsFile& booster, const TSettingsFile& file, const QString& fileName, bool apply,
                      QWidget* parent = nullptr);

    bool ApplyUse() const { return m_apply; }
    const TSettingsFile& File() const { return m_file; }
    // The file's rows ticked for sending, in table order.
    QList<TSettingsRow> Ticked() const;
    // Ticks or unticks the row of a code (tests, and the user by the box).
    void SetTicked(const QString& code, bool ticked);
    int DifferingRows() const { return m_differing; }
    int RowCount() const;
    // The code of a table row, the text of a cell.
    QString CodeAt(int row) const;
    QString CellText(int row, TColumn column) const;
    // The booster's values after a set: the column "Now Reported", and
    // per row whether it now holds the file's value.
    void ShowNowReported(const TSettingsFile& now);
    void SetStatus(const QString& text);
    QString Status() const;
    QPushButton* ApplyButton() const { return btnApplyTicked; }

signals:
    void ApplyRequested();

private:
    void SettingsTableWindowTextDisplay();

    TSettingsFile m_booster;
    TSettingsFile m_file;
    bool m_apply;
    int m_differing = 0;
    QLabel* lblSummary = nullptr;
    QLabel* lblStatus = nullptr;
    QTableWidget* tblSettings = nullptr;
    QPushButton* btnApplyTicked = nullptr;
    QPushButton* btnClose = nullptr;
};
