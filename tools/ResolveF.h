#pragma once
// The frame analyzer: one frame copied from the communication log, taken
// apart layer by layer in a tree (the tree AnalyzeFrame builds); its data
// unit goes on to the data-unit analyzer.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class TfrmMapDataResolve;

class TfrmResolve : public QDialog {
    Q_OBJECT
public:
    explicit TfrmResolve(QWidget* parent);

    // Puts the text into the input box, shows the window modally and
    // analyses the text at once.
    void ShowFor(const QString& text);
    void btnResolvePackClick();
    void btnMapPackClick();

    QString MapPackageStr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QPlainTextEdit* mmoResolvePack = nullptr;
    QTreeWidget* TreeView = nullptr;
    QPushButton* btnResolvePack = nullptr;
    QPushButton* btnMapPack = nullptr;
    TfrmMapDataResolve* frmMapDataResolve = nullptr;
};
