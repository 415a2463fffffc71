/*
 * Shows the selected booster's identity and sends an edited name and address to the server. The
 * fields are filled from the shared booster record and, for values that arrive separately, through
 * ResolveParameter. The button checks and sends the input, then the window waits for the reply
 * under code 0x0A. The shared record changes only when that reply reports success, using the texts
 * that were sent. Closing the window ends the wait and empties the fields.
 */
#include "ModifyEquipmentF.h"
#include "DialogService.h"
#include "MainF.h"
#include "PublicU.h"
#include "ServerMessages.h"

#include <QFormLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmModifyEquipment::TfrmModifyEquipment(TfrmMain& main, QWidget* parent)
    : QDialog(parent ? parent : &main), m_main(main)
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
        // More than a label for tests or styles: ResolveParameter finds its target by this name,
        // so renaming a field cuts it off from its value.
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
    edt0022 = readOnly("edt0022", QStringLiteral("Orbel ID Code"));
    edt0137 = readOnly("edt0137", QStringLiteral("Orbel MAC Address"));
    edt000A = readOnly("edt000A", QStringLiteral("Orbel Software Version"));
    edt0030 = readOnly("edt0030", QStringLiteral("Booster Software Version"));
    edtEquipmentName = new QLineEdit(Panel1);
    addField(edtEquipmentName, "edtEquipmentName", QStringLiteral("Booster Name"));
    meoInstallAddress = new QPlainTextEdit(Panel1);
    meoInstallAddress->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    meoInstallAddress->setTabChangesFocus(true);
    meoInstallAddress->setFixedHeight(60);
    // Lets eventFilter see the keys of this field before the field handles them.
    meoInstallAddress->installEventFilter(this);
    addField(meoInstallAddress, "meoInstallAddress", QStringLiteral("Location Address"));
    btnModify = new QPushButton(this);
    btnModify->setObjectName(QStringLiteral("btnModify"));
    outer->addWidget(btnModify, 0, Qt::AlignRight);
    connect(btnModify, &QPushButton::clicked, this, &TfrmModifyEquipment::btnModifyClick);
    ModifyEquipmentWindowTextDisplay();
    setFixedWidth(420);

    // The handler captures this, so it must not outlive the window; the destructor takes it off
    // the link.
    main.Link().SetHandler(0x0A, [this](const QString& s) { ServerCdsModifyEquipment(s); });
}

TfrmModifyEquipment::~TfrmModifyEquipment() { m_main.Link().RemoveHandler(0x0A); }

void TfrmModifyEquipment::ModifyEquipmentWindowTextDisplay()
{
    setWindowTitle(QStringLiteral("Edit booster info"));
    btnModify->setText(QStringLiteral("Edit"));
}

// Code "0137" goes to the field named "edt0137". The search covers only line edits inside Panel1,
// so the address box cannot be reached this way.
void TfrmModifyEquipment::ResolveParameter(const QString& ParamCode, const QString& DestContent)
{
    if (auto* e = Panel1->findChild<QLineEdit*>(QStringLiteral("edt") + ParamCode)) e->setText(DestContent);
}

// Sets only the ID code, name and address. The MAC address and the two versions stay blank until
// ResolveParameter delivers them, since done cleared them at the last closing.
void TfrmModifyEquipment::ShowForCurrentBooster(bool modal)
{
    const auto& booster = Public().Booster;
    edt0022->setText(booster.OperateEquipmentCode);
    edtEquipmentName->setText(booster.OperateEquipmentName);
    meoInstallAddress->setPlainText(booster.OperateInstallAddress);
    // Must precede the move below, which needs the final size to work out the centre.
    adjustSize();
    // Centred on the main window.
    move(m_main.geometry().center() - rect().center());
    if (modal)
        exec();
    else
        open();
}

void TfrmModifyEquipment::btnModifyClick()
{
    const QString name = edtEquipmentName->text();
    const QString address = meoInstallAddress->toPlainText();
    if (name.isEmpty()) {
        Dialogs().Information(QString(), QStringLiteral("Please input booster name."));
        edtEquipmentName->setFocus();
        return;
    }
    // "*" and the other separators, the name first ("Booster name cannot
    // contain '*' char.", "InstallAddress cannot contain '*' char.").
    const auto& booster = Public().Booster;
    // The booster is identified by its code from the shared record, not by its name, so the name
    // itself can be changed.
    const ServerMessage::TMessage m =
        ServerMessage::ModifyEquipment(Public().Login.OperateUserName, booster.OperateEquipmentCode, name, address);
    if (m.Refused()) {
        Dialogs().Information(QString(), m.Refusal);
        if (m.Field == ServerMessage::InstallAddress)
            meoInstallAddress->setFocus();
        else
            edtEquipmentName->setFocus();
        return;
    }
    // When sending fails, the input stays in the fields and no reply is expected, so the user can
    // press the button again.
    if (!m_main.Link().Send(m.Text)) return;
    // Kept apart from the fields because the user can go on typing before the reply comes; what
    // the server accepted is this text.
    m_sentName = name;
    m_sentAddress = address;
    m_awaitingReply = true;
}

void TfrmModifyEquipment::ServerCdsModifyEquipment(const QString& s)
{
    // A reply for a window that sent nothing (or has closed since) changes nothing.
    if (!m_awaitingReply) return;
    // Cleared before any notice, so one send accepts one reply. After an error the button has to
    // be pressed again before another reply counts.
    m_awaitingReply = false;
    // "01" and "02" keep the window open with the input intact for another try. Any other text, an
    // empty one included, is taken as success.
    if (s == QLatin1String("01")) {
        Dialogs().ErrorNotice(QString(), QStringLiteral("Booster name already exist."));
        return;
    }
    if (s == QLatin1String("02")) {
        Dialogs().ErrorNotice(QString(), QStringLiteral("Edit failed."));
        return;
    }
    // The shared record is updated before the main window is told, so the new values are in place
    // when CurrentBoosterEdited runs.
    auto& booster = Public().Booster;
    booster.OperateEquipmentName = m_sentName;
    booster.OperateInstallAddress = m_sentAddress;
    m_main.CurrentBoosterEdited();
    edtEquipmentName->clear();
    meoInstallAddress->clear();
    // Closed first: the notice then stands over the main window.
    done(QDialog::Accepted);
    Dialogs().InformationNotice(QString(), QStringLiteral("Edit Complete."));
}

void TfrmModifyEquipment::clearFields()
{
    for (QLineEdit* e : {edt0022, edt0137, edt000A, edt0030, edtEquipmentName}) e->clear();
    meoInstallAddress->clear();
}

// QDialog brings accept, reject and the close button through here, so no closing leaves old values
// in the fields. Ending the wait makes a late reply harmless to the next booster shown.
void TfrmModifyEquipment::done(int result)
{
    clearFields();
    m_awaitingReply = false;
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
