#include "accounts/ContactFields.h"

#include "accounts/AccountInput.h"
#include "widgets/Widgets.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

void AddContactField(QGridLayout* grid, QLabel*& label, QLineEdit*& edit, const char* labelName, const char* editName)
{
    QWidget* owner = grid->parentWidget();
    label = new QLabel(owner);
    label->setObjectName(QLatin1String(labelName));
    edit = new QLineEdit(owner);
    edit->setObjectName(QLatin1String(editName));
    edit->setMinimumWidth(220);
    AddField(grid, grid->rowCount(), label, edit);
}

} // namespace

void TContactFields::Build(QGridLayout* grid)
{
    AddContactField(grid, lblEmail, edtEmail, "lblEmail", "edtEmail");
    AddContactField(grid, lblUserPhone, edtUserPhone, "lblUserPhone", "edtUserPhone");
    chkPurchased = new QCheckBox(grid->parentWidget());
    chkPurchased->setObjectName(QStringLiteral("chkPurchased"));
    grid->addWidget(chkPurchased, grid->rowCount(), 1);
    AddContactField(grid, lblPurchased, edtPurchased, "lblPurchased", "edtPurchased");
    ResetPurchasedExtension(chkPurchased, edtPurchased);
    QObject::connect(chkPurchased, &QCheckBox::clicked, chkPurchased, [this] { PurchasedClick(); });
}

void TContactFields::SetTexts()
{
    lblEmail->setText(QCoreApplication::translate("TContactFields", "E-mail"));
    lblUserPhone->setText(QCoreApplication::translate("TContactFields", "User Phone"));
    chkPurchased->setText(QCoreApplication::translate("TContactFields", "Purchased Extension"));
    lblPurchased->setText(QCoreApplication::translate("TContactFields", "Purchased from"));
    for (auto [label, edit] : {std::pair{lblEmail, edtEmail}, {lblUserPhone, edtUserPhone}, {lblPurchased, edtPurchased}})
        NameByLabel(label, edit);
}

void TContactFields::PurchasedClick() { PurchasedExtensionClick(chkPurchased, edtPurchased); }

void TContactFields::Clear()
{
    for (QLineEdit* e : {edtEmail, edtUserPhone, edtPurchased}) e->clear();
    ResetPurchasedExtension(chkPurchased, edtPurchased);
}

TInputChecks& TContactFields::Check(TInputChecks& checks, const QString& phoneName) const
{
    return checks.Contact(edtEmail, edtUserPhone, phoneName, chkPurchased, edtPurchased);
}

void TContactFields::FocusEmail() { edtEmail->setFocus(); }

QString TContactFields::Email() const { return edtEmail->text(); }
QString TContactFields::Phone() const { return edtUserPhone->text(); }
bool TContactFields::Purchased() const { return Tag(chkPurchased) == 1; }
QString TContactFields::PurchasedFrom() const { return edtPurchased->text(); }
