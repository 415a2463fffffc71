#include "accounts/AccountInput.h"

#include "widgets/DialogService.h"
#include "channels/ServerLink.h"
#include "channels/ServerMessages.h"
#include "channels/ServerText.h"
#include "widgets/Widgets.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

TInputChecks& TInputChecks::Require(bool failed, QWidget* field, const QString& text, bool error)
{
    // A failure is sticky: after the first one, later calls return here, so one press shows one
    // box and the focus stays in the first bad field.
    if (!m_passed || !failed) return *this;
    m_passed = false;
    if (error)
        Dialogs().Error(QString(), text);
    else
        Dialogs().Information(QString(), text);
    field->setFocus();
    return *this;
}

TInputChecks& TInputChecks::Sendable(QLineEdit* field, const QString& name)
{
    const QString refusal = m_passed ? ServerText::Refusal(name, field->text()) : QString();
    return Require(!refusal.isEmpty(), field, refusal);
}

TInputChecks& TInputChecks::Contact(QLineEdit* email, QLineEdit* phone, const QString& phoneName,
                                    QCheckBox* purchased, QLineEdit* purchasedFrom)
{
    const QString address = email->text();
    Require(address.isEmpty() || !address.contains(QLatin1Char('@')), email,
                   QCoreApplication::translate("AccountInput", "Enter a valid email address."), true)
            .Sendable(email, EmailField)
            .Require(phone->text().isEmpty(), phone, QCoreApplication::translate("AccountInput", "Enter User Phone Number"))
            .Sendable(phone, phoneName)
            .Require(Tag(purchased) == 1 && purchasedFrom->text().isEmpty(), purchasedFrom,
                     QCoreApplication::translate("AccountInput", "Enter Purchased from"));
    // Unticked, the text still goes, but its edit is disabled: ticking the
    // box (as a click does) lets the user reach the text refused.
    const bool refused = m_passed && !ServerText::Refusal(PurchasedField, purchasedFrom->text()).isEmpty();
    if (refused && !purchasedFrom->isEnabled()) {
        purchased->setChecked(true);
        PurchasedExtensionClick(purchased, purchasedFrom);
    }
    return Sendable(purchasedFrom, PurchasedField);
}

QString NotAnsweredText()
{
    return QCoreApplication::translate("AccountInput",
                                       "The connection to the server was lost before it answered. Please try again.");
}

void TellNotAnswered(TServerLink& link, QObject* window)
{
    QObject::connect(&link, &TServerLink::RequestEnded, window, [window](const TRequestRecord& request) {
        if (request.OwnedBy(window)) Dialogs().ErrorNotice(QString(), NotAnsweredText());
    });
}

bool ShowRefusal(const ServerMessage::TMessage& message)
{
    if (message.Refused()) Dialogs().Information(QString(), message.Refusal);
    return message.Refused();
}

void SetPasswordField(QLineEdit* edit)
{
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

void SetEditAvailable(QLineEdit* edit, bool available)
{
    edit->setEnabled(available);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, available ? QColor(Qt::white) : edit->palette().color(QPalette::Midlight));
    edit->setPalette(p);
}

void PurchasedExtensionClick(QCheckBox* box, QLineEdit* purchasedFrom)
{
    const bool ticked = box->isChecked();
    SetTag(box, ticked ? 1 : 0);
    SetEditAvailable(purchasedFrom, ticked);
    if (ticked) purchasedFrom->setFocus();
}

void ResetPurchasedExtension(QCheckBox* box, QLineEdit* purchasedFrom)
{
    box->setChecked(false);
    // setChecked emits no clicked signal, so the tag and the edit are reset here too.
    SetTag(box, 0);
    SetEditAvailable(purchasedFrom, false);
}

void AddField(QGridLayout* grid, int row, QLabel* label, QWidget* field)
{
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    label->setBuddy(field);
}

void NameByLabel(QLabel* label, QWidget* field)
{
    label->setBuddy(field);
    field->setAccessibleName(label->text());
}

void ShowModal(QDialog* window)
{
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
}
