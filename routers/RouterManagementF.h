#pragma once
// "Router Configuration": the routers of RouterFile.txt in a list, with add,
// modify, delete and "Select Host" (the router whose page the router window
// shows). The list and the edits are enabled alternately: browsing or editing.
#include "routers/RouterFile.h"

#include <QDialog>

class QAction;
class QFrame;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

// What the management window asks of the window that shows the router's page.
class TRouterView {
public:
    virtual ~TRouterView() = default;
    // Opens the router's host and describes the router.
    virtual void ShowRouter(const TRouterLine& router) = 0;
    // No router left: a blank page and no description.
    virtual void ShowNoRouter() = 0;
};

class TfrmRouterManagement : public QDialog {
    Q_OBJECT
public:
    // `view` (may be null) outlives the window.
    TfrmRouterManagement(const TRouterFile& file, TRouterView* view, QWidget* parent = nullptr);

    void RouterManagementWindowTextDisplay();
    void lstRouterClick();
    void btnAddClick();
    void btnSaveClick();
    void miModifyClick();
    void btnModifyClick();
    void btnCancelClick();
    void miDeleteClick();
    void miSelectHostClick();
    void PopupMenu1Popup();

    // The routers as the window holds them, in file order.
    const QList<TRouterLine>& Routers() const { return m_lines; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFrame* pnList = nullptr;
    QFrame* pnEdit = nullptr;
    QListWidget* lstRouter = nullptr;
    QLineEdit* edtName = nullptr;
    QLineEdit* edtHost = nullptr;
    QLineEdit* edtDescribe = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnModify = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnAdd = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* miSelectHost = nullptr;
    QAction* miModify = nullptr;
    QAction* miDelete = nullptr;

    void FormShow();
    void browsing();
    void editing(bool adding);
    void showFields(int row);
    // The checks of Save and Modify against every line but `skip`; false
    // after a box said what is wrong.
    bool fieldsAccepted(int skip);
    // Writes the file; false after a box said why it failed.
    bool save(const QList<TRouterLine>& lines);
    int selectedRow() const;
    void selectRow(int row);
    void clearFields();

    TRouterFile m_file;
    TRouterView* m_view;
    QList<TRouterLine> m_lines;
};
