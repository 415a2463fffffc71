/*
 * Builds the dialog that shows a router's web page in an embedded browser view, with navigation
 * buttons and a text line about the router. Showing the window reads the router file and either
 * opens the current router's host or puts a hint in the label. The router list dialog is made
 * once, with the window, and gets this window as its TRouterView; ShowRouter and ShowNoRouter then
 * set page and label together. Page requests for a new window are turned back into this same view.
 */
#include "routers/RouterOperateF.h"
#include "widgets/DialogService.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineView>


TfrmRouterOperate::TfrmRouterOperate(const TRouterFile& file, QWidget* parent) : QDialog(parent), m_file(file)
{
    setObjectName(QStringLiteral("frmRouterOperate"));
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    btnBack = new QPushButton(this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnForward = new QPushButton(this);
    btnForward->setObjectName(QStringLiteral("btnForward"));
    btnRefresh = new QPushButton(this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnAdd = new QPushButton(this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    for (QPushButton* b : {btnBack, btnForward, btnRefresh, btnAdd}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press
        // one of them.
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    btnAdd->setFixedWidth(32);
    lblRouterInfo = new QLabel(this);
    lblRouterInfo->setObjectName(QStringLiteral("lblRouterInfo"));
    lblRouterInfo->setAccessibleName(tr("Router"));
    lblRouterInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bar->addWidget(lblRouterInfo, 1);
    outer->addLayout(bar);
    WebBrowser1 = new QWebEngineView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setAccessibleName(tr("Router page"));
    outer->addWidget(WebBrowser1, 1);

    connect(btnBack, &QPushButton::clicked, this, &TfrmRouterOperate::btnBackClick);
    connect(btnForward, &QPushButton::clicked, this, &TfrmRouterOperate::btnForwardClick);
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmRouterOperate::btnRefreshClick);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmRouterOperate::btnAddClick);
    // Qt sends an empty string when the mouse leaves a link, so NewURL does not keep an old
    // address.
    connect(WebBrowser1->page(), &QWebEnginePage::linkHovered, this, [this](const QString& url) { NewURL = url; });
    connect(WebBrowser1->page(), &QWebEnginePage::newWindowRequested, this,
            &TfrmRouterOperate::WebBrowser1NewWindow);

    // Passed twice: as the view to call back and as the parent widget. The unique_ptr member is
    // destroyed before the QWidget base deletes its children, so the dialog is freed just once.
    m_management = std::make_unique<TfrmRouterManagement>(m_file, this, this);
    RouterOperateWindowTextDisplay();
    resize(1024, 700);
}

TfrmRouterOperate::~TfrmRouterOperate() = default;

void TfrmRouterOperate::RouterOperateWindowTextDisplay()
{
    setWindowTitle(tr("Router Operate"));
    btnBack->setText(tr("Back"));
    btnForward->setText(tr("Forward"));
    btnRefresh->setText(tr("Refresh"));
    btnAdd->setText(QStringLiteral("+"));
    btnAdd->setToolTip(tr("Add Router"));
    btnAdd->setAccessibleName(tr("Add Router"));
}

void TfrmRouterOperate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window. Running FormShow for them would read the file again and throw away the page the user
    // had reached.
    if (!event->spontaneous()) FormShow();
}

void TfrmRouterOperate::FormShow()
{
    QString error;
    const QList<TRouterLine> lines = m_file.Read(&error);
    // A read error does not end the start: whatever lines Read returned are still used below.
    if (!error.isEmpty()) Dialogs().Error(QString(), error);
    const int current = CurrentRouter(lines);
    // A negative index means no current router. An empty list then gives the "add one" hint, a
    // list without a chosen host the "Select Host" hint.
    if (current >= 0) ShowRouter(lines[current]);
    else lblRouterInfo->setText(NoRouterText(!lines.isEmpty()));
}

QString TfrmRouterOperate::NoRouterText(bool listed)
{
    // The window opens on its own (FM_Client --routers): an empty view must
    // say where routers come from.
    return listed ? tr("No router is chosen as the host: press + and use Select Host on one.")
                  : tr("No router yet: press + (Add Router) to add one.");
}

void TfrmRouterOperate::navigate(const QString& address)
{
    // A router's host is usually typed bare ("192.168.1.1"): read it as a
    // browser's address bar would.
    WebBrowser1->setUrl(QUrl::fromUserInput(address));
}

void TfrmRouterOperate::ShowRouter(const TRouterLine& router)
{
    navigate(router.Host);
    // Loading runs asynchronously, so the label describes the router even while its page is still
    // loading or does not answer.
    lblRouterInfo->setText(router.InfoText());
}

void TfrmRouterOperate::ShowNoRouter()
{
    WebBrowser1->setUrl(QUrl(QStringLiteral("about:blank")));
    lblRouterInfo->setText(NoRouterText(false));
}

void TfrmRouterOperate::btnBackClick()
{
    WebBrowser1->back();
}

void TfrmRouterOperate::btnForwardClick()
{
    WebBrowser1->forward();
}

void TfrmRouterOperate::btnRefreshClick()
{
    WebBrowser1->reload();
}

void TfrmRouterOperate::btnAddClick()
{
    // exec returns only when the list closes; open returns at once and leaves the caller running
    // while the list is up.
    if (ModalManagement)
        m_management->exec();
    else
        m_management->open();
}

void TfrmRouterOperate::WebBrowser1NewWindow(QWebEngineNewWindowRequest& request)
{
    // Not opened in a window of its own (the request is left unanswered):
    // the same view goes there. The request names the address even when no
    // link was under the mouse (a script, the keyboard); the status text is
    // the fallback.
    const QUrl target = request.requestedUrl();
    // The requested address is a ready QUrl and is set directly, while NewURL is text and goes
    // through navigate. With neither, the page stays as it is.
    if (target.isValid() && !target.isEmpty())
        WebBrowser1->setUrl(target);
    else if (!NewURL.isEmpty())
        navigate(NewURL);
}
