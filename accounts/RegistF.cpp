/*
 * Gathers a new account's name, password and contact details, checks them, sends them to the
 * server as request 0E and turns the reply code into a notice. The reply comes later through a
 * handler on the link, together with the record made when the request went out, so the success
 * path needs nothing from the fields as they are then. The handler is in place from construction
 * to destruction, so a reply is also taken while the window is hidden.
 */
#include "accounts/RegistF.h"

#include "accounts/AccountInput.h"
#include "widgets/DialogService.h"
#include "channels/ServerLink.h"
#include "channels/ServerMessages.h"
#include "widgets/Widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmRegist::TfrmRegist(TServerLink& link, QWidget* parent) : QDialog(parent), m_link(link)
{
    setObjectName(QStringLiteral("frmRegist"));
    auto* grid = new QGridLayout(this);
    // Label and edit are taken as references to the member pointers, which the lambda fills. The
    // row is read from the grid on each call, so the order of the calls is the order on screen.
    auto field = [&](QLabel*& label, QLineEdit*& edit, const char* labelName, const char* editName) {
        label = new QLabel(this);
        label->setObjectName(QLatin1String(labelName));
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(editName));
        edit->setMinimumWidth(220);
        AddField(grid, grid->rowCount(), label, edit);
    };
    field(lblUserName, edtUserName, "lblUserName", "edtUserName");
    field(lblPassword, edtPassword, "lblPassword", "edtPassword");
    field(lblConfirmPassword, edtConfirmPassword, "lblConfirmPassword", "edtConfirmPassword");
    m_contact.Build(grid);
    btnRegister = new QPushButton(this);
    btnRegister->setObjectName(QStringLiteral("btnRegister"));
    btnRegister->setDefault(true);
    grid->addWidget(btnRegister, grid->rowCount(), 1, Qt::AlignRight);

    edtUserName->setMaxLength(NameMaxLength);
    edtPassword->setMaxLength(NameMaxLength);
    for (QLineEdit* e : {edtPassword, edtConfirmPassword}) SetPasswordField(e);
    connect(btnRegister, &QPushButton::clicked, this, &TfrmRegist::btnRegisterClick);
    m_link.SetReplyHandler(0x0E, [this](const QString& s, const TRequestRecord& r) { ServerCdsUserRegister(s, r); });
    TellNotAnswered(m_link, this);
    RegistWindowTextDisplay();
}

TfrmRegist::~TfrmRegist()
{
    // The handler holds `this`; left on the link, a late reply would call into a destroyed window.
    m_link.RemoveHandler(0x0E);
}

void TfrmRegist::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    RegistWindowTextDisplay();
}

void TfrmRegist::RegistWindowTextDisplay()
{
    setWindowTitle(tr("User Registration"));
    lblUserName->setText(tr("User Name"));
    lblPassword->setText(tr("Password"));
    lblConfirmPassword->setText(tr("Confirm Password"));
    btnRegister->setText(tr("Register"));
    // The list's element type is deduced from the first entry, so that one must spell out
    // std::pair; the bare braces after it convert to the same type.
    for (auto [label, edit] : {std::pair{lblUserName, edtUserName}, {lblPassword, edtPassword},
                               {lblConfirmPassword, edtConfirmPassword}})
        NameByLabel(label, edit);
    m_contact.SetTexts();
}

void TfrmRegist::chkPurchasedClick()
{
    m_contact.PurchasedClick();
}

// The checks are chained in the order name, password, contact fields, password match. Nothing is
// sent unless they pass and the built message is not refused.
void TfrmRegist::btnRegisterClick()
{
    TInputChecks checks;
    checks.Require(edtUserName->text().isEmpty(), edtUserName, tr("Please enter username."))
            .Sendable(edtUserName, QStringLiteral("UserName"))
            .Require(edtPassword->text().isEmpty(), edtPassword, tr("Please enter password."))
            .Sendable(edtPassword, QStringLiteral("Password"));
    m_contact.Check(checks, QStringLiteral("Phone"))
            .Require(edtPassword->text() != edtConfirmPassword->text(), edtConfirmPassword,
                     tr("Password and confirm password is not the same."), true);
    if (!checks.Passed()) return;
    const ServerMessage::TMessage m = ServerMessage::Register(
            {QStringLiteral("UserName"), edtUserName->text()}, {QStringLiteral("Password"), edtPassword->text()},
            {EmailField, m_contact.Email()}, {QStringLiteral("Phone"), m_contact.Phone()}, m_contact.Purchased(),
            {PurchasedField, m_contact.PurchasedFrom()});
    // The name is stored with the request because the edits can change before the reply comes;
    // ServerCdsUserRegister reads it back from there.
    if (!ShowRefusal(m))
        m_link.SendRequest(m.Text, TRequestRecord::For(0x0E, 0x0E, this).With(QStringLiteral("UserName"),
                                                                            edtUserName->text()));
}

// "01", "02" and "03" are the refusals; any other payload takes the success branch. A refusal
// leaves the input in place, and the first two move the focus to the field to correct.
void TfrmRegist::ServerCdsUserRegister(const QString& s, const TRequestRecord& request)
{
    if (s == QLatin1String("01")) {
        Dialogs().ErrorNotice(QString(), tr("Exist same user name."));
        edtUserName->setFocus();
    } else if (s == QLatin1String("02")) {
        Dialogs().ErrorNotice(QString(), tr("E-mail has been used."));
        m_contact.FocusEmail();
    } else if (s == QLatin1String("03")) {
        Dialogs().ErrorNotice(QString(), tr("Registration failed."));
    } else {
        Dialogs().InformationNotice(QString(), tr("Registered successfully."));
        // The name registered, whatever the field holds by now.
        const QString user = request.Field(QStringLiteral("UserName"));
        for (QLineEdit* e : {edtUserName, edtPassword, edtConfirmPassword}) e->clear();
        m_contact.Clear();
        if (OnRegistered) OnRegistered(user);
        // The user may have closed the window while the reply was under way; accept() would then
        // report a result for a dialog already finished.
        if (isVisible()) accept();
    }
}
