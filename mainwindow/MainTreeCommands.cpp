#include "mainwindow/MainF.h"

#include "widgets/DialogService.h"
#include "protocol/PublicU.h"
#include "channels/ServerMessages.h"

#include <QAction>
#include <QFrame>
#include <QTreeWidget>

void TfrmMain::PopupMenu1Popup()
{
    const TTreeMenuState state = m_tree->PopupMenuState();
    miTestParameter->setVisible(state.TestParameterVisible);
    miTestParameter->setEnabled(state.TestParameterEnabled);
    miAddEquipment->setVisible(state.AddBooster);
    miCreateFolder->setVisible(state.CreateFolder);
    miDelFolder->setVisible(state.DeleteFolder);
    miModifyEquipment->setVisible(state.EditBooster);
    miEquipmentRecycle2->setVisible(state.RecycleBin);
    miDelEquipment->setVisible(state.DeleteBooster);
    miMoveUp->setVisible(state.MoveUp);
    miMoveDown->setVisible(state.MoveDown);
    miOutofFolder->setVisible(state.MoveOutOfFolder);
    miIntoFolder->setVisible(state.MoveIntoFolder);
    miSearchSite->setVisible(state.Search);
    miRefreshLoad->setVisible(state.Refresh);
    miSuspend->setVisible(state.Suspend);
    miSuspend->setChecked(state.SuspendChecked);
    miRssiPosition->setVisible(state.AntennaVisible);
    miRssiPosition->setEnabled(state.AntennaEnabled);
    miReport->setVisible(state.EditBooster);  // any booster: its history is here, online or not
    miReboot->setVisible(state.RebootVisible);
    miReboot->setEnabled(state.RebootEnabled);
    miRestoreDefault->setVisible(state.RestoreVisible);
    miRestoreDefault->setEnabled(state.RestoreEnabled);
}

void TfrmMain::miAddEquipmentClick()
{
    emit addBoosterRequested();
    if (TreeView->topLevelItemCount() == 0) return;
    QTreeWidgetItem* node = TreeView->currentItem();
    if (node && TEquipmentTree::IsBooster(node)) pnSite->show();
    else pnSite->hide();
}

void TfrmMain::miSuspendClick()
{
    if (!Public().Login.SuperUser) return;
    QTreeWidgetItem* node = TreeView->currentItem();
    if (!node || TEquipmentTree::NodeLevel(node) != 0) return;
    const QString user = node->text(0);
    const int icon = TEquipmentTree::NodeIcon(node);
    const bool suspend = icon != TEquipmentTree::IconUserSuspended;
    const ServerMessage::TMessage message = ServerMessage::UserUseState(suspend, user);
    if (message.Refused()) {
        Dialogs().Information(QString(), message.Refusal);
        return;
    }
    if (!suspend) {
        // The icon follows only a message that went out.
        if (m_link->Send(message.Text))
            m_tree->SetNodeIcon(node, TEquipmentTree::IconUser, TEquipmentTree::IconUser);
        return;
    }
    if (icon != TEquipmentTree::IconUser) return;
    if (Dialogs().Confirm(QString(), tr("Do you want to suspend this user?"), TConfirmButtons::YesNo) !=
        TDialogAnswer::Yes)
        return;
    // Replies handled while the question was open may have reloaded the tree.
    node = TreeView->currentItem();
    if (!node || TEquipmentTree::NodeLevel(node) != 0 || node->text(0) != user ||
        TEquipmentTree::NodeIcon(node) != TEquipmentTree::IconUser)
        return;
    if (m_link->Send(message.Text))
        m_tree->SetNodeIcon(node, TEquipmentTree::IconUserSuspended, TEquipmentTree::IconUserSuspended);
}

void TfrmMain::confirmAndSet(const QString& question, const QString& dataUnit)
{
    if (Dialogs().Confirm(QString(), question, TConfirmButtons::YesNo) != TDialogAnswer::Yes) return;
    // Without a current booster the request would go to no one.
    if (Public().Login.RemoteMode && Public().Booster.OperateEquipmentCode.isEmpty()) return;
    // A command the user asked for: it does not wait for the request spacing.
    SendDataToAdd(QStringLiteral("03"), dataUnit);
}

void TfrmMain::miRebootClick()
{
    confirmAndSet(tr("Do you want to Reboot Orbel?"), QStringLiteral("04800101"));
}

void TfrmMain::miRestoreDefaultClick()
{
    confirmAndSet(tr("Do you want to Restore Default Settings?"), QStringLiteral("04810101"));
}

void TfrmMain::miModifyEquipmentClick()
{
    // Without a current booster the query would go to no one.
    if (Public().Booster.OperateEquipmentCode.isEmpty()) return;
    if (m_propertyWait.isActive()) return;  // the window is about to show
    // The booster the identity query goes to; the window is filled from it,
    // and takes its values (modal in the program) until the wait has ended.
    m_equipmentPropertyCode = Public().Booster.OperateEquipmentCode;
    m_relay->JoinSinks({TSinkOrder::EditWindow, m_equipmentPropertyCode, this, [this](const TCommPackInfo& item) {
                            emit editBoosterValue(item.ParamCode, item.DestContent);
                            return true;
                        }});
    SendDataToAdd(QStringLiteral("02"),
                  QStringLiteral("170A0000000000000000000000000000000000000000001B2200000000000000000000000000000000"
                                 "0000000000000000001730000000000000000000000000000000000000000000093701000000000000"));
    m_propertyWait.start();
}

void TfrmMain::PropertyWaitEnded()
{
    m_propertyWait.stop();
    if (m_equipmentPropertyCode.isEmpty()) return;
    // Another booster selected meanwhile: the window would show its name
    // with the identity of the one asked, so it does not open. Otherwise the
    // replies keep coming to it while it is open (modal in the program).
    if (Public().Booster.OperateEquipmentCode == m_equipmentPropertyCode) emit editBoosterRequested();
    m_relay->LeaveSinks(TSinkOrder::EditWindow);
    m_equipmentPropertyCode.clear();
}

void TfrmMain::miRssiPositionClick()
{
    // Without a current booster its measurements would go to no one.
    if (Public().Login.RemoteMode && Public().Booster.OperateEquipmentCode.isEmpty()) return;
    // The tool is bound to the booster it opens for (it shows that one).
    emit antennaToolRequested();
}

void TfrmMain::miReportClick()
{
    // Without a current booster there is no month to show.
    if (!Public().Booster.OperateEquipmentCode.isEmpty()) emit reportRequested();
}

void TfrmMain::BoosterRestored(const QString& userName, const QString& code)
{
    m_tree->LoadUserTreeView(userName, code);
}

quint64 TfrmMain::TreeLoads() const { return m_tree->Loads(); }

void TfrmMain::BoosterEdited(const QString& code, const QString& name, const QString& address)
{
    m_tree->RenameBooster(code, name, address);
    // The header and the current booster follow only when it is that booster.
    auto& booster = Public().Booster;
    if (booster.OperateEquipmentCode != code) return;
    booster.OperateEquipmentName = name;
    booster.OperateInstallAddress = address;
    setHeader(booster.OperateEquipmentType,
              tr("   Name: %1   Address: %2").arg(booster.OperateEquipmentName, booster.OperateInstallAddress));
}
