#pragma once
// The contact details the registration and the account windows both ask
// for: e-mail, phone, the "Purchased Extension" box and the purchased-from
// text, each on its own row of the window's grid.
#include <QString>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class TInputChecks;

class TContactFields {
public:
    TContactFields() = default;
    TContactFields(const TContactFields&) = delete;
    TContactFields& operator=(const TContactFields&) = delete;

    // Adds the rows at the end of `grid`, owned by the grid's widget, in the
    // order the Tab key visits them; the box starts unticked and its click
    // enables or greys the purchased-from text.
    void Build(QGridLayout* grid);
    // The labels' texts, which also name their fields.
    void SetTexts();
    // "Purchased Extension" clicked.
    void PurchasedClick();
    // Empties the fields and unticks the box.
    void Clear();
    // The contact checks, refusals naming the phone `phoneName`.
    TInputChecks& Check(TInputChecks& checks, const QString& phoneName) const;
    void FocusEmail();

    QString Email() const;
    QString Phone() const;
    bool Purchased() const;
    QString PurchasedFrom() const;

private:
    QLabel* lblEmail = nullptr;
    QLineEdit* edtEmail = nullptr;
    QLabel* lblUserPhone = nullptr;
    QLineEdit* edtUserPhone = nullptr;
    QCheckBox* chkPurchased = nullptr;
    QLabel* lblPurchased = nullptr;
    QLineEdit* edtPurchased = nullptr;
};
