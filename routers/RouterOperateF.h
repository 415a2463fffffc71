#pragma once
// "Router Operate": the current host's web page in an embedded browser, with
// back, forward and refresh, a line describing the router, and "+" for the
// router list. Links that ask for a new window open in this one.
#include "routers/RouterManagementF.h"
#include "routers/RouterWindowModule.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QWebEngineNewWindowRequest;
class QWebEngineView;

class TfrmRouterOperate : public QDialog, public TRouterView {
    Q_OBJECT
public:
    TfrmRouterOperate(const TRouterFile& file, QWidget* parent = nullptr);
    ~TfrmRouterOperate() override;

    void RouterOperateWindowTextDisplay();
    void btnBackClick();
    void btnForwardClick();
    void btnRefreshClick();
    void btnAddClick();

    void ShowRouter(const TRouterLine& router) override;
    void ShowNoRouter() override;

    // What the router line says while no router is shown: how to get one.
    static QString NoRouterText(bool listed);

    TfrmRouterManagement& Management() { return *m_management; }
    // "+" opens the router list modally; tests turn this off to drive it.
    bool ModalManagement = true;

    // The browser's last status text: the address of the link under the mouse.
    QString NewURL;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWebEngineView* WebBrowser1 = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnForward = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnAdd = nullptr;
    QLabel* lblRouterInfo = nullptr;

    void FormShow();
    void navigate(const QString& address);
    void WebBrowser1NewWindow(QWebEngineNewWindowRequest& request);

    TRouterFile m_file;
    std::unique_ptr<TfrmRouterManagement> m_management;
};
