#pragma once
// "Booster Recycle Bin": the boosters the user deleted from the tree, as the
// server keeps them ("*0D"); a row is restored into the user's tree, in the
// folder it had, or purged.
#include <QDialog>
#include <QList>
#include <QTimer>

class QAction;
class QMenu;
class QPushButton;
class QTreeWidget;
class TBoosterEdits;
class TServerLink;

class TfrmRecycleEquipment : public QDialog {
    Q_OBJECT
public:
    static constexpr int RestoreWaitMs = 3000;

    // Registers the "0D" reply handler on `link`; a restore reloads the
    // tree through `edits`. Both outlive the window.
    TfrmRecycleEquipment(TServerLink& link, TBoosterEdits& edits, QWidget* parent = nullptr);
    ~TfrmRecycleEquipment() override;

    void RecycleEquipmentWindowTextDisplay();
    // The "0D" reply: records by "##@@", fields by ";@".
    void ServerCdsEquipmentRecycleBin(const QString& s);
    void PopupMenu1Popup();
    void miRestoreClick();
    void miDelClick();

    // A restore gives the server this long (3000 ms) to carry out its
    // statements before the tree is loaded again; tests shorten it.
    void SetRestoreWaitMs(int ms) { m_restoreWait.setInterval(ms); }
    // The restore wait ended: the oldest restore reloads the tree and the bin.
    void RestoreWaitEnded();
    // A restore is waiting for its reload.
    bool RestorePending() const { return !m_restores.isEmpty(); }

    // The rows the bin shows.
    int DeletedBoosterCount() const;
    // The name a row shows for a booster type ("01"): the dictionary's, as
    // the tree gives it; the type itself when the dictionary has none.
    static QString TypeText(const QString& type);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    // The selected row's caption and ID code; false when none is selected.
    bool selectedRow(QString& name, QString& code) const;
    void removeRow(const QString& code);
    // Restore and Delete act on the selected row: enabled only with one.
    void updateButtons();

    struct TRestore {
        QString User;
        QString Code;
    };
    QTreeWidget* ListView1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* miRestore = nullptr;
    QAction* miDel = nullptr;
    QPushButton* btnRestore = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnClose = nullptr;
    TServerLink& m_link;
    TBoosterEdits& m_edits;
    // Restores in the order they went out; each one waits its full time.
    QList<TRestore> m_restores;
    QTimer m_restoreWait;
};
