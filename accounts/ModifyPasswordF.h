#pragma once
// The account window of a logged-in user: the password ("*0B") in one
// group, the e-mail address, phone and purchased-from details ("*0C") in the
// other, each with its own Modify button. The main window's "Modify User
// Information" opens it.
#include "accounts/ContactFields.h"

#include <QDialog>

struct TRequestRecord;

class QLabel;
class QLineEdit;
class QPushButton;
class TServerLink;

class TfrmModifyPassword : public QDialog {
    Q_OBJECT
public:
    // The link outlives the window.
    explicit TfrmModifyPassword(TServerLink& link, QWidget* parent = nullptr);
    ~TfrmModifyPassword() override;

    void ModifyPasswordWindowTextDisplay();
    void chkPurchasedClick();
    void btnModify1Click();
    void btnModify2Click();
    // The replies to "*0B" and "*0C" (the payload after the code, trimmed),
    // with the request each answers.
    void ServerCdsModifyPassword(const QString& s, const TRequestRecord& request);
    void ServerCdsModifyEmail(const QString& s, const TRequestRecord& request);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* lblUserName = nullptr;
    QLineEdit* edtUserName = nullptr;
    QLabel* lblOldPassword = nullptr;
    QLineEdit* edtOldPassword = nullptr;
    QLabel* lblNewPassword = nullptr;
    QLineEdit* edtNewPassword = nullptr;
    QLabel* lblConfirmPassword = nullptr;
    QLineEdit* edtConfirmPassword = nullptr;
    QPushButton* btnModify1 = nullptr;
    QPushButton* btnModify2 = nullptr;

    TServerLink& m_link;
    TContactFields m_contact;
};
