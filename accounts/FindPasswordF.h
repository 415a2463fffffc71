#pragma once
// The password recovery window: asks the server ("*04") to mail the user's
// name and password to the registered address. The answer ("14") reaches it
// through the main window's handler.
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TServerLink;

class TfrmFindPassword : public QDialog {
    Q_OBJECT
public:
    // `serverAddress`: the login window's server field, read at each Find.
    TfrmFindPassword(TServerLink& link, std::function<QString()> serverAddress, QWidget* parent = nullptr);

    void FindPasswordWindowTextDisplay();
    void btnFindClick();
    // Starts the form with the name the login window holds.
    void SetUserName(const QString& name);

    QString FindUserName() const;
    // The server's answer: 0 mailed, 1 the mail failed, 2 user name and
    // e-mail do not match.
    void FindPasswordResult(int result);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* lblUserName = nullptr;
    QLineEdit* edtUserName = nullptr;
    QLabel* lblEmail = nullptr;
    QLineEdit* edtEmail = nullptr;
    QPushButton* btnFind = nullptr;

    TServerLink& m_link;
    std::function<QString()> m_serverAddress;
};
