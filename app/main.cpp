// FM_Client: the data module first, then the main window, whose first show
// opens the login window modally.
#include "DialogService.h"
#include "LoginF.h"
#include "MainF.h"
#include "NetD.h"
#include "PublicU.h"
#include "Widgets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <memory>

namespace {

// What the login window asks of the main window.
class TLoginBridge : public TLoginHost {
public:
    explicit TLoginBridge(TfrmMain& main) : m_main(main) {}
    TfrmLogin* Login = nullptr;

    void CommInfoHint(TLocalBase* owner, const QString& s, quint32 color) override
    {
        m_main.OnCommInfoHint(owner, s, color);
    }
    void OnRecQueryPack(TLocalBase* owner, const QString& code, const TCommPackList& lst) override
    {
        m_main.OnRecQueryPack(owner, code, lst);
    }
    void OnShowEquipmentWin(TLocalBase* owner, const QString& type, const QString& code) override
    {
        m_main.OnShowEquipmentWin(owner, type, code);
    }
    void LoginSucceeded(bool remote) override
    {
        if (remote)
            m_main.RemoteLoginSucceeded(Login->edtServerIp->text().trimmed());
        else
            m_main.LocalLoginSucceeded(Login->cboCom->currentText());
    }
    void ExitSoftware() override { QCoreApplication::exit(0); }

private:
    TfrmMain& m_main;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TdmNet dmNet(QStringLiteral("LocalData.mdb"), [](const QString& text) { Dialogs().Error(QString(), text); });
    Public().dmNet = &dmNet;
    TfrmMain frmMain(QCoreApplication::applicationDirPath());
    TLoginBridge bridge(frmMain);
    TfrmLogin frmLogin(bridge, frmMain.Link(), dmNet);
    bridge.Login = &frmLogin;
    // "Change User": the login window opens again with the user name field first.
    frmMain.OnChangeUser = [&] {
        SetTag(frmLogin.lblUserName, 1);
        frmLogin.exec();
    };
    frmMain.showMaximized();
    // The login opens once the main window is up, as its show handler would.
    QTimer::singleShot(0, &frmLogin, [&] { frmLogin.exec(); });
    const int rc = app.exec();
    Public().dmNet = nullptr;
    return rc;
}
