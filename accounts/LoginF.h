#pragma once
// Folder accounts/: the windows of accounts and equipment. They use
// mainwindow/ and the folders below it, and Qt Widgets.
//
// The login window: decides the working mode of the run. Remote mode logs a
// user in to the monitoring server ("*09"); local mode opens the serial
// channel on the chosen port. Its only ways out are a successful login, an
// opened port and Exit.
#include "protocol/ValueFormat.h"

#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TClientConfig;
class TClientConfigState;
class TdmNet;
class TLocalBase;
class TLocalCom;
class TServerLink;
struct TRequestRecord;
class TfrmFindPassword;
class TfrmRegist;
class TLogoEditor;

// The COM box: rebuilt on every drop-down, picked from only.
class TComComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> OnDropDown;
    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    static constexpr int ReplyTimeoutMs = 15000;

    // Reads its settings from the configuration file object of `config` (the
    // main window's; none once it is released) and lays itself out for the
    // saved mode. The host, link, data module and config outlive the window.
    // The logo file lives in `programDir`, the folder of the settings file.
    TfrmLogin(TServerLink& link, TdmNet& dmNet, const TClientConfigState& config, const QString& programDir,
              QWidget* parent = nullptr);
    ~TfrmLogin() override;

    void ControlShowHide();
    void LoginWindowTextDisplay();
    // The reply to "*09": the payload after the code, trimmed.
    // The "09" reply to the login request it answers.
    void ServerCdsUserLogin(const QString& s, const TRequestRecord& request);
    void OnChannelOpen(quint8 returnFlag);

    void rdoLocalClick();
    void rdoRemoteClick();
    void btnConfigClick();
    void btnLoginClick();
    void btnExitClick();
    void timLoginReplyTimer();
    void btnUserRegistClick();
    void btnForgotPasswordClick();

    // The registration and password recovery windows it opens (its own).
    TfrmRegist& RegistWindow() const { return *frmRegist; }
    TfrmFindPassword& FindPasswordWindow() const { return *frmFindPassword; }

    // Test hooks: how long a "09" reply is awaited, and a look at the serial
    // channel right after it is made (to shorten its waits).
    void SetReplyTimeoutMs(int ms) { timLoginReply.setInterval(ms); }
    void SetLocalComSetup(std::function<void(TLocalCom&)> setup) { m_localComSetup = std::move(setup); }
    // The serial channel of local mode; nullptr before the first local login.
    TLocalCom* LocalChannel() const { return m_localCom.get(); }
    bool AwaitingReply() const { return m_loginRequest != 0; }
    // A connection to the server is being made for a login or a
    // registration; the window's presses wait for it.
    bool Connecting() const { return m_connecting; }
    // The logo slots' unlock, sizing and storage.
    TLogoEditor& LogoEditor() const { return *m_logo; }

    // The server address as typed, trimmed, and the picked COM box text.
    QString ServerAddress() const;
    QString ComPortText() const;
    // The port the last local login opened, whatever the box shows since.
    QString LocalLoginPort() const { return m_localLoginPort; }
    // The password as the user would type it.
    void EnterPassword(const QString& password);
    // The next showing puts the user name field first ("Change User").
    void AskUserNameFirst();
    // The label of logo slot 1 or 2, for the logo editor.
    QLabel* LogoSlot(int slot) const;

signals:
    // The serial channel of local mode was made (the first local login),
    // before its port opens: its receivers connect to it now.
    void localChannelMade(TLocalCom* channel);
    // The window closed itself after a login: remote (server) or local (port open).
    void loginSucceeded(bool remote);
    // "Exit Software?" was answered Yes: end the program at once.
    void exitRequested();

public slots:
    // No way out but a login or Exit: Escape does nothing.
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void BuildControls();
    void edtPasswordChange();
    void cboComDropDown();
    // The ports, then "Close"; the list's width and tooltips follow the paths.
    void fillComBox(const QStringList& ports);
    void LocalLogin();
    void RemoteLogin();
    void LoginAttemptDone();
    // The server link is up: the login goes, as it was typed at the press.
    void sendLogin(const QString& message, const QString& user, const QString& password);
    // The login could not go: the user is told and may try again.
    void loginNotSent();
    // Connects for a login or a registration, saying so in the hint;
    // `then` continues with the outcome.
    void connectThen(std::function<void(bool connected)> then);
    // Shows the mode and address controls and the registration button.
    void ShowConfigControls(bool serverFields);
    QStringList ComPorts() const;
    // A configuration write; a file that cannot be written is reported.
    void WriteSetting(const std::function<void(const TClientConfig&)>& write);
    // The shown logo slot's size and place, when it holds a picture.
    void SaveShownLogoPosition();
    // The logo slot the settings show (CanvasSelect 1 or 2), or nullptr.
    QLabel* shownLogo() const;

    QLabel* Image1 = nullptr;
    QLabel* lblSoftWareName1 = nullptr;
    QLabel* imgLogoPic1 = nullptr;
    QLabel* imgLogoPic2 = nullptr;
    QLabel* lblUserName = nullptr;
    QLineEdit* edtUserName = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* edtPassword = nullptr;
    QFrame* Panel2 = nullptr;
    QToolButton* sbShowPassword = nullptr;
    QLabel* lblCom = nullptr;
    TComComboBox* cboCom = nullptr;
    QPushButton* btnLogin = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnConfig = nullptr;
    QRadioButton* rdoRemote = nullptr;
    QRadioButton* rdoLocal = nullptr;
    QLabel* lblServerIp = nullptr;
    QLineEdit* edtServerIp = nullptr;
    QPushButton* btnUserRegist = nullptr;
    QPushButton* btnForgotPassword = nullptr;
    QLabel* lblLoadHint = nullptr;
    QLabel* lblVersion = nullptr;
    QTimer timLoginReply;
    TfrmRegist* frmRegist = nullptr;
    TfrmFindPassword* frmFindPassword = nullptr;
    TServerLink& m_link;
    TdmNet& m_dmNet;
    const TClientConfigState& m_config;
    std::unique_ptr<TLocalCom> m_localCom;
    std::function<void(TLocalCom&)> m_localComSetup;
    quint64 m_loginRequest = 0;  // the login waiting for its answer
    bool m_localLoginPending = false;  // the local login waiting for its port to open
    QString m_localLoginPort;          // the port the last local login opened
    bool m_connecting = false;
    TLogoEditor* m_logo = nullptr;
};
