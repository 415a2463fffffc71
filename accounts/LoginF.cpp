#include "accounts/LoginF.h"

#include "store/ClientConfig.h"
#include "widgets/DialogService.h"
#include "accounts/FindPasswordF.h"
#include "channels/LocalCom.h"
#include "accounts/LogoPicture.h"
#include "protocol/OrbelError.h"
#include "protocol/PublicU.h"
#include "accounts/RegistF.h"
#include "channels/ServerLink.h"
#include "widgets/Widgets.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Drawn at 688 by 389, the fixed size of the window, so Image1 shows it unscaled. Change both
// sizes together.
QPixmap BackgroundPicture()
{
    QPixmap pm(688, 389);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(214, 236, 242));
    p.fillRect(pm.rect(), g);
    return pm;
}

// The built-in logos of the two slots.
QPixmap DefaultLogo(int slot)
{
    QPixmap pm(120, 60);
    // A new QPixmap starts with undefined content. Without this fill the corners outside the
    // rounded rectangle could show garbage.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor teal(45, 141, 163);
    const QColor green(152, 203, 74);
    p.setPen(Qt::NoPen);
    p.setBrush(slot == 1 ? teal : green);
    p.drawRoundedRect(QRectF(2, 2, 116, 56), 10, 10);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Tahoma"), 18, QFont::Bold);
    p.setFont(f);
    p.drawText(QRect(0, 0, 120, 60), Qt::AlignCenter, QStringLiteral("ORBEL"));
    return pm;
}

QIcon EyeGlyph()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(45, 141, 163), 1.5));
    p.drawEllipse(QRectF(1.5, 4.5, 13, 7));
    // The brush is set only after the outer ellipse, which therefore stays an outline while the
    // inner circle is filled.
    p.setBrush(QColor(45, 141, 163));
    p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
    return QIcon(pm);
}

}  // namespace

TfrmLogin::TfrmLogin(TServerLink& link, TdmNet& dmNet, const TClientConfigState& config, const QString& programDir,
                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_link(link),
      m_dmNet(dmNet),
      m_config(config)
{
    BuildControls();
    m_logo = new TLogoEditor({imgLogoPic1, imgLogoPic2}, m_dmNet, programDir, this);
    timLoginReply.setSingleShot(true);
    timLoginReply.setInterval(ReplyTimeoutMs);
    connect(&timLoginReply, &QTimer::timeout, this, &TfrmLogin::timLoginReplyTimer);
    m_link.SetReplyHandler(0x09, [this](const QString& s, const TRequestRecord& r) { ServerCdsUserLogin(s, r); });
    // A link that ends before the answer ends the attempt as the time limit does.
    // Its box comes after the link's own handling of the end.
    connect(&m_link, &TServerLink::RequestEnded, this, [this](const TRequestRecord& r) {
        if (r.Id != m_loginRequest) return;
        QTimer::singleShot(0, this, [this, id = r.Id] {
            if (m_loginRequest == id) timLoginReplyTimer();
        });
    });
    frmRegist = new TfrmRegist(m_link, this);
    frmRegist->OnRegistered = [this](const QString& userName) {
        edtUserName->setText(userName);
        edtPassword->setFocus();
    };
    frmFindPassword = new TfrmFindPassword(m_link, [this] { return edtServerIp->text(); }, this);
    FormCreate();
}

TfrmLogin::~TfrmLogin()
{
    // The link outlives this window and the handler captures `this`, so a reply arriving after
    // destruction would otherwise call into a dead object.
    m_link.RemoveHandler(0x09);
}

void TfrmLogin::BuildControls()
{
    setObjectName(QStringLiteral("frmLogin"));
    setFixedSize(688, 389);
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    setStyleSheet(QStringLiteral(
            "QLabel, QRadioButton { color: rgb(45, 141, 163); }"
            "QPushButton#btnLogin, QPushButton#btnExit, QPushButton#btnConfig, QPushButton#btnUserRegist {"
            " background-color: rgb(152, 203, 74); color: white; border: none; border-radius: 3px; }"
            "QPushButton:disabled { background-color: rgb(190, 220, 150); }"
            "QPushButton#btnForgotPassword { border: none; color: rgb(45, 141, 163); text-decoration: underline; }"
            "QLineEdit#edtPassword { lineedit-password-character: 42; }"));

    auto make = [this](auto* w, const char* name, QRect r) {
        w->setObjectName(QLatin1String(name));
        w->setGeometry(r);
        return w;
    };
    Image1 = make(new QLabel(this), "Image1", rect());
    Image1->setPixmap(BackgroundPicture());
    Image1->setScaledContents(true);

    lblSoftWareName1 = make(new QLabel(this), "lblSoftWareName1", QRect(0, 76, 688, 40));  // below the logo
    lblSoftWareName1->setAlignment(Qt::AlignCenter);
    QFont title = font();
    title.setPointSize(16);
    title.setBold(true);
    lblSoftWareName1->setFont(title);

    // Stacked above the title, so a logo moved over it still takes the clicks.
    for (int slot : {1, 2}) {
        QLabel* logo = make(new QLabel(this), slot == 1 ? "imgLogoPic1" : "imgLogoPic2", QRect(10, 10, 120, 60));
        logo->setPixmap(DefaultLogo(slot));
        logo->setScaledContents(true);
        logo->setAccessibleName(tr("Logo"));
        logo->hide();
        (slot == 1 ? imgLogoPic1 : imgLogoPic2) = logo;
    }

    lblUserName = make(new QLabel(this), "lblUserName", QRect(160, 130, 110, 26));
    edtUserName = make(new QLineEdit(this), "edtUserName", QRect(280, 130, 230, 26));
    lblPassword = make(new QLabel(this), "lblPassword", QRect(160, 170, 110, 26));
    edtPassword = make(new QLineEdit(this), "edtPassword", QRect(280, 170, 230, 26));
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setTextMargins(0, 0, 24, 0);
    Panel2 = make(new QFrame(edtPassword), "Panel2", QRect(230 - 25, 1, 24, 24));
    sbShowPassword = make(new QToolButton(Panel2), "sbShowPassword", QRect(0, 0, 24, 24));
    sbShowPassword->setAutoRaise(true);
    sbShowPassword->setFocusPolicy(Qt::NoFocus);
    sbShowPassword->setIcon(EyeGlyph());
    Panel2->hide();

    lblCom = make(new QLabel(this), "lblCom", QRect(160, 170, 110, 26));
    cboCom = make(new TComComboBox(this), "cboCom", QRect(280, 170, 230, 26));
    cboCom->OnDropDown = [this] { cboComDropDown(); };
    // The closed box may cut a long path: the chosen one is its tooltip.
    connect(cboCom, &QComboBox::currentTextChanged, cboCom, &QWidget::setToolTip);

    btnForgotPassword = make(new QPushButton(this), "btnForgotPassword", QRect(520, 170, 150, 26));
    btnForgotPassword->setFlat(true);
    btnForgotPassword->setCursor(Qt::PointingHandCursor);

    rdoRemote = make(new QRadioButton(this), "rdoRemote", QRect(280, 205, 100, 24));
    rdoLocal = make(new QRadioButton(this), "rdoLocal", QRect(390, 205, 100, 24));
    lblServerIp = make(new QLabel(this), "lblServerIp", QRect(160, 235, 110, 26));
    edtServerIp = make(new QLineEdit(this), "edtServerIp", QRect(280, 235, 230, 26));
    btnUserRegist = make(new QPushButton(this), "btnUserRegist", QRect(520, 235, 130, 26));
    for (QWidget* w : {static_cast<QWidget*>(rdoRemote), static_cast<QWidget*>(rdoLocal),
                       static_cast<QWidget*>(lblServerIp), static_cast<QWidget*>(edtServerIp),
                       static_cast<QWidget*>(btnUserRegist)})
        w->hide();

    btnLogin = make(new QPushButton(this), "btnLogin", QRect(220, 285, 80, 30));
    btnExit = make(new QPushButton(this), "btnExit", QRect(310, 285, 80, 30));
    btnConfig = make(new QPushButton(this), "btnConfig", QRect(400, 285, 80, 30));
    btnLogin->setDefault(true);  // Enter in the password field or the COM box logs in

    lblLoadHint = make(new QLabel(this), "lblLoadHint", QRect(0, 330, 688, 22));
    lblLoadHint->setAlignment(Qt::AlignCenter);
    lblVersion = make(new QLabel(this), "lblVersion", QRect(0, 360, 680, 22));
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    connect(btnLogin, &QPushButton::clicked, this, &TfrmLogin::btnLoginClick);
    connect(btnExit, &QPushButton::clicked, this, &TfrmLogin::btnExitClick);
    connect(btnConfig, &QPushButton::clicked, this, &TfrmLogin::btnConfigClick);
    connect(btnUserRegist, &QPushButton::clicked, this, &TfrmLogin::btnUserRegistClick);
    connect(btnForgotPassword, &QPushButton::clicked, this, &TfrmLogin::btnForgotPasswordClick);
    connect(rdoLocal, &QRadioButton::clicked, this, &TfrmLogin::rdoLocalClick);
    connect(rdoRemote, &QRadioButton::clicked, this, &TfrmLogin::rdoRemoteClick);
    connect(edtPassword, &QLineEdit::textChanged, this, &TfrmLogin::edtPasswordChange);
    connect(sbShowPassword, &QToolButton::pressed, this, [this] {
        edtPassword->setEchoMode(QLineEdit::Normal);
        edtPassword->end(false);
    });
    connect(sbShowPassword, &QToolButton::released, this, [this] {
        edtPassword->setEchoMode(QLineEdit::Password);
        edtPassword->end(false);
    });
}

// Without a settings object the write is silently skipped. A failed write is reported here and not
// passed on, so the caller carries on with the login or mode change.
void TfrmLogin::WriteSetting(const std::function<void(const TClientConfig&)>& write)
{
    TIniFile* ini = m_config.FParamIni.get();
    if (!ini) return;
    try {
        write(TClientConfig(*ini));
    } catch (const TAppError& e) {
        Dialogs().Error(QString(), e.Message());
    }
}

void TfrmLogin::FormCreate()
{
    TIniFile* ini = m_config.FParamIni.get();
    // With no settings object the mode comes from the default declared with the key.
    const QString remote = ini ? TClientConfig(*ini).RemoteMode() : QString::fromLatin1(ClientConfigKeys::RemoteMode.Default);
    // The server address must be in its field before a mode handler runs below, because
    // ControlShowHide opens the configuration when it finds that field empty in remote mode.
    if (ini) {
        const TClientConfig config(*ini);
        edtUserName->setText(config.UserName());
        edtServerIp->setText(config.ServerIp());
    }
    // Exactly "1" means remote. Anything else selects local mode, whose handler then writes "0"
    // back.
    Public().Login.RemoteMode = remote == QLatin1String("1");
    // Selecting a mode from code runs its handler too: the first layout, and
    // the mode written back.
    if (Public().Login.RemoteMode) {
        rdoRemote->setChecked(true);
        rdoRemoteClick();
    } else {
        rdoLocal->setChecked(true);
        rdoLocalClick();
    }
    m_logo->CanModifyLogo = false;
}

void TfrmLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmLogin::closeEvent(QCloseEvent* event)
{
    // No title-bar way out.
    event->ignore();
}

void TfrmLogin::FormShow()
{
    LoginWindowTextDisplay();
    // When the settings select neither slot, shownLogo returns nullptr and both logos stay hidden.
    if (QLabel* logo = shownLogo()) {
        logo->show();
        m_logo->LoadLogoPic(logo);
    }
    // Focus goes to the first remote field still missing: server address, user name, then
    // password. A nonzero tag on lblUserName stops it at the user name even when that is filled
    // in.
    if (Public().Login.RemoteMode) {
        if (edtServerIp->text().isEmpty())
            edtServerIp->setFocus();
        else if (edtUserName->text().isEmpty() || Tag(lblUserName) != 0)
            edtUserName->setFocus();
        else
            edtPassword->setFocus();
    } else {
        TIniFile* ini = m_config.FParamIni.get();
        const QString saved = ini ? TClientConfig(*ini).ComName() : QString();
        const QStringList ports = ComPorts();
        fillComBox(ports);
        // The saved name is looked up in the ports and not in the box, so a saved "Close" is not
        // selected again. A port that is gone leaves the box empty, and LocalLogin then asks for a
        // choice.
        if (!saved.isEmpty() && ports.contains(saved)) {
            cboCom->setCurrentIndex(int(ports.indexOf(saved)));
        } else {
            cboCom->setCurrentIndex(-1);
            cboCom->setFocus();
        }
    }
}

void TfrmLogin::LoginWindowTextDisplay()
{
    Public().Login.SoftWareNameEnglish = QStringLiteral("Orbel Remote Monitoring and Control System");
    lblSoftWareName1->setText(Public().Login.SoftWareNameEnglish);
    setWindowTitle(tr("Login"));
    lblVersion->setText(tr("(Version:%1)").arg(Public().Settings.SoftWareVerNumber));
    lblUserName->setText(tr("Username"));
    lblPassword->setText(tr("Password"));
    lblCom->setText(tr("Serial Port"));
    btnLogin->setText(tr("Login"));
    btnExit->setText(tr("Exit"));
    btnConfig->setText(tr("Config"));
    rdoRemote->setText(tr("Remote"));
    rdoLocal->setText(tr("Local"));
    lblServerIp->setText(tr("Server Address"));
    btnUserRegist->setText(tr("User Registration"));
    btnForgotPassword->setText(tr("Forgot your password?"));
    // Each field is known by its label's text, to a screen reader too.
    for (auto [label, field] : {std::pair<QLabel*, QWidget*>{lblUserName, edtUserName}, {lblPassword, edtPassword},
                                {lblCom, cboCom}, {lblServerIp, edtServerIp}}) {
        label->setBuddy(field);
        field->setAccessibleName(label->text());
    }
    sbShowPassword->setAccessibleName(tr("Show password"));
    sbShowPassword->setToolTip(tr("Shows the password while pressed"));
}

void TfrmLogin::ShowConfigControls(bool serverFields)
{
    rdoRemote->show();
    rdoLocal->show();
    lblServerIp->setVisible(serverFields);
    edtServerIp->setVisible(serverFields);
    btnUserRegist->setVisible(serverFields);
}

void TfrmLogin::ControlShowHide()
{
    // Callers set RemoteMode before coming here; this method only reads it.
    const bool remote = Public().Login.RemoteMode;
    // Server replies are dispatched only in remote mode.
    if (remote)
        m_link.timRecPackage.start();
    else
        m_link.timRecPackage.stop();
    for (QWidget* w : {static_cast<QWidget*>(lblUserName), static_cast<QWidget*>(edtUserName),
                       static_cast<QWidget*>(lblPassword), static_cast<QWidget*>(edtPassword)})
        w->setVisible(remote);
    // The eye needs its own test, as it appears only when there is a password to reveal.
    Panel2->setVisible(remote && !edtPassword->text().isEmpty());
    btnForgotPassword->setVisible(remote);
    lblCom->setVisible(!remote);
    cboCom->setVisible(!remote);

    // The tag on rdoRemote marks the first call. At 0 the configuration controls are hidden, and
    // the tag becomes 1. Later calls come from the radio buttons and show the server fields for
    // Remote or hide them for Local. For example, a first start in remote mode with a saved
    // address shows only the login fields until Config is pressed.
    if (Tag(rdoRemote) == 0) {
        rdoRemote->hide();
        rdoLocal->hide();
        lblServerIp->hide();
        edtServerIp->hide();
        btnUserRegist->setVisible(false);
        // A first start without a server address opens the configuration.
        if (remote && edtServerIp->text().isEmpty()) ShowConfigControls(true);
        SetTag(rdoRemote, 1);
    } else {
        const bool server = rdoRemote->isChecked();
        lblServerIp->setVisible(server);
        edtServerIp->setVisible(server);
        btnUserRegist->setVisible(server);
    }
}

QString TfrmLogin::ServerAddress() const { return edtServerIp->text().trimmed(); }

QString TfrmLogin::ComPortText() const { return cboCom->currentText(); }

void TfrmLogin::EnterPassword(const QString& password) { edtPassword->setText(password); }

void TfrmLogin::AskUserNameFirst() { SetTag(lblUserName, 1); }

QLabel* TfrmLogin::LogoSlot(int slot) const { return slot == 1 ? imgLogoPic1 : imgLogoPic2; }

void TfrmLogin::rdoLocalClick()
{
    // Must precede ControlShowHide, which lays out the controls by this flag.
    Public().Login.RemoteMode = false;
    ControlShowHide();
    WriteSetting([](const TClientConfig& c) { c.WriteRemoteMode(QStringLiteral("0")); });
    // While the constructor runs the window is not shown yet, so isVisible is false and the focus
    // is left to FormShow.
    if (cboCom->isVisible()) cboCom->setFocus();
}

void TfrmLogin::rdoRemoteClick()
{
    Public().Login.RemoteMode = true;
    ControlShowHide();
    WriteSetting([](const TClientConfig& c) { c.WriteRemoteMode(QStringLiteral("1")); });
    if (edtServerIp->isVisible()) edtServerIp->setFocus();
}

void TfrmLogin::btnConfigClick()
{
    // In local mode only the two radio buttons appear. The server fields follow once Remote is
    // clicked.
    ShowConfigControls(rdoRemote->isChecked());
}

void TfrmLogin::edtPasswordChange()
{
    // textChanged also fires for changes made in code, so clearing the password after a login
    // hides the eye too.
    Panel2->setVisible(Public().Login.RemoteMode && !edtPassword->text().isEmpty());
}

void TfrmLogin::btnLoginClick()
{
    if (m_connecting || m_localLoginPending) return;  // a login is under way
    if (rdoLocal->isChecked())
        LocalLogin();
    else
        RemoteLogin();
}

QLabel* TfrmLogin::shownLogo() const
{
    switch (Public().Settings.CanvasSelect) {
    case 1: return imgLogoPic1;
    case 2: return imgLogoPic2;
    default: return nullptr;
    }
}

void TfrmLogin::SaveShownLogoPosition()
{
    if (QLabel* logo = shownLogo(); logo && !logo->pixmap().isNull()) m_logo->SaveLogoPosition(logo);
}

void TfrmLogin::btnExitClick()
{
    SaveShownLogoPosition();
    if (Dialogs().Confirm(QString(), tr("Exit Software?"), TConfirmButtons::YesNo) == TDialogAnswer::Yes)
        emit exitRequested();
}
