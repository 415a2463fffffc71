// The add window's controls, and its server part: registering the booster
// that carries the unit ("*08") and showing it in the tree.
#include "accounts/AddEquipmentF.h"
#include "accounts/AccountInput.h"
#include "widgets/DialogService.h"
#include "mainwindow/EquipmentTree.h"
#include "accounts/LoginF.h"
#include "protocol/PublicU.h"
#include "channels/ServerLink.h"
#include "channels/ServerMessages.h"

#include <QCheckBox>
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
    lblCom = new QLabel(tr("Com Port"), this);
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
    rdoIp = new QRadioButton(tr("IP Mode"), Panel2);
    rdoIp->setObjectName(QStringLiteral("rdoIp"));
    rdoDomainName = new QRadioButton(tr("Domain name Mode"), Panel2);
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
    lblServerIp = new QLabel(tr("Server IP"), Panel2);
    lblServerIp->setObjectName(QStringLiteral("lblServerIp"));
    cboServerIp = new QComboBox(Panel2);
    cboServerIp->setObjectName(QStringLiteral("cboServerIp"));
    cboServerIp->setEditable(true);
    addRow(lblServerIp, cboServerIp);
    lblServerPort = new QLabel(tr("Server Port"), Panel2);
    lblServerPort->setObjectName(QStringLiteral("lblServerPort"));
    cboServerPort = new QComboBox(Panel2);
    cboServerPort->setObjectName(QStringLiteral("cboServerPort"));
    // Picked from the list, typing discarded; a port the unit reports shows
    // though it is not listed.
    cboServerPort->setEditable(true);
    cboServerPort->lineEdit()->setReadOnly(true);
    addRow(lblServerPort, cboServerPort);

    chkAutoIp = new QCheckBox(tr("Auto Search IP"), Panel2);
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
    edtEquipmentIp = ipField("edtEquipmentIp", tr("Orbel IP"));
    edtSubnetMask = ipField("edtSubnetMask", tr("Orbel Subnet Mask"));
    edtDefaultGateway = ipField("edtDefaultGateway", tr("Orbel Default Gateway"));
    grid->addWidget(Panel3, row++, 0, 1, 2);

    auto* lblMacAddress = new QLabel(tr("MAC Address"), Panel2);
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
    btnGetMac->setText(tr("Get"));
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
    m_propertyButtons = buttons;
    btnQuery = new QPushButton(tr("Refresh"), Panel2);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    btnSet = new QPushButton(tr("Apply"), Panel2);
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
    // Read from the unit, never typed: on the window's own colour, apart
    // from the white fields a user types in (the light colour is white too
    // in most palettes).
    edtEquipmentCode->setBackgroundRole(QPalette::Window);
    edtEquipmentCode->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
    edtEquipmentCode->setPlaceholderText(tr("Filled by Refresh"));
    edtEquipmentCode->setToolTip(tr("Read from the Orbel unit by Refresh"));
    regRow(1, tr("Orbel ID Code"), edtEquipmentCode);
    edtEquipmentName = new QLineEdit(pnRegister);
    edtEquipmentName->setObjectName(QStringLiteral("edtEquipmentName"));
    edtEquipmentName->setMaxLength(50);
    regRow(2, tr("Booster Name"), edtEquipmentName);
    meoInstallAddress = new QPlainTextEdit(pnRegister);
    meoInstallAddress->setObjectName(QStringLiteral("meoInstallAddress"));
    meoInstallAddress->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    meoInstallAddress->setFixedHeight(54);
    meoInstallAddress->installEventFilter(this);
    regRow(3, tr("Location Address"), meoInstallAddress);
    btnAdd = new QPushButton(tr("Add"), pnRegister);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    reg->addWidget(btnAdd, 4, 1, Qt::AlignRight);
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    outer->addWidget(pnRegister);
    outer->addStretch(1);
    m_closeRow = new QHBoxLayout;
    m_closeRow->addStretch(1);
    outer->addLayout(m_closeRow);
    btnClose = new QPushButton(tr("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    m_closeRow->addWidget(btnClose);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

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
        // Returning true swallows the key, so it reaches neither the editor nor the dialog's
        // default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAddEquipment::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmAddEquipment::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous()) return;  // minimized, not closed
    // This empties the property fields and the ID code only. Name and location are cleared
    // separately because Refresh also calls ClearTextValue and must not wipe what the user typed
    // for the registration.
    ClearTextValue();
    edtEquipmentName->clear();
    meoInstallAddress->clear();
    Comm1.StopComm();
    m_assembler.Reset();
}

void TfrmAddEquipment::SetBoosterDetails(const QString& name, const QString& installAddress)
{
    edtEquipmentName->setText(name);
    meoInstallAddress->setPlainText(installAddress);
}

void TfrmAddEquipment::SetServerMode(bool domain)
{
    lblServerIp->setText(domain ? tr("Domain Name") : tr("Server IP"));
    cboServerIp->setAccessibleName(lblServerIp->text());
}

void TfrmAddEquipment::SetAutoIp(bool ticked)
{
    // setChecked emits no clicked signal, so this serves both the user's click and a reply without
    // calling itself. The addresses stay in the disabled fields, and SetBody leaves them out while
    // the box is ticked.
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
    // Flag and background are changed nowhere else, so the colour always matches what the flag
    // says.
    m_macWrite = write;
    QPalette p = edtMacAddress->palette();
    p.setColor(QPalette::Base, write ? QColor(Qt::white) : palette().color(QPalette::Light));
    edtMacAddress->setPalette(p);
}

void TfrmAddEquipment::btnAddClick()
{
    const QString code = edtEquipmentCode->text();
    if (code.isEmpty()) {
        Dialogs().Information(QString(), tr("Please use Refresh to get Orbel ID Code."));
        btnQuery->setFocus();
        return;
    }
    const QString name = edtEquipmentName->text();
    if (name.isEmpty()) {
        Dialogs().Information(QString(), tr("Please input booster name."));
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
        Dialogs().ErrorNotice(QString(), tr("Limit one booster per Orbel(") + s.mid(2).trimmed() +
                                             QStringLiteral(")."));
        return;
    }
    if (status == QLatin1String("02")) {
        Dialogs().ErrorNotice(QString(), tr("Booster name already used."));
        return;
    }
    if (status == QLatin1String("03")) {
        Dialogs().ErrorNotice(QString(), tr("Add booster failed."));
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
        Dialogs().InformationNotice(QString(), tr("Booster Added."));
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
