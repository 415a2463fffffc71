#pragma once
// The registration window: a new account on the monitoring server ("*0E").
// The login window opens it once the server link is up and learns the new
// user name when the server has registered it.
#include "accounts/ContactFields.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TServerLink;
struct TRequestRecord;

class TfrmRegist : public QDialog {
    Q_OBJECT
public:
    static constexpr int NameMaxLength = 50;

    // The link outlives the window.
    explicit TfrmRegist(TServerLink& link, QWidget* parent = nullptr);
    ~TfrmRegist() override;

    void RegistWindowTextDisplay();
    void chkPurchasedClick();
    void btnRegisterClick();
    // The reply to "*0E": the payload after the code, trimmed.
    // The "0E" reply to the request it answers.
    void ServerCdsUserRegister(const QString& s, const TRequestRecord& request);

    // The server registered this user name.
    std::function<void(const QString& userName)> OnRegistered;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* lblUserName = nullptr;
    QLineEdit* edtUserName = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* edtPassword = nullptr;
    QLabel* lblConfirmPassword = nullptr;
    QLineEdit* edtConfirmPassword = nullptr;
    QPushButton* btnRegister = nullptr;

    TServerLink& m_link;
    TContactFields m_contact;
};
