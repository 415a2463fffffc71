#include "AccountInput.h"

#include "DialogService.h"
#include "ServerText.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

TInputChecks& TInputChecks::Require(bool failed, QWidget* field, const QString& text, bool error)
{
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
