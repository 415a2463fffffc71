#pragma once
// Folder tools/: the field tools an installer uses on site. They use
// widgets/ and protocol/, and reach the unit only through the functions the
// application connects.
//
// The antenna position tool: for up to five trial positions the installer
// measures the outside signal strength of the booster's bands, then lets the
// tool name the best position. One panel per group of equipment types; the
// controls are found by name and Tag, as the main window's routing and the
// comparison expect.
#include "widgets/BoundBooster.h"
#include "tools/RssiCompare.h"

#include <QDateTime>
#include <QDialog>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

class TfrmRssiPosition : public QDialog {
    Q_OBJECT
public:
    static constexpr int WindowHeight = 295;
    static constexpr int NoPanelWidth = 457;

    explicit TfrmRssiPosition(QWidget* parent = nullptr);

    // Sends a request to the tool's booster (operate flag, data unit); the
    // application connects the main window's relay.
    std::function<void(const TCurrentBooster& booster, const QString& operateFlag, const QString& dictate)>
        SendDataToAdd;
    // The time a measurement is stamped with; tests replace it.
    std::function<QDateTime()> Clock = &QDateTime::currentDateTime;

    // Binds the tool to the current booster and shows its name and the panel
    // of its type, cleared. "Measure" is refused once the selection has left
    // that booster.
    void FormShow();
    const TCurrentBooster& Booster() const { return m_booster.Booster(); }
    // One resolved value of a reply while the tool is open.
    void ResolveParameter(const QString& paramCode, const QString& destContent);
    // The row of the last "Measure" (1 ... 5; 0 before the first).
    int QueryTag() const { return m_queryTag; }
    // The object name of the shown panel (pnBrava5, ...), empty when none is.
    QString ShownPanelName() const;

    // Blanks the values of wControl's row (every row when checkAll) and the
    // result text of wControl's panel, and paints its labels in the window
    // text colour again.
    static void ClearValueText(QWidget* wControl, bool checkAll);
    // The handlers of every "Measure" and "Compare" button and position caption.
    void btnQueryClick(QPushButton* button);
    void btnCompareClick(QPushButton* button);
    void lblPositionDblClick(QLabel* caption);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The panel an equipment type (two hex digits) shows, or nullptr.
    QFrame* PanelForType(const QString& equipmentType) const;

    QLabel* lblEquipmentName = nullptr;
    QLabel* lblNoPanel = nullptr;  // shown for types without a panel

    struct TPanelDef;
    QFrame* buildPanel(const TPanelDef& def);

    QList<QFrame*> m_panels;
    int m_queryTag = 0;
    TBoundBooster m_booster;
};
