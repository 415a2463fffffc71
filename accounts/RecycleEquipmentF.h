#pragma once
// "Booster Recycle Bin": the boosters the user deleted from the tree, as the
// server keeps them ("*0D"); a row is restored into the user's tree, in the
// folder it had, or purged.
#include <QDialog>
#include <functional>

class QAction;
class QMenu;
class QTreeWidget;
class TfrmMain;

class TfrmRecycleEquipment : public QDialog {
    Q_OBJECT
public:
    static constexpr int RestoreWaitMs = 3000;

    // Registers the "0D" reply handler on the main window's link; `main`
    // outlives the window.
    explicit TfrmRecycleEquipment(TfrmMain& main, QWidget* parent = nullptr);
    ~TfrmRecycleEquipment() override;

    void RecycleEquipmentWindowTextDisplay();
    // The "0D" reply: records by "##@@", fields by ";@".
    void ServerCdsEquipmentRecycleBin(const QString& s);
    void PopupMenu1Popup();
    void miRestoreClick();
    void miDelClick();

    // The wait after a restore before the tree is loaded again (3000 ms);
    // tests shorten it. Events run during it.
    void SetRestoreWait(std::function<void(int ms)> wait) { m_restoreWait = std::move(wait); }

    QTreeWidget* ListView1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* miRestore = nullptr;
    QAction* miDel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    // The selected row's caption and ID code; false when none is selected.
    bool selectedRow(QString& name, QString& code) const;
    void removeRow(const QString& code);

    TfrmMain& m_main;
    std::function<void(int)> m_restoreWait;
};
