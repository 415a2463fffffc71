#include "accounts/ModifyPasswordF.h"

#include "accounts/AccountInput.h"
#include "widgets/DialogService.h"
#include "protocol/PublicU.h"
#include "channels/ServerLink.h"
#include "channels/ServerMessages.h"
#include "widgets/Widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmModifyPassword::TfrmModifyPassword(TServerLink& link, QWidget* parent) : QDialog(parent), m_link(link)
{
    setObjectName(QStringLiteral("frmModifyPassword"));
    auto* top = new QVBoxLayout(this);
    auto group = [&](const char* name) {
        auto* box = new QGroupBox(this);
        box->setObjectName(QLatin1String(name));
        top->addWidget(box);
        return new QGridLayout(box);
    };
    auto field = [](QGridLayout* grid, QLabel*& label, QLineEdit*& edit, const char* labelName, const char* editName) {
        QWidget* box = grid->parentWidget();
        label = new QLabel(box);
        label->setObjectName(QLatin1String(labelName));
        edit = new QLineEdit(box);
        edit->setObjectName(QLatin1String(editName));
        edit->setMinimumWidth(220);
        AddField(grid, grid->rowCount(), label, edit);
    };
    auto button = [](QGridLayout* grid, QPushButton*& b, const char* name) {
        b = new QPushButton(grid->parentWidget());
        b->setObjectName(QLatin1String(name));
        grid->addWidget(b, grid->rowCount(), 1, Qt::AlignRight);
    };

    QGridLayout* passwordGroup = group("gbPassword");
    field(passwordGroup, lblUserName, edtUserName, "lblUserName", "edtUserName");
    field(passwordGroup, lblOldPassword, edtOldPassword, "lblOldPassword", "edtOldPassword");
    field(passwordGroup, lblNewPassword, edtNewPassword, "lblNewPassword", "edtNewPassword");
    field(passwordGroup, lblConfirmPassword, edtConfirmPassword, "lblConfirmPassword", "edtConfirmPassword");
    button(passwordGroup, btnModify1, "btnModify1");

    QGridLayout* detailsGroup = group("gbDetails");
    m_contact.Build(detailsGroup);
    button(detailsGroup, btnModify2, "btnModify2");

    edtUserName->setReadOnly(true);
    QPalette p = edtUserName->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Midlight));
    edtUserName->setPalette(p);
    for (QLineEdit* e : {edtOldPassword, edtNewPassword, edtConfirmPassword}) SetPasswordField(e);

    connect(btnModify1, &QPushButton::clicked, this, &TfrmModifyPassword::btnModify1Click);
    connect(btnModify2, &QPushButton::clicked, this, &TfrmModifyPassword::btnModify2Click);
    m_link.SetReplyHandler(0x0B, [this](const QString& s, const TRequestRecord& r) { ServerCdsModifyPassword(s, r); });
    m_link.SetReplyHandler(0x0C, [this](const QString& s, const TRequestRecord& r) { ServerCdsModifyEmail(s, r); });
    TellNotAnswered(m_link, this);
    ModifyPasswordWindowTextDisplay();
}

// Both codes must be released, or the link would call into a destroyed window.
TfrmModifyPassword::~TfrmModifyPassword()
{
    m_link.RemoveHandler(0x0B);
    m_link.RemoveHandler(0x0C);
}

void TfrmModifyPassword::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ModifyPasswordWindowTextDisplay();
    edtUserName->setText(Public().Login.OperateUserName);
    // The client keeps no copy of the details: they start empty.
    for (QLineEdit* e : {edtOldPassword, edtNewPassword, edtConfirmPassword}) e->clear();
    m_contact.Clear();
    edtOldPassword->setFocus();
}

void TfrmModifyPassword::ModifyPasswordWindowTextDisplay()
{
    setWindowTitle(tr("Modify User Information"));
    lblUserName->setText(tr("User Name"));
    lblOldPassword->setText(tr("Old Password"));
    lblNewPassword->setText(tr("New Password"));
    lblConfirmPassword->setText(tr("Confirm Password"));
    btnModify1->setText(tr("Modify"));
    btnModify2->setText(tr("Modify"));
    // Two buttons read "Modify": a screen reader tells them apart.
    btnModify1->setAccessibleName(tr("Modify password"));
    btnModify2->setAccessibleName(tr("Modify details"));
    for (auto [label, edit] : {std::pair{lblUserName, edtUserName}, {lblOldPassword, edtOldPassword},
                               {lblNewPassword, edtNewPassword}, {lblConfirmPassword, edtConfirmPassword}})
        NameByLabel(label, edit);
    m_contact.SetTexts();
}

void TfrmModifyPassword::chkPurchasedClick()
{
    m_contact.PurchasedClick();
}

void TfrmModifyPassword::btnModify1Click()
{
    TInputChecks checks;
    checks.Require(edtOldPassword->text().isEmpty(), edtOldPassword, tr("Please enter old password."))
            .Sendable(edtOldPassword, QStringLiteral("Old Password"))
            .Require(edtNewPassword->text().isEmpty(), edtNewPassword, tr("Please enter new password."))
            .Sendable(edtNewPassword, QStringLiteral("New Password"))
            .Require(edtNewPassword->text() != edtConfirmPassword->text(), edtConfirmPassword,
                     tr("New password and confirm password is not the same."), true);
    if (!checks.Passed()) return;
    const ServerMessage::TMessage m = ServerMessage::ModifyPassword(
            {QStringLiteral("UserName"), edtUserName->text()}, {QStringLiteral("Old Password"), edtOldPassword->text()},
            {QStringLiteral("New Password"), edtNewPassword->text()});
    if (ShowRefusal(m)) return;
    // The new password stays with its request (in memory only): it becomes
    // the session's only when the server took it.
    m_link.SendRequest(m.Text, TRequestRecord::For(0x0B, 0x0B, this)
                                   .With(QStringLiteral("UserName"), edtUserName->text())
                                   .With(QStringLiteral("New Password"), edtNewPassword->text()));
}

void TfrmModifyPassword::btnModify2Click()
{
    TInputChecks checks;
    m_contact.Check(checks, QStringLiteral("UserPhone"));
    if (!checks.Passed()) return;
    const ServerMessage::TMessage m = ServerMessage::ModifyDetails(
            {QStringLiteral("UserName"), edtUserName->text()}, {EmailField, m_contact.Email()},
            {QStringLiteral("UserPhone"), m_contact.Phone()}, m_contact.Purchased(), {PurchasedField, m_contact.PurchasedFrom()});
    if (!ShowRefusal(m)) m_link.SendRequest(m.Text, TRequestRecord::For(0x0C, 0x0C, this));
}

void TfrmModifyPassword::ServerCdsModifyPassword(const QString& s, const TRequestRecord& request)
{
    if (s == QLatin1String("01")) {
        Dialogs().ErrorNotice(QString(), tr("Old Password Error."));
        edtOldPassword->setFocus();
    } else if (s == QLatin1String("02")) {
        Dialogs().ErrorNotice(QString(), tr("Password modified failed."));
    } else {
        // The automatic re-login after a reconnect sends it: the password
        // of this session's user, as the request sent it.
        TLoginState& login = Public().Login;
        if (request.Field(QStringLiteral("UserName")) == login.OperateUserName)
            login.OperatePassword = request.Field(QStringLiteral("New Password"));
        Dialogs().InformationNotice(QString(), tr("Password modified successfully."));
        if (isVisible()) accept();
    }
}

void TfrmModifyPassword::ServerCdsModifyEmail(const QString& s, const TRequestRecord&)
{
    if (s == QLatin1String("01")) {
        Dialogs().ErrorNotice(QString(), tr("E-mail has been used."));
        m_contact.FocusEmail();
    } else {
        Dialogs().InformationNotice(QString(), tr("Info has been updated."));
        if (isVisible()) accept();
    }
}
