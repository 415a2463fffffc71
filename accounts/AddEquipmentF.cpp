#include "accounts/AddEquipmentF.h"
#include "accounts/AccountInput.h"
#include "store/ClientConfig.h"
#include "widgets/DialogService.h"
#include "mainwindow/EquipmentTree.h"
#include "protocol/FrameCodec.h"
#include "protocol/HexText.h"
#include "store/IniFile.h"
#include "channels/LocalCom.h"
#include "accounts/LoginF.h"
#include "protocol/OrbelError.h"
#include "protocol/PublicU.h"
#include "channels/ServerLink.h"
#include "channels/ServerMessages.h"
#include "protocol/ValueFormat.h"

#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString Close = QStringLiteral("Close");
const QString NoScale = QStringLiteral("00");

// One object of a frame: length byte, code low byte first, value.
QString object(const char* code, const QString& value)
{
    const QString c = QLatin1String(code);
    return HexText::Byte(quint8(3 + value.size() / 2)) + c.mid(2, 2) + c.left(2) + value;
}

QString zeros(int bytes) { return QString(2 * bytes, QLatin1Char('0')); }

QString withCrc(const QString& body)
{
    const QString crc = GetCRC16(body);
    return QStringLiteral("7E") + body + crc.mid(2, 2) + crc.left(2) + QStringLiteral("7E");
}

QString buildQueryFrame()
{
    QString body = QStringLiteral("0101") + QStringLiteral("78563412") + QStringLiteral("FF") +
                   QStringLiteral("0100") + QStringLiteral("8001") + QStringLiteral("02FF");
    const std::pair<const char*, int> objects[] = {{"0101", 4}, {"0130", 4}, {"0131", 2}, {"0138", 1},
                                                   {"0133", 4}, {"0135", 4}, {"0136", 4}, {"0022", 24},
                                                   {"0134", 2}, {"0137", 6}, {"013A", 50}, {"0139", 1}};
    for (const auto& [code, bytes] : objects) body += object(code, zeros(bytes));
    return withCrc(body);
}

QString decode(const QString& code, const QString& value, TDataType type)
{
    quint8 alert = 0;
    return FromAscToNormal(Public().Dict, code, value, type, NoScale, alert);
}

QString encode(const char* code, const QString& text, TDataType type, int bytes)
{
    return object(code, FromNormalToASC(Public().Dict, QLatin1String(code), text, type, NoScale, bytes));
}

// A masked IP field without its blanks.
QString ipText(const QLineEdit* edit)
{
    QString t = edit->text();
    t.remove(QLatin1Char(' '));
    return t;
}

bool holdsDigits(const QLineEdit* edit)
{
    for (QChar c : edit->text())
        if (c.isDigit()) return true;
    return false;
}

}  // namespace

const QString TfrmAddEquipment::QueryFrame = buildQueryFrame();

TfrmAddEquipment::TfrmAddEquipment(TServerLink& link, TEquipmentTree* tree, const TClientConfigState& config,
                                   QWidget* parent)
    : QDialog(parent), m_link(link), m_tree(tree), m_config(config), Comm1(this)
{
    setObjectName(QStringLiteral("frmAddEquipment"));
    setModal(true);
    BuildControls();
    // The channel takes no part in flow control (XON/XOFF off both ways).
    connect(&Comm1, &TComm::ReceiveData, this, &TfrmAddEquipment::Comm1ReceiveData);
    m_link.SetReplyHandler(0x08, [this](const QString& s, const TRequestRecord& r) { ServerCdsAddEquipment(s, r); });
    TellNotAnswered(m_link, this);

    // The ports offered: the settings table's ";"-separated list.
    QString ports = Public().Settings.ServerPortStr + QLatin1Char(';');
    while (!ports.isEmpty()) {
        const qsizetype at = ports.indexOf(QLatin1Char(';'));
        const QString item = ports.left(at);
        if (!item.trimmed().isEmpty()) cboServerPort->addItem(item);
        ports = ports.mid(at + 1).trimmed();
    }
    cboServerPort->setMaxVisibleItems(qMax(1, cboServerPort->count()));
}

TfrmAddEquipment::~TfrmAddEquipment()
{
    m_link.RemoveHandler(0x08);
    Comm1.StopComm();
}

void TfrmAddEquipment::BuildControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 4, 8, 8);
    outer->setSpacing(4);

    auto* comRow = new QHBoxLayout;
    lblCom = new QLabel(QStringLiteral("Com Port"), this);
    lblCom->setObjectName(QStringLiteral("lblCom"));
    cboCom = new TComComboBox(this);
    cboCom->setObjectName(QStringLiteral("cboCom"));
    lblCom->setBuddy(cboCom);
    cboCom->setAccessibleName(lblCom->text());
    comRow->addWidget(lblCom);
    comRow->addWidget(cboCom, 1);
    outer->addLayout(comRow);
    connect(cboCom, &QComboBox::activated, this, [this] { cboComChange(); });

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* grid = new QGridLayout(Panel2);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    rdoIp = new QRadioButton(QStringLiteral("IP Mode"), Panel2);
    rdoIp->setObjectName(QStringLiteral("rdoIp"));
    rdoDomainName = new QRadioButton(QStringLiteral("Domain name Mode"), Panel2);
    rdoDomainName->setObjectName(QStringLiteral("rdoDomainName"));
    rdoIp->setChecked(true);
    grid->addWidget(rdoIp, row, 0);
    grid->addWidget(rdoDomainName, row++, 1);
    connect(rdoIp, &QRadioButton::clicked, this, [this] { SetServerMode(false); });
    connect(rdoDomainName, &QRadioButton::clicked, this, [this] { SetServerMode(true); });

    auto addRow = [&](QLabel* label, QWidget* field) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1);
        label->setBuddy(field);
        field->setAccessibleName(label->text());
    };
    lblServerIp = new QLabel(QStringLiteral("Server IP"), Panel2);
    lblServerIp->setObjectName(QStringLiteral("lblServerIp"));
    cboServerIp = new QComboBox(Panel2);
    cboServerIp->setObjectName(QStringLiteral("cboServerIp"));
    cboServerIp->setEditable(true);
    addRow(lblServerIp, cboServerIp);
    lblServerPort = new QLabel(QStringLiteral("Server Port"), Panel2);
    lblServerPort->setObjectName(QStringLiteral("lblServerPort"));
    cboServerPort = new QComboBox(Panel2);
    cboServerPort->setObjectName(QStringLiteral("cboServerPort"));
    // Picked from the list, typing discarded; a port the unit reports shows
    // though it is not listed.
    cboServerPort->setEditable(true);
    cboServerPort->lineEdit()->setReadOnly(true);
    addRow(lblServerPort, cboServerPort);

    chkAutoIp = new QCheckBox(QStringLiteral("Auto Search IP"), Panel2);
    chkAutoIp->setObjectName(QStringLiteral("chkAutoIp"));
    grid->addWidget(chkAutoIp, row++, 0, 1, 2);
    connect(chkAutoIp, &QCheckBox::clicked, this, [this] { chkAutoIpClick(); });

    Panel3 = new QFrame(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* ipGrid = new QGridLayout(Panel3);
    ipGrid->setContentsMargins(0, 0, 0, 0);
    int ipRow = 0;
    auto ipField = [&](const char* name, const QString& caption) {
        auto* label = new QLabel(caption, Panel3);
        auto* edit = new QLineEdit(Panel3);
        edit->setObjectName(QLatin1String(name));
        // Four groups of up to three digits; the dots stay in the text.
        edit->setInputMask(QStringLiteral("999.999.999.999; "));
        edit->setMaxLength(15);
        ipGrid->addWidget(label, ipRow, 0);
        ipGrid->addWidget(edit, ipRow++, 1);
        label->setBuddy(edit);
        edit->setAccessibleName(caption);
        return edit;
    };
    edtEquipmentIp = ipField("edtEquipmentIp", QStringLiteral("Orbel IP"));
    edtSubnetMask = ipField("edtSubnetMask", QStringLiteral("Orbel Subnet Mask"));
    edtDefaultGateway = ipField("edtDefaultGateway", QStringLiteral("Orbel Default Gateway"));
    grid->addWidget(Panel3, row++, 0, 1, 2);

    auto* lblMacAddress = new QLabel(QStringLiteral("MAC Address"), Panel2);
    auto* macRow = new QHBoxLayout;
    edtMacAddress = new QLineEdit(Panel2);
    edtMacAddress->setObjectName(QStringLiteral("edtMacAddress"));
    edtMacAddress->setReadOnly(true);
    lblMacAddress->setBuddy(edtMacAddress);
    edtMacAddress->setAccessibleName(lblMacAddress->text());
    Panel1 = new QFrame(Panel2);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedSize(40, 22);
    btnGetMac = new QToolButton(Panel1);
    btnGetMac->setObjectName(QStringLiteral("btnGetMac"));
    btnGetMac->setText(QStringLiteral("Get"));
    btnGetMac->setAutoRaise(true);
    btnGetMac->setGeometry(0, 0, 40, 22);
    btnGetMac->hide();
    Panel1->installEventFilter(this);
    btnGetMac->installEventFilter(this);
    connect(btnGetMac, &QToolButton::clicked, this, [this] { btnGetMacClick(); });
    macRow->addWidget(edtMacAddress, 1);
    macRow->addWidget(Panel1);
    grid->addWidget(lblMacAddress, row, 0);
    grid->addLayout(macRow, row++, 1);

    auto* buttons = new QHBoxLayout;
    btnQuery = new QPushButton(QStringLiteral("Refresh"), Panel2);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    btnSet = new QPushButton(QStringLiteral("Apply"), Panel2);
    btnSet->setObjectName(QStringLiteral("btnSet"));
    buttons->addStretch(1);
    buttons->addWidget(btnQuery);
    buttons->addWidget(btnSet);
    grid->addLayout(buttons, row++, 0, 1, 2);
    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    connect(btnSet, &QPushButton::clicked, this, [this] { btnSetClick(); });
    outer->addWidget(Panel2);

    pnRegister = new QFrame(this);
    pnRegister->setObjectName(QStringLiteral("pnRegister"));
    auto* reg = new QGridLayout(pnRegister);
    reg->setContentsMargins(0, 6, 0, 0);
    auto* rule = new QFrame(pnRegister);
    rule->setFixedHeight(2);
    rule->setStyleSheet(QStringLiteral("background: white;"));
    reg->addWidget(rule, 0, 0, 1, 2);
    auto regRow = [&](int r, const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, pnRegister);
        reg->addWidget(label, r, 0, Qt::AlignTop);
        reg->addWidget(field, r, 1);
        label->setBuddy(field);
        field->setAccessibleName(caption);
    };
    edtEquipmentCode = new QLineEdit(pnRegister);
    edtEquipmentCode->setObjectName(QStringLiteral("edtEquipmentCode"));
    edtEquipmentCode->setReadOnly(true);
    regRow(1, QStringLiteral("Orbel ID Code"), edtEquipmentCode);
    edtEquipmentName = new QLineEdit(pnRegister);
    edtEquipmentName->setObjectName(QStringLiteral("edtEquipmentName"));
    edtEquipmentName->setMaxLength(50);
    regRow(2, QStringLiteral("Booster Name"), edtEquipmentName);
    meoInstallAddress = new QPlainTextEdit(pnRegister);
    meoInstallAddress->setObjectName(QStringLiteral("meoInstallAddress"));
    meoInstallAddress->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    meoInstallAddress->setFixedHeight(54);
    meoInstallAddress->installEventFilter(this);
    regRow(3, QStringLiteral("Location Address"), meoInstallAddress);
    btnAdd = new QPushButton(QStringLiteral("Add"), pnRegister);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    reg->addWidget(btnAdd, 4, 1, Qt::AlignRight);
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    outer->addWidget(pnRegister);
    outer->addStretch(1);

    SetMacWrite(false);
}

bool TfrmAddEquipment::eventFilter(QObject* watched, QEvent* event)
{
    // "Get" shows while the pointer is over its panel and hides when it leaves the button.
    if (watched == Panel1 && event->type() == QEvent::Enter) btnGetMac->show();
    if (watched == btnGetMac && event->type() == QEvent::Leave) btnGetMac->hide();
    // One paragraph: the Enter key is discarded in the location address.
    if (watched == meoInstallAddress && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAddEquipment::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmAddEquipment::FormShow()
{
    const bool remote = Public().Login.RemoteMode;
    lblCom->setVisible(remote);
    cboCom->setVisible(remote);
    pnRegister->setVisible(remote);
    Comm1.StopComm();
    if (remote) {
        setWindowTitle(QStringLiteral("Add Booster (one booster per Orbel)"));
        setFixedSize(ClientWidth, RemoteHeight);
        TIniFile* ini = m_config.FParamIni.get();
        cboCom->clear();
        cboCom->addItems(GetComPortList(ini ? TClientConfig(*ini).ExtraComPorts() : QString()));
        cboCom->addItem(Close);
        cboCom->setCurrentIndex(-1);
        cboServerIp->setEditable(true);
        const QString address = LoginServerAddress ? LoginServerAddress() : QString();
        if (cboServerIp->count() == 0) cboServerIp->addItem(address);
        else cboServerIp->setItemText(0, address);
        cboServerIp->setCurrentIndex(-1);
        return;
    }
    setWindowTitle(QStringLiteral("Orbel Property"));
    setFixedSize(ClientWidth, LocalHeight);
    // A plain edit: no list in local mode.
    cboServerIp->clear();
    cboServerIp->setEditable(true);
    OpenPort(LoginComText ? LoginComText() : QString());
}

void TfrmAddEquipment::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous()) return;  // minimized, not closed
    ClearTextValue();
    edtEquipmentName->clear();
    meoInstallAddress->clear();
    Comm1.StopComm();
    m_assembler.Reset();
}

void TfrmAddEquipment::OpenPort(const QString& name)
{
    Comm1.StopComm();
    m_assembler.Reset();
    TIniFile* ini = m_config.FParamIni.get();
    const int baud = ini ? TClientConfig(*ini).BaudRate() : 9600;
    Comm1.SetBaudRate(baud);
    // Device paths and the names the system lists are opened as they are.
    Comm1.SetCommName(name);
    if (Comm1.StartComm() != 1) {
        Dialogs().Error(QString(), QStringLiteral("Open ") + name + QStringLiteral(" fail."));
        return;
    }
    btnQueryClick();
    if (ini) TClientConfig(*ini).WriteBaudRate(baud);
}

QString TfrmAddEquipment::MacAddress() const { return edtMacAddress->text(); }

void TfrmAddEquipment::PickPort(const QString& name)
{
    cboCom->setCurrentIndex(cboCom->findText(name));
    cboComChange();
}

void TfrmAddEquipment::SetBoosterDetails(const QString& name, const QString& installAddress)
{
    edtEquipmentName->setText(name);
    meoInstallAddress->setPlainText(installAddress);
}

void TfrmAddEquipment::cboComChange()
{
    Comm1.StopComm();
    m_assembler.Reset();
    if (cboCom->currentText() == Close) return;
    OpenPort(cboCom->currentText());
}

bool TfrmAddEquipment::PortChosen()
{
    if (!Public().Login.RemoteMode) return true;
    if (!cboCom->currentText().isEmpty() && cboCom->currentText() != Close) return true;
    Dialogs().Information(QString(), QStringLiteral("Open a Com Port."));
    return false;
}

void TfrmAddEquipment::WriteFrame(const QString& frame)
{
    QByteArray buf;
    SendTransFormatBuf(frame, buf);
    Comm1.WriteCommData(buf);
}

void TfrmAddEquipment::btnQueryClick()
{
    if (!PortChosen()) return;
    ClearTextValue();
    WriteFrame(QueryFrame);
}

void TfrmAddEquipment::Comm1ReceiveData(const QByteArray& chunk)
{
    // Frames are put together across chunks: a reply split in two still counts.
    for (const QByteArray& frame : m_assembler.Feed(chunk)) {
        const QString hex = HexText::FromBytes(frame);
        if (hex.size() > 33) ComQueryData(hex);
    }
}

void TfrmAddEquipment::ComQueryData(const QString& source)
{
    const QString f = ReceiveTransFormat(source);
    const qsizetype n = f.size();
    bool crcOk = false;
    if (n >= 2 * FrameOverheadBytes && f.startsWith(QLatin1String("7E")) && f.endsWith(QLatin1String("7E"))) {
        const QString received = f.mid(n - 4, 2) + f.mid(n - 6, 2);
        try {
            crcOk = GetCRC16(f.mid(2, n - 8)) == received.toUpper();
        } catch (const TAppError&) {
            crcOk = false;
        }
    }
    if (!crcOk) {
        Dialogs().ErrorNotice(QString(), QStringLiteral("Check code error."));
        return;
    }
    const TOnePackRecord r = ResolveOnePackRecord(f);
    if (r.NPEachFlag != QLatin1String("00") &&
        !(r.NPEachFlag == QLatin1String("80") && r.OperateFlag == QLatin1String("01"))) {
        Dialogs().ErrorNotice(QString(), QStringLiteral("NP interact flag error(error code:0x") + r.NPEachFlag +
                                             QStringLiteral(")."));
        return;
    }
    const QString& data = r.ObjStr;
    for (qsizetype pos = 0; pos + 6 <= data.size();) {
        bool ok = false;
        const int len = data.mid(pos, 2).toInt(&ok, 16);
        if (!ok || len < 3 || pos + 2 * len > data.size()) break;  // the rest cannot be walked
        const QString obj = data.mid(pos, 2 * len);
        const QString code = obj.mid(4, 2) + obj.mid(2, 2);
        try {
            ApplyObject(code.toUpper(), obj.mid(6).trimmed());
        } catch (const TAppError&) {
            // A value that does not convert leaves its field as it is.
        }
        pos += 2 * len;
    }
    if (r.OperateFlag == QLatin1String("03"))
        Dialogs().InformationNotice(QString(), QStringLiteral("Settings Applied."));
}

void TfrmAddEquipment::ApplyObject(const QString& code, const QString& value)
{
    if (code == QLatin1String("0101")) {
        m_siteNum = value;
    } else if (code == QLatin1String("0130")) {
        m_serverIp = decode(code, value, TDataType::IpAddress);
    } else if (code == QLatin1String("013A")) {
        m_domainName = decode(code, value, TDataType::String);
    } else if (code.mid(1, 3) == QLatin1String("139")) {
        // Also with an error digit: the mode follows the addresses of the same reply.
        const bool domain = value != QLatin1String("00");
        (domain ? rdoDomainName : rdoIp)->setChecked(true);
        SetServerMode(domain);
        cboServerIp->setEditText(domain ? m_domainName : m_serverIp);
        cboServerIp->setToolTip(domain ? QStringLiteral("IP: ") + m_serverIp : QString());
    } else if (code == QLatin1String("0131")) {
        cboServerPort->setEditText(decode(code, value, TDataType::UInt2));
    } else if (code == QLatin1String("0133")) {
        edtEquipmentIp->setText(decode(code, value, TDataType::IpAddress));
    } else if (code == QLatin1String("0135")) {
        edtSubnetMask->setText(decode(code, value, TDataType::IpAddress));
    } else if (code == QLatin1String("0136")) {
        edtDefaultGateway->setText(decode(code, value, TDataType::IpAddress));
    } else if (code == QLatin1String("0138")) {
        SetAutoIp(value == QLatin1String("00"));
    } else if (code == QLatin1String("0137")) {
        edtMacAddress->setText(decode(code, value, TDataType::MacAddress));
        SetMacWrite(false);
    } else if (code == QLatin1String("0022")) {
        edtEquipmentCode->setText(decode(code, value, TDataType::String));
    }
}

void TfrmAddEquipment::SetServerMode(bool domain)
{
    lblServerIp->setText(domain ? QStringLiteral("Domain Name") : QStringLiteral("Server IP"));
    cboServerIp->setAccessibleName(lblServerIp->text());
}

void TfrmAddEquipment::SetAutoIp(bool ticked)
{
    chkAutoIp->setChecked(ticked);
    Panel3->setEnabled(!ticked);
    QPalette p = Panel3->palette();
    p.setColor(QPalette::WindowText, ticked ? QColor(128, 128, 128) : palette().color(QPalette::WindowText));
    p.setColor(QPalette::Text, ticked ? QColor(128, 128, 128) : palette().color(QPalette::Text));
    Panel3->setPalette(p);
}

void TfrmAddEquipment::chkAutoIpClick() { SetAutoIp(chkAutoIp->isChecked()); }

void TfrmAddEquipment::SetMacWrite(bool write)
{
    m_macWrite = write;
    QPalette p = edtMacAddress->palette();
    p.setColor(QPalette::Base, write ? QColor(Qt::white) : palette().color(QPalette::Light));
    edtMacAddress->setPalette(p);
}

void TfrmAddEquipment::ClearTextValue()
{
    cboServerIp->setEditText(QString());
    cboServerPort->setEditText(QString());
    edtEquipmentIp->clear();
    edtSubnetMask->clear();
    edtDefaultGateway->clear();
    SetAutoIp(false);
    edtMacAddress->clear();
    SetMacWrite(false);
    edtEquipmentCode->clear();
}

QString TfrmAddEquipment::SetBody()
{
    const QDateTime now = QDateTime::currentDateTime();
    QString body = QStringLiteral("0101") + m_siteNum + QStringLiteral("FF") + QStringLiteral("0200") +
                   QStringLiteral("8001") + QStringLiteral("03FF");
    // A new site number from the clock, day to second.
    body += object("0101", now.toString(QStringLiteral("ddhhmmss")));
    body += encode("0131", cboServerPort->currentText().trimmed(), TDataType::UInt2, 2);
    if (chkAutoIp->isChecked()) {
        body += object("0138", QStringLiteral("00"));
    } else {
        body += object("0138", QStringLiteral("01"));
        body += encode("0133", ipText(edtEquipmentIp), TDataType::IpAddress, 4);
        body += encode("0135", ipText(edtSubnetMask), TDataType::IpAddress, 4);
        body += encode("0136", ipText(edtDefaultGateway), TDataType::IpAddress, 4);
    }
    const int local = now.toString(QStringLiteral("mmss")).toInt() + 1024;
    body += encode("0134", QString::number(local), TDataType::UInt2, 2);
    // An address of the "12-" family is one we made: it is made anew each time.
    if (edtMacAddress->text().startsWith(QLatin1String("12"))) {
        edtMacAddress->setText(QStringLiteral("12-") + now.toString(QStringLiteral("MM-dd-hh-mm-ss")));
        SetMacWrite(true);
    }
    if (m_macWrite) body += encode("0137", edtMacAddress->text(), TDataType::MacAddress, 6);
    const QString server = cboServerIp->currentText().trimmed();
    if (rdoIp->isChecked()) {
        body += encode("0130", server, TDataType::IpAddress, 4);
        body += object("0139", QStringLiteral("00"));
    } else {
        body += encode("013A", server, TDataType::String, 50);
        body += object("0139", QStringLiteral("01"));
    }
    return body;
}

void TfrmAddEquipment::btnSetClick()
{
    if (!PortChosen()) return;
    const bool ipFieldsFilled = chkAutoIp->isChecked() ||
                                (holdsDigits(edtEquipmentIp) && holdsDigits(edtSubnetMask) && holdsDigits(edtDefaultGateway));
    if (cboServerIp->currentText().trimmed().isEmpty() || cboServerPort->currentText().trimmed().isEmpty() ||
        !ipFieldsFilled) {
        Dialogs().Information(QString(), QStringLiteral("Please enter data value."));
        return;
    }
    if (m_siteNum.isEmpty()) {
        Dialogs().Information(QString(), QStringLiteral("Please query again after setting."));
        return;
    }
    try {
        WriteFrame(withCrc(SetBody()));
    } catch (const TAppError& e) {
        Dialogs().Error(QString(), e.Message());
    }
}

void TfrmAddEquipment::btnGetMacClick()
{
    if (Dialogs().Confirm(QString(), QStringLiteral("Fill in new MAC address?"), TConfirmButtons::YesNo) !=
        TDialogAnswer::Yes)
        return;
    edtMacAddress->setText(QStringLiteral("12-") +
                           QDateTime::currentDateTime().toString(QStringLiteral("MM-dd-hh-mm-ss")));
    SetMacWrite(true);
}

void TfrmAddEquipment::btnAddClick()
{
    const QString code = edtEquipmentCode->text();
    if (code.isEmpty()) {
        Dialogs().Information(QString(), QStringLiteral("Please use Refresh to get Orbel ID Code."));
        btnQuery->setFocus();
        return;
    }
    const QString name = edtEquipmentName->text();
    if (name.isEmpty()) {
        Dialogs().Information(QString(), QStringLiteral("Please input booster name."));
        edtEquipmentName->setFocus();
        return;
    }
    const QString folder = m_tree ? m_tree->SelectedFolder() : QString();
    const QString address = meoInstallAddress->toPlainText();
    const QString user = Public().Login.OperateUserName;
    // The composer refuses "*" and every separator, in the order of the fields.
    const ServerMessage::TMessage message = ServerMessage::AddBooster(user, folder, code, name, address);
    if (message.Refused()) {
        Dialogs().Information(QString(), message.Refusal);
        return;
    }
    // The reply makes the node from these values, where the user asked for
    // it, whatever the window or the tree shows by then.
    TRequestRecord record = TRequestRecord::For(0x08, 0x08, this)
                                .With(ServerMessage::UserName, user)
                                .With(ServerMessage::BoosterName, name)
                                .With(ServerMessage::InstallAddress, address);
    record.BoosterCode = code;
    record.BoosterType = QStringLiteral("00");
    record.Node = folder;
    if (m_tree) record.Context = QVariant::fromValue(m_tree->SelectedFolderIndex());
    m_link.SendRequest(message.Text, std::move(record));
}

void TfrmAddEquipment::ServerCdsAddEquipment(const QString& s, const TRequestRecord& request)
{
    const QString status = s.left(2);
    if (status == QLatin1String("01")) {
        Dialogs().ErrorNotice(QString(), QStringLiteral("Limit one booster per Orbel(") + s.mid(2).trimmed() +
                                             QStringLiteral(")."));
        return;
    }
    if (status == QLatin1String("02")) {
        Dialogs().ErrorNotice(QString(), QStringLiteral("Booster name already used."));
        return;
    }
    if (status == QLatin1String("03")) {
        Dialogs().ErrorNotice(QString(), QStringLiteral("Add booster failed."));
        return;
    }
    try {
        const QString code = request.BoosterCode;
        const QString name = request.Field(ServerMessage::BoosterName);
        const QString address = request.Field(ServerMessage::InstallAddress);
        // The fields are emptied only while they still show this booster
        // (they are empty once the window closed).
        if (edtEquipmentCode->text() == code) {
            edtEquipmentCode->clear();
            edtEquipmentName->clear();
            meoInstallAddress->clear();
        }
        // The type is "00" until the unit reports its own. Selecting its node
        // makes it the current booster; without a node (its folder is no
        // longer shown) the selected node's commands keep their booster.
        if (m_tree) {
            m_tree->AddBoosterNode(name, TreeMessages::BoosterData(code, request.BoosterType, address),
                                   request.Context.value<QPersistentModelIndex>(), request.Node);
        } else {
            auto& booster = Public().Booster;
            booster.OperateEquipmentCode = code;
            booster.OperateEquipmentType = request.BoosterType;
        }
        Dialogs().InformationNotice(QString(), QStringLiteral("Booster Added."));
        // Standing alarms stay shown: the online states asked for below
        // carry no alarm state, so forgetting them here would turn alarming
        // boosters green until their next report.
        const auto& login = Public().Login;
        const ServerMessage::TMessage states =
            ServerMessage::OnlineStates(login.SuperUser, request.Field(ServerMessage::UserName));
        if (!states.Refused()) m_link.Send(states.Text);
    } catch (...) {
        // The booster is on the server; the next load shows it.
    }
}
