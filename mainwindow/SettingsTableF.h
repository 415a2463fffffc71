#pragma once
// The window of "Compare With File…" and "Apply Settings File…": a file's
// settings beside the booster's, differing rows first. In its apply use
// every settable row has a check box (the differing ones ticked), and after
// the set the column "Now Reported" shows what the booster reports. Values
// compare as Apply sends them; a row whose shown value and value bytes
// disagree is flagged. The window is for the booster it was opened for.
#include "pages/SettingsFile.h"
#include <QDialog>
#include <QSet>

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
    // The settable rows that differ (only those are counted and coloured).
    int DifferingRows() const { return m_differing; }
    // Whether a row's shown value and value bytes disagree (on either side).
    bool Flagged(int row) const;
    // The booster the window was opened for (its code, type and name), and
    // whether the selection has left it or the tree was reloaded since.
    const TSettingsFile& Booster() const { return m_booster; }
    bool BoosterLeft() const { return m_boosterLeft; }
    void SetBoosterLeft();
    // "The selected booster changed; this window is for NAME."
    QString BoosterChangedText() const;
    int RowCount() const;
    // The code of a table row, the text of a cell.
    QString CodeAt(int row) const;
    QString CellText(int row, TColumn column) const;
    // The booster's values after a set: the column "Now Reported", and for
    // each row that was sent (`sent`: codes) whether it now holds the file's value.
    void ShowNowReported(const TSettingsFile& now, const QSet<QString>& sent);
    void SetStatus(const QString& text);
    QString Status() const;

signals:
    void ApplyRequested();

private:
    void SettingsTableWindowTextDisplay();

    TSettingsFile m_booster;
    TSettingsFile m_file;
    bool m_apply;
    int m_differing = 0;
    bool m_boosterLeft = false;
    QList<bool> m_flagged;  // per table row
    QLabel* lblSummary = nullptr;
    QLabel* lblStatus = nullptr;
    QTableWidget* tblSettings = nullptr;
    QPushButton* btnApplyTicked = nullptr;
    QPushButton* btnClose = nullptr;
};
