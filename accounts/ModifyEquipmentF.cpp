#include "accounts/ModifyEquipmentF.h"
#include "widgets/BoundBooster.h"
#include "accounts/AccountInput.h"
#include "widgets/DialogService.h"
#include "mainwindow/BoosterEdits.h"
#include "channels/ServerLink.h"
#include "protocol/PublicU.h"
#include "channels/ServerMessages.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmModifyEquipment::TfrmModifyEquipment(TServerLink& link, TBoosterEdits& edits, QWidget* parent)
    : QDialog(parent), m_link(link), m_edits(edits)
{
    setObjectName(QStringLiteral("frmModifyEquipment"));
    // A fixed border with only the system menu.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto* outer = new QVBoxLayout(this);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    outer->addWidget(Panel1);
    auto* form = new QFormLayout(Panel1);
    auto addField = [&](QWidget* field, const char* name, const QString& caption) {
        field->setObjectName(QString::fromLatin1(name));
        auto* label = new QLabel(caption, Panel1);
        label->setBuddy(field);
        field->setAccessibleName(caption);
        form->addRow(label, field);
    };
    auto readOnly = [&](const char* name, const QString& caption) {
        auto* e = new QLineEdit(Panel1);
        e->setReadOnly(true);
        e->setBackgroundRole(QPalette::Light);  // the 3D-light colour of read-only fields
        e->setStyleSheet(QStringLiteral("QLineEdit { background: palette(light); }"));
        addField(e, name, caption);
        return e;
    };
    edt0022 = readOnly("edt0022", tr("Orbel ID Code"));
    edt0137 = readOnly("edt0137", tr("Orbel MAC Address"));
    edt000A = readOnly("edt000A", tr("Orbel Software Version"));
    edt0030 = readOnly("edt0030", tr("Booster Software Version"));
    edtEquipmentName = new QLineEdit(Panel1);
    addField(edtEquipmentName, "edtEquipmentName", tr("Booster Name"));
    meoInstallAddress = new QPlainTextEdit(Panel1);
    meoInstallAddress->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    meoInstallAddress->setTabChangesFocus(true);
    meoInstallAddress->setFixedHeight(60);
    meoInstallAddress->installEventFilter(this);
    addField(meoInstallAddress, "meoInstallAddress", tr("Location Address"));
    btnModify = new QPushButton(this);
    btnModify->setObjectName(QStringLiteral("btnModify"));
    btnClose = new QPushButton(tr("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnModify);
    buttons->addWidget(btnClose);
    outer->addLayout(buttons);
    connect(btnModify, &QPushButton::clicked, this, &TfrmModifyEquipment::btnModifyClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    ModifyEquipmentWindowTextDisplay();
    setFixedWidth(420);

    m_link.SetReplyHandler(0x0A, [this](const QString& s, const TRequestRecord& r) { ServerCdsModifyEquipment(s, r); });
    TellNotAnswered(m_link, this);
}

TfrmModifyEquipment::~TfrmModifyEquipment() { m_link.RemoveHandler(0x0A); }

void TfrmModifyEquipment::ModifyEquipmentWindowTextDisplay()
{
    setWindowTitle(tr("Edit booster info"));
    btnModify->setText(tr("Edit"));
}

// Code "0137" goes to the field named "edt0137". The search covers only line edits inside Panel1,
// so the address box cannot be reached this way.
void TfrmModifyEquipment::ResolveParameter(const QString& ParamCode, const QString& DestContent)
{
    if (auto* e = Panel1->findChild<QLineEdit*>(QStringLiteral("edt") + ParamCode)) e->setText(DestContent);
}

void TfrmModifyEquipment::ShowForCurrentBooster(bool modal)
{
    const auto& booster = Public().Booster;
    m_boosterCode = booster.OperateEquipmentCode;
    m_boosterType = booster.OperateEquipmentType;
    m_boosterName = booster.OperateEquipmentName;
    m_treeLoads = m_edits.TreeLoads();
    edt0022->setText(booster.OperateEquipmentCode);
    edtEquipmentName->setText(booster.OperateEquipmentName);
    meoInstallAddress->setPlainText(booster.OperateInstallAddress);
    adjustSize();
    // Centred on the window it stands over (the main window).
    if (const QWidget* over = parentWidget()) move(over->geometry().center() - rect().center());
    if (modal)
        exec();
    else
        open();
}

void TfrmModifyEquipment::btnModifyClick()
{
    if (m_boosterCode.isEmpty()) return;
    // The fields are this booster's: another one selected (a click, or the
    // first node after a load) must not get them.
    if (m_edits.TreeLoads() != m_treeLoads || Public().Booster.OperateEquipmentCode != m_boosterCode) {
        Dialogs().Information(QString(), TBoundBooster::ChangedText(m_boosterName, m_boosterCode));
        return;
    }
    const QString name = edtEquipmentName->text();
    const QString address = meoInstallAddress->toPlainText();
    if (name.isEmpty()) {
        Dialogs().Information(QString(), tr("Please input booster name."));
        edtEquipmentName->setFocus();
        return;
    }
    // "*" and the other separators, the name first ("Booster name cannot
    // contain '*' char.", "InstallAddress cannot contain '*' char.").
    const QString user = Public().Login.OperateUserName;
    const ServerMessage::TMessage m = ServerMessage::ModifyEquipment(user, m_boosterCode, name, address);
    if (m.Refused()) {
        Dialogs().Information(QString(), m.Refusal);
        if (m.Field == ServerMessage::InstallAddress)
            meoInstallAddress->setFocus();
        else
            edtEquipmentName->setFocus();
        return;
    }
    TRequestRecord record = TRequestRecord::For(0x0A, 0x0A, this)
                                .With(ServerMessage::UserName, user)
                                .With(ServerMessage::BoosterName, name)
                                .With(ServerMessage::InstallAddress, address);
    record.BoosterCode = m_boosterCode;
    record.BoosterType = m_boosterType;
    m_link.SendRequest(m.Text, std::move(record));
}

void TfrmModifyEquipment::ServerCdsModifyEquipment(const QString& s, const TRequestRecord& request)
{
    if (s == QLatin1String("01")) {
        Dialogs().ErrorNotice(QString(), tr("Booster name already exist."));
        return;
    }
    if (s == QLatin1String("02")) {
        Dialogs().ErrorNotice(QString(), tr("Edit failed."));
        return;
    }
    // The booster the request was for, wherever the selection is now.
    m_edits.BoosterEdited(request.BoosterCode, request.Field(ServerMessage::BoosterName),
                          request.Field(ServerMessage::InstallAddress));
    // Closed first (while it is still this booster's): the notice then
    // stands over the main window.
    if (isVisible() && m_boosterCode == request.BoosterCode) done(QDialog::Accepted);
    Dialogs().InformationNotice(QString(), tr("Edit Complete."));
}

void TfrmModifyEquipment::clearFields()
{
    for (QLineEdit* e : {edt0022, edt0137, edt000A, edt0030, edtEquipmentName}) e->clear();
    meoInstallAddress->clear();
}

void TfrmModifyEquipment::done(int result)
{
    clearFields();
    m_boosterCode.clear();
    m_boosterType.clear();
    m_boosterName.clear();
    QDialog::done(result);
}

bool TfrmModifyEquipment::eventFilter(QObject* watched, QEvent* event)
{
    // The address is one line on the server: Enter is discarded.
    if (watched == meoInstallAddress && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true stops the key before the text box can insert a line break.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QDialog::eventFilter(watched, event);
}
