#pragma once
// The data-unit analyzer: the monitoring objects of one data unit in a grid,
// named for the current equipment type, and a parameter's dictionary entry
// explained on a double click.
#include "protocol/FrameAnalysis.h"
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QMenu;
class QAction;

class TfrmMapDataResolve : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMapDataResolve(QWidget* parent);

    // Puts the data unit into the input box and shows the window modally.
    void ShowFor(const QString& dataUnit);
    void ShowCommPackage(TObjectOrder order);
    void StringGridDblClick(int row);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QPlainTextEdit* mmoMapPack = nullptr;
    QTableWidget* StringGrid = nullptr;
    QPushButton* TeThemeButton1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* miDefault = nullptr;
    QAction* miParameterCode = nullptr;

    void clearGrid(int rows);
};
