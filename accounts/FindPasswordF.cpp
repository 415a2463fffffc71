#include "accounts/FindPasswordF.h"

#include "accounts/AccountInput.h"
#include "widgets/DialogService.h"
#include "channels/ServerLink.h"
#include "channels/ServerMessages.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmFindPassword::TfrmFindPassword(TServerLink& link, std::function<QString()> serverAddress, QWidget* parent)
    : QDialog(parent), m_link(link), m_serverAddress(std::move(serverAddress))
{
    setObjectName(QStringLiteral("frmFindPassword"));
    auto* grid = new QGridLayout(this);
    lblUserName = new QLabel(this);
    lblUserName->setObjectName(QStringLiteral("lblUserName"));
    edtUserName = new QLineEdit(this);
    edtUserName->setObjectName(QStringLiteral("edtUserName"));
    edtUserName->setMinimumWidth(220);
    lblEmail = new QLabel(this);
    lblEmail->setObjectName(QStringLiteral("lblEmail"));
    edtEmail = new QLineEdit(this);
    edtEmail->setObjectName(QStringLiteral("edtEmail"));
    AddField(grid, 0, lblUserName, edtUserName);
    AddField(grid, 1, lblEmail, edtEmail);
    btnFind = new QPushButton(this);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    btnFind->setDefault(true);
    grid->addWidget(btnFind, 2, 1, Qt::AlignRight);
    connect(btnFind, &QPushButton::clicked, this, &TfrmFindPassword::btnFindClick);
    FindPasswordWindowTextDisplay();
}

// Focus goes to the field that still needs typing: the e-mail when a user name was copied in
// before the window was shown, otherwise the user name.
void TfrmFindPassword::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FindPasswordWindowTextDisplay();
    // The login window copies its user name in.
    (edtUserName->text().isEmpty() ? edtUserName : edtEmail)->setFocus();
}

void TfrmFindPassword::FindPasswordWindowTextDisplay()
{
    setWindowTitle(tr("Find Password"));
    lblUserName->setText(tr("User Name"));
    lblEmail->setText(tr("E-mail"));
    btnFind->setText(tr("Find"));
    NameByLabel(lblUserName, edtUserName);
    NameByLabel(lblEmail, edtEmail);
}

void TfrmFindPassword::SetUserName(const QString& name) { edtUserName->setText(name); }

void TfrmFindPassword::btnFindClick()
{
    TInputChecks checks;
    checks.Require(edtUserName->text().isEmpty(), edtUserName, tr("Please enter username."))
            .Sendable(edtUserName, QStringLiteral("UserName"))
            .Require(edtEmail->text().isEmpty(), edtEmail, tr("Please enter E-mail."))
            .Sendable(edtEmail, EmailField);
    if (!checks.Passed()) return;
    const ServerMessage::TMessage m = ServerMessage::RecoverPassword({QStringLiteral("UserName"), edtUserName->text()},
                                                                     {EmailField, edtEmail->text()});
    if (ShowRefusal(m)) return;
    // A fresh connection of its own, which no reconnect may take over. Find
    // waits for it; the request is the one of the press.
    m_link.StopReconnect();
    btnFind->setEnabled(false);
    m_link.ConnectToSocketServer(m_serverAddress ? m_serverAddress() : QString(), this,
                                 [this, message = m.Text, user = edtUserName->text()](bool connected) {
                                     btnFind->setEnabled(true);
                                     // The "14" reply names the user it answers.
                                     if (connected &&
                                         m_link.SendRequest(message, TRequestRecord::For(0x04, 0x14, this)
                                                                             .With(QStringLiteral("UserName"), user)))
                                         return;
                                     Dialogs().Error(QString(), tr("Connection to server failed, Please verify the Server Address is correct."));
                                 });
}

QString TfrmFindPassword::FindUserName() const
{
    return edtUserName->text();
}

void TfrmFindPassword::FindPasswordResult(int result)
{
    switch (result) {
    case 0:
        Dialogs().InformationNotice(QString(), tr("Your user name and password will be emailed to you."));
        accept();
        break;
    case 1:
        Dialogs().ErrorNotice(QString(), tr("Email send password fail."));
        break;
    case 2:
        Dialogs().ErrorNotice(QString(), tr("Incorrect user name or E-mail."));
        break;
    default:
        break;
    }
}
