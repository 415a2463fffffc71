// The add window's talk with the Orbel unit on its own serial port: the
// port list and opening, the property query and its reply, and the set
// frame that writes the network properties back.
#include "accounts/AddEquipmentF.h"

#include <QHBoxLayout>
#include "store/ClientConfig.h"
#include "widgets/DialogService.h"
#include "protocol/FrameCodec.h"
#include "protocol/HexText.h"
#include "store/IniFile.h"
#include "channels/LocalCom.h"
#include "accounts/LoginF.h"
#include "protocol/OrbelError.h"
#include "protocol/PublicU.h"
#include "protocol/ValueFormat.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The COM box's last item: the port stays closed.
QString closeItem() { return TfrmAddEquipment::tr("Close"); }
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

void TfrmAddEquipment::placeClose(bool remote)
{
    QHBoxLayout* to = remote ? m_closeRow : m_propertyButtons;
    if (to->indexOf(btnClose) >= 0) return;
    (remote ? m_propertyButtons : m_closeRow)->removeWidget(btnClose);
    to->addWidget(btnClose);  // a new parent: it shows again only when told
    btnClose->show();
    Panel2->layout()->activate();
    layout()->activate();
}

void TfrmAddEquipment::FormShow()
{
    const bool remote = Public().Login.RemoteMode;
    lblCom->setVisible(remote);
    cboCom->setVisible(remote);
    pnRegister->setVisible(remote);
    Comm1.StopComm();
    if (remote) {
        setWindowTitle(tr("Add Booster (one booster per Orbel)"));
        placeClose(true);
        setFixedSize(ClientWidth, RemoteHeight);
        TIniFile* ini = m_config.FParamIni.get();
        cboCom->clear();
        cboCom->addItems(GetComPortList(ini ? TClientConfig(*ini).ExtraComPorts() : QString()));
        cboCom->addItem(closeItem());
        cboCom->setCurrentIndex(-1);
        cboServerIp->setEditable(true);
        const QString address = LoginServerAddress ? LoginServerAddress() : QString();
        if (cboServerIp->count() == 0) cboServerIp->addItem(address);
        else cboServerIp->setItemText(0, address);
        cboServerIp->setCurrentIndex(-1);
        return;
    }
    setWindowTitle(tr("Orbel Property"));
    placeClose(false);
    setFixedSize(ClientWidth, LocalHeight);
    // A plain edit: no list in local mode.
    cboServerIp->clear();
    cboServerIp->setEditable(true);
    OpenPort(LoginComText ? LoginComText() : QString());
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
        Dialogs().Error(QString(), tr("Open ") + name + tr(" fail."));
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

void TfrmAddEquipment::cboComChange()
{
    Comm1.StopComm();
    m_assembler.Reset();
    if (cboCom->currentText() == closeItem()) return;
    OpenPort(cboCom->currentText());
}

bool TfrmAddEquipment::PortChosen()
{
    if (!Public().Login.RemoteMode) return true;
    if (!cboCom->currentText().isEmpty() && cboCom->currentText() != closeItem()) return true;
    Dialogs().Information(QString(), tr("Open a Com Port."));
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
        Dialogs().ErrorNotice(QString(), tr("Check code error."));
        return;
    }
    const TOnePackRecord r = ResolveOnePackRecord(f);
    if (r.NPEachFlag != QLatin1String("00") &&
        !(r.NPEachFlag == QLatin1String("80") && r.OperateFlag == QLatin1String("01"))) {
        Dialogs().ErrorNotice(QString(), tr("NP interact flag error(error code:0x") + r.NPEachFlag +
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
        Dialogs().InformationNotice(QString(), tr("Settings Applied."));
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
        cboServerIp->setToolTip(domain ? tr("IP: ") + m_serverIp : QString());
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
        Dialogs().Information(QString(), tr("Please enter data value."));
        return;
    }
    if (m_siteNum.isEmpty()) {
        Dialogs().Information(QString(), tr("Please query again after setting."));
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
    if (Dialogs().Confirm(QString(), tr("Fill in new MAC address?"), TConfirmButtons::YesNo) !=
        TDialogAnswer::Yes)
        return;
    edtMacAddress->setText(QStringLiteral("12-") +
                           QDateTime::currentDateTime().toString(QStringLiteral("MM-dd-hh-mm-ss")));
    SetMacWrite(true);
}
