#include "accounts/RecycleEquipmentF.h"
#include "widgets/DialogService.h"
#include "mainwindow/BoosterEdits.h"
#include "protocol/PublicU.h"
#include "channels/ServerLink.h"
#include "channels/ServerMessages.h"
#include "channels/TreeMessages.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmRecycleEquipment::TfrmRecycleEquipment(TServerLink& link, TBoosterEdits& edits, QWidget* parent)
    : QDialog(parent), m_link(link), m_edits(edits)
{
    setObjectName(QStringLiteral("frmRecycleEquipment"));
    auto* outer = new QVBoxLayout(this);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setAccessibleName(tr("Deleted boosters"));
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setColumnCount(6);
    ListView1->header()->setStretchLastSection(false);
    outer->addWidget(ListView1);
    // The menu's commands as buttons too: a right click is not obvious.
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnRestore = button("btnRestore");
    btnDelete = button("btnDelete");
    buttons->addStretch(1);
    btnClose = button("btnClose");
    outer->addLayout(buttons);
    connect(btnRestore, &QPushButton::clicked, this, &TfrmRecycleEquipment::miRestoreClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmRecycleEquipment::miDelClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &TfrmRecycleEquipment::updateButtons);

    PopupMenu1 = new QMenu(ListView1);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    miRestore = PopupMenu1->addAction(QString());
    miRestore->setObjectName(QStringLiteral("miRestore"));
    PopupMenu1->addSeparator();
    miDel = PopupMenu1->addAction(QString());
    miDel->setObjectName(QStringLiteral("miDel"));
    connect(miRestore, &QAction::triggered, this, &TfrmRecycleEquipment::miRestoreClick);
    connect(miDel, &QAction::triggered, this, &TfrmRecycleEquipment::miDelClick);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TfrmRecycleEquipment::PopupMenu1Popup);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(at)); });

    RecycleEquipmentWindowTextDisplay();
    int width = 0;
    for (int c = 0; c < ListView1->columnCount(); ++c) width += ListView1->columnWidth(c);
    resize(width + 40, 360);

    m_restoreWait.setSingleShot(true);
    m_restoreWait.setInterval(RestoreWaitMs);
    connect(&m_restoreWait, &QTimer::timeout, this, &TfrmRecycleEquipment::RestoreWaitEnded);

    m_link.SetReplyHandler(0x0D, [this](const QString& s, const TRequestRecord&) { ServerCdsEquipmentRecycleBin(s); });
}

TfrmRecycleEquipment::~TfrmRecycleEquipment() { m_link.RemoveHandler(0x0D); }

void TfrmRecycleEquipment::RecycleEquipmentWindowTextDisplay()
{
    const auto& login = Public().Login;
    setWindowTitle(login.SuperUser ? tr("User Name:") + login.OperateUserName +
                                         tr("  Booster Recycle Bin")
                                   : tr("Booster Recycle Bin"));
    ListView1->setHeaderLabels({tr("Booster Name"), tr("Orbel ID Code"),
                                tr("Folder"), tr("Location Address"),
                                tr("Delete Time"), tr("Booster Type")});
    const int widths[] = {135, 185, 90, 200, 140, 95};
    for (int c = 0; c < 6; ++c) ListView1->setColumnWidth(c, widths[c]);
    miRestore->setText(tr("Restore"));
    miDel->setText(tr("Delete"));
    btnRestore->setText(tr("Restore"));
    btnDelete->setText(tr("Delete"));
    btnClose->setText(tr("Close"));
    updateButtons();
}

void TfrmRecycleEquipment::updateButtons()
{
    const bool selected = ListView1->currentItem() && ListView1->currentItem()->isSelected();
    btnRestore->setEnabled(selected);
    btnDelete->setEnabled(selected);
}

QString TfrmRecycleEquipment::TypeText(const QString& type)
{
    bool ok = false;
    const int number = type.trimmed().toInt(&ok, 16);
    const QString name = ok ? Public().Dict.EquipmentTypeToName(number) : QString();
    return name.isEmpty() ? type : name;
}

void TfrmRecycleEquipment::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Those keep the rows; a show made by the program requests a fresh list.
    if (!event->spontaneous()) FormShow();
}

void TfrmRecycleEquipment::FormShow()
{
    RecycleEquipmentWindowTextDisplay();
    ListView1->clear();
    const ServerMessage::TMessage m = ServerMessage::RecycleBin(Public().Login.OperateUserName);
    if (m.Refused()) {
        Dialogs().Information(QString(), m.Refusal);
        return;
    }
    m_link.SendRequest(m.Text, TRequestRecord::For(0x0D, 0x0D, this));
}

void TfrmRecycleEquipment::ServerCdsEquipmentRecycleBin(const QString& s)
{
    ListView1->clear();
    for (const QStringList& fields : TreeMessages::SplitRecords(s)) {
        auto* row = new QTreeWidgetItem(ListView1);
        for (int c = 0; c < 6 && c < fields.size(); ++c) row->setText(c, fields[c]);
        if (fields.size() > 5) {
            row->setText(5, TypeText(fields[5]));
            row->setData(5, Qt::UserRole, fields[5]);  // the type as the server keeps it
        }
    }
    updateButtons();
}

int TfrmRecycleEquipment::DeletedBoosterCount() const { return ListView1->topLevelItemCount(); }

void TfrmRecycleEquipment::PopupMenu1Popup()
{
    // An item can be current without being selected, so both are tested; selectedRow applies the
    // same test.
    const bool selected = ListView1->currentItem() && ListView1->currentItem()->isSelected();
    miRestore->setVisible(selected);
    miDel->setVisible(selected);
}

bool TfrmRecycleEquipment::selectedRow(QString& name, QString& code) const
{
    // Hands out copies of the texts, which stay valid when the list is rebuilt later. On false,
    // name and code are left as they were.
    const QTreeWidgetItem* row = ListView1->currentItem();
    if (!row || !row->isSelected()) return false;
    name = row->text(0);
    code = row->text(1);
    return true;
}

void TfrmRecycleEquipment::removeRow(const QString& code)
{
    // Found by its code: replies handled meanwhile may have rebuilt the list.
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        if (ListView1->topLevelItem(i)->text(1) == code) {
            delete ListView1->takeTopLevelItem(i);
            updateButtons();
            return;
        }
}

void TfrmRecycleEquipment::miDelClick()
{
    QString name, code;
    if (!selectedRow(name, code)) return;
    if (Dialogs().Confirm(QString(), tr("Do you want to delete ") + name + QStringLiteral("?"),
                          TConfirmButtons::YesNo) != TDialogAnswer::Yes)
        return;
    const ServerMessage::TMessage m = TreeMessages::PurgeBooster(Public().Login.OperateUserName, code);
    if (m.Refused()) {
        Dialogs().Information(QString(), m.Refusal);
        return;
    }
    if (!m_link.Send(m.Text)) return;
    removeRow(code);
}

void TfrmRecycleEquipment::miRestoreClick()
{
    QString name, code;
    if (!selectedRow(name, code)) return;
    const QString user = Public().Login.OperateUserName;
    const ServerMessage::TMessage m = TreeMessages::RestoreBooster(user, code);
    if (m.Refused()) {
        Dialogs().Information(QString(), m.Refusal);
        return;
    }
    if (!m_link.Send(m.Text)) return;
    m_restores.append({user, code});
    if (!m_restoreWait.isActive()) m_restoreWait.start();
}

void TfrmRecycleEquipment::RestoreWaitEnded()
{
    m_restoreWait.stop();
    if (m_restores.isEmpty()) return;
    const TRestore restore = m_restores.takeFirst();
    if (!m_restores.isEmpty()) m_restoreWait.start();
    const QString& user = restore.User;
    m_edits.BoosterRestored(user, restore.Code);
    removeRow(restore.Code);
    // The bin as the server has it now: a booster that could not go back
    // (its unit was added again meanwhile) is still there and shows again.
    const ServerMessage::TMessage again = ServerMessage::RecycleBin(user);
    if (!again.Refused()) m_link.SendRequest(again.Text, TRequestRecord::For(0x0D, 0x0D, this));
}
