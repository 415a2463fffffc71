// The login window's remote mode: connecting to the server, the login
// request and its answer ("*09"), and the registration and password
// recovery windows it opens.
#include "accounts/LoginF.h"

#include "accounts/AccountInput.h"
#include "store/ClientConfig.h"
#include "widgets/DialogService.h"
#include "accounts/FindPasswordF.h"
#include "channels/LocalCom.h"
#include "store/NetD.h"
#include "protocol/OrbelError.h"
#include "protocol/PublicU.h"
#include "accounts/RegistF.h"
#include "channels/ServerLink.h"
#include "channels/ServerMessages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString ConnectFailedText()
{
    return TfrmLogin::tr("Connection to server failed, Please verify the Server Address is correct.");
}

QString EnterServerText() { return TfrmLogin::tr("Please enter the server IP or Domain name."); }

}  // namespace

void TfrmLogin::RemoteLogin()
{
    if (m_localCom) m_localCom->CloseCom();
    if (edtUserName->text().isEmpty()) {
        Dialogs().Information(QString(), tr("Please enter the user name."));
        edtUserName->setFocus();
        return;
    }
    // A separator would end the message early or split its fields.
    const ServerMessage::TMessage login = ServerMessage::Login(edtUserName->text(), edtPassword->text());
    if (login.Refused()) {
        Dialogs().Information(QString(), login.Refusal);
        (login.Field == ServerMessage::Password ? edtPassword : edtUserName)->setFocus();
        return;
    }
    btnLogin->setEnabled(false);
    btnExit->setEnabled(false);
    // This login replaces whatever the reconnect timer would do.
    m_link.StopReconnect();
    // The user name and password logged in with are the press's, not what
    // the fields hold when the link is up or the answer comes.
    const QString user = edtUserName->text();
    const QString password = edtPassword->text();
    if (m_link.IsConnected()) {
        sendLogin(login.Text, user, password);
        return;
    }
    connectThen([this, message = login.Text, user, password](bool connected) {
        if (connected) sendLogin(message, user, password);
        else loginNotSent();
    });
}

void TfrmLogin::connectThen(std::function<void(bool connected)> then)
{
    m_connecting = true;
    const QString server = edtServerIp->text().trimmed();
    lblLoadHint->setText(tr("Connecting to %1\u2026").arg(server));
    m_link.ConnectToSocketServer(server, this, [this, then = std::move(then)](bool connected) {
        m_connecting = false;
        lblLoadHint->clear();
        then(connected);
    });
}

void TfrmLogin::sendLogin(const QString& message, const QString& user, const QString& password)
{
    lblLoadHint->setText(tr("Please wait,login..."));
    m_loginRequest = m_link.SendRequest(message, TRequestRecord::For(0x09, 0x09, this)
                                                         .With(ServerMessage::UserName, user)
                                                         .With(ServerMessage::Password, password));
    if (m_loginRequest != 0) {
        timLoginReply.start();
        return;
    }
    lblLoadHint->clear();
    loginNotSent();
}

void TfrmLogin::loginNotSent()
{
    Dialogs().Error(QString(), ConnectFailedText());
    btnLogin->setEnabled(true);
    btnExit->setEnabled(true);
}

void TfrmLogin::LoginAttemptDone()
{
    btnLogin->setEnabled(true);
    btnExit->setEnabled(true);
    lblLoadHint->clear();
}

void TfrmLogin::timLoginReplyTimer()
{
    if (m_loginRequest == 0) return;
    // A late answer is then one that nobody asked for.
    m_link.Forget(m_loginRequest);
    m_loginRequest = 0;
    timLoginReply.stop();
    LoginAttemptDone();
    Dialogs().Error(QString(), ConnectFailedText());
}

void TfrmLogin::ServerCdsUserLogin(const QString& s, const TRequestRecord& request)
{
    if (request.Id != m_loginRequest) return;
    m_loginRequest = 0;
    timLoginReply.stop();

    // The refusals do not wait for OK: the dispatcher that runs this
    // handler goes on meanwhile.
    if (s == QLatin1String("01")) {
        Dialogs().InformationNotice(QString(), LoginFailureText(s));
        edtUserName->setFocus();
    } else if (s == QLatin1String("02")) {
        Dialogs().ErrorNotice(QString(), LoginFailureText(s));
        ShowConfigControls(true);
    } else if (s == QLatin1String("03") || s == QLatin1String("04")) {
        Dialogs().ErrorNotice(QString(), LoginFailureText(s));
    } else {
        TLoginState& login = Public().Login;
        login.SuperUser = s == QLatin1String("10");
        const QString user = request.Field(ServerMessage::UserName);
        login.OperateUserName = user;
        login.OperatePassword = request.Field(ServerMessage::Password);
        lblLoadHint->setText(tr("Please wait,loading database..."));
        try {
            Public().Dict.Load(m_dmNet.qryLocal());
        } catch (const TAppError& e) {
            Dialogs().Error(QString(), e.Message());
        }
        edtPassword->clear();
        if (login.SuperUser) login.SuperOperateUserName = user;
        // The server this login went to: the field may have changed since.
        const QString server = m_link.Host();
        const int port = Public().Settings.ServerPort;
        WriteSetting([&](const TClientConfig& c) {
            c.WriteUserName(user);
            c.WriteServerIp(server);
            c.WriteServerPort(port);
        });
        LoginAttemptDone();
        accept();
        emit loginSucceeded(true);
        return;
    }
    LoginAttemptDone();
}

void TfrmLogin::btnForgotPasswordClick()
{
    if (edtServerIp->text().isEmpty()) {
        Dialogs().Information(QString(), EnterServerText());
        edtServerIp->setFocus();
        return;
    }
    // The recovery window connects when its request goes.
    frmFindPassword->SetUserName(edtUserName->text());
    ShowModal(frmFindPassword);
}

void TfrmLogin::btnUserRegistClick()
{
    if (edtServerIp->text().isEmpty()) {
        Dialogs().Information(QString(), EnterServerText());
        edtServerIp->setFocus();
        return;
    }
    if (m_connecting) return;
    m_link.StopReconnect();
    connectThen([this](bool connected) {
        if (connected) ShowModal(frmRegist);
        else Dialogs().Error(QString(), ConnectFailedText());
    });
}
