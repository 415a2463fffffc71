// The tree's edits (folders, moves, deletions, search, reload) and its
// context menu, keys and selection; loads are in EquipmentTree.cpp, online
// and alarm states in EquipmentTreeStates.cpp.
#include "mainwindow/EquipmentTree.h"

#include "widgets/DialogService.h"
#include "protocol/PublicU.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

using namespace TreeMessages;
using ServerMessage::TMessage;

// ---- folders and edits ----

void TEquipmentTree::miCreateFolderClick(bool fromButton)
{
    bool ok = false;
    const QString name = Dialogs().InputBox(tr("Folder"), tr("Please input folder name:"),
                                            QString(), ok);
    if (!ok) return;
    const TMessage message = ServerMessage::CreateFolder(Public().Login.OperateUserName, name);
    if (!mayCarry(message)) return;
    kFolderTag = fromButton ? 1 : 0;
    // The reply places the folder where it was asked for, whatever is
    // selected by then. Folders sit at the root or below a user node (the
    // record's context; none: the root).
    TRequestRecord record = TRequestRecord::For(0x07, 0x07)
                                .With(ServerMessage::UserName, Public().Login.OperateUserName)
                                .With(ServerMessage::FolderName, name)
                                .With(QStringLiteral("Loads"), QString::number(m_loads));
    QTreeWidgetItem* selected = m_tree->currentItem();
    const int icon = NodeIcon(selected);
    if (!fromButton && selected && (icon == IconUser || icon == IconUserSuspended))
        record.Context = QVariant::fromValue(QPersistentModelIndex(m_tree->indexFromItem(selected)));
    request(message.Text, std::move(record));
}

void TEquipmentTree::ServerCdsCreateFolder(const QString& s, const TRequestRecord& request)
{
    // A load since the request replaced the tree: the folder lost its place
    // (the next load shows it).
    if (request.Field(QStringLiteral("Loads")) != QString::number(m_loads)) return;
    // The boxes do not wait for OK: the dispatcher goes on meanwhile.
    const QString status = s.left(2);
    if (status == QLatin1String("01")) {
        Dialogs().ErrorNotice(QString(), tr("Folder name already used."));
        return;
    }
    if (status == QLatin1String("02")) {
        Dialogs().ErrorNotice(QString(), tr("Add folder failed."));
        return;
    }
    const QString name = s.mid(2).trimmed();
    QTreeWidgetItem* parent = nullptr;
    if (request.Context.isValid()) {
        const auto node = request.Context.value<QPersistentModelIndex>();
        parent = node.isValid() ? m_tree->itemFromIndex(node) : nullptr;
        if (!parent) return;  // its user node is gone; the next load shows the folder
    }
    QTreeWidgetItem* folder = addNode(parent, name, QString(), IconFolder, IconFolder);
    if (parent) parent->setExpanded(true);
    selectNode(folder);
}

QString TEquipmentTree::SelectedFolder() const
{
    const QTreeWidgetItem* node = m_tree->currentItem();
    return node && NodeIcon(node) == IconFolder ? node->text(0) : QString();
}

QPersistentModelIndex TEquipmentTree::SelectedFolderIndex() const
{
    QTreeWidgetItem* node = m_tree->currentItem();
    return node && NodeIcon(node) == IconFolder ? QPersistentModelIndex(m_tree->indexFromItem(node))
                                                 : QPersistentModelIndex();
}

QTreeWidgetItem* TEquipmentTree::AddBoosterNode(const QString& name, const QString& data,
                                                const QPersistentModelIndex& folder, const QString& folderName)
{
    const QString code = data.section(QLatin1Char('@'), 0, 0);
    if (SelectBooster(code)) return m_tree->currentItem();
    QTreeWidgetItem* parent = nullptr;
    if (!folderName.isEmpty()) {
        parent = folder.isValid() ? m_tree->itemFromIndex(folder) : nullptr;
        if (!parent || NodeIcon(parent) != IconFolder || parent->text(0) != folderName) {
            parent = nullptr;
            for (QTreeWidgetItemIterator it(m_tree); *it && !parent; ++it)
                if (NodeIcon(*it) == IconFolder && (*it)->text(0) == folderName && NodeLevel(*it) == 0) parent = *it;
        }
        if (!parent) return nullptr;
    }
    QTreeWidgetItem* node = addNode(parent, name, data, IconOffline, IconOfflineSelected);
    if (parent) parent->setExpanded(true);
    emit NodesEdited();
    selectNode(node);
    return node;
}

bool TEquipmentTree::RenameBooster(const QString& code, const QString& name, const QString& address)
{
    bool found = false;
    for (QTreeWidgetItem* node : boosterNodes()) {
        if (NodeCode(node) != code) continue;
        // The type is the node's own: an online state may have set it since.
        const QString type = NodeData(node).mid(code.size() + 1, 2);
        SetNodeData(node, BoosterData(code, type, address));
        node->setText(0, name);
        found = true;
    }
    if (found) emit NodesEdited();
    return found;
}

void TEquipmentTree::miDelFolderClick()
{
    QTreeWidgetItem* node = m_tree->currentItem();
    if (!node) return;
    // A folder named by another tool may hold a separator: its statement
    // would split into more statements on the server.
    const TMessage message = DeleteFolder(Public().Login.OperateUserName, node->text(0));
    if (!mayCarry(message)) return;
    if (Dialogs().Confirm(QString(), tr("Do you want to delete %1?").arg(node->text(0)),
                          TConfirmButtons::YesNo) != TDialogAnswer::Yes)
        return;
    if (node->childCount() > 0) {
        Dialogs().Error(QString(), tr("Item have children, cannot be deleted."));
        return;
    }
    m_host.SendMessage(message.Text);
    delete node;
}

void TEquipmentTree::miDelEquipmentClick()
{
    QTreeWidgetItem* node = m_tree->currentItem();
    if (!IsBooster(node)) return;
    // The deletion time is the time of the answer Yes.
    auto message = [] {
        return DeleteBooster(Public().Login.OperateUserName, Public().Booster.OperateEquipmentCode,
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    };
    if (!mayCarry(message())) return;
    if (Dialogs().Confirm(QString(), tr("Do you want to delete %1?").arg(node->text(0)),
                          TConfirmButtons::YesNo) != TDialogAnswer::Yes)
        return;
    send(message());
    m_alerts.remove(QStringView(Public().Booster.OperateEquipmentCode));
    ++m_alertsVersion;
    delete node;
    emit NodesEdited();
    if (m_tree->topLevelItemCount() == 0) m_host.HideSite();
}

void TEquipmentTree::miMoveUpClick(int tag)
{
    QTreeWidgetItem* node = m_tree->currentItem();
    if (!node) return;
    QTreeWidgetItem* parent = node->parent();
    const int index = parent ? parent->indexOfChild(node) : m_tree->indexOfTopLevelItem(node);
    const int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
    // Tag 1 at index 3 gives neighbour 2; any other tag gives 4. The first node cannot go up nor
    // the last one down, and then nothing is sent.
    const int other = tag == 1 ? index - 1 : index + 1;
    if (other < 0 || other >= count) return;
    QTreeWidgetItem* neighbour = parent ? parent->child(other) : m_tree->topLevelItem(other);
    // A neighbour may be a booster or a folder, so the statement needs the kind of each as well as
    // its name.
    auto sibling = [](QTreeWidgetItem* n) { return TSibling{IsBooster(n), n->text(0)}; };
    const TMessage message = SwapSiblings(Public().Login.OperateUserName, sibling(node), sibling(neighbour));
    if (!mayCarry(message)) return;
    m_host.SendMessage(message.Text);

    // Up: the node goes in front of its previous sibling; down: the next
    // sibling goes in front of the node.
    const bool expanded = node->isExpanded();
    const bool otherExpanded = neighbour->isExpanded();
    // The item taken out is the later of the two, so its removal does not shift the target index.
    // With A, B, C and B current at 1, up takes B and inserts it at 0 (B, A, C); down takes C and
    // inserts it at 1 (A, C, B).
    QTreeWidgetItem* moving = tag == 1 ? node : neighbour;
    const int target = tag == 1 ? other : index;
    if (parent) {
        parent->takeChild(parent->indexOfChild(moving));
        parent->insertChild(target, moving);
    } else {
        m_tree->takeTopLevelItem(m_tree->indexOfTopLevelItem(moving));
        m_tree->insertTopLevelItem(target, moving);
    }
    // An item taken out of the tree loses its expanded state, so both states were read before the
    // move and are put back here.
    node->setExpanded(expanded);
    neighbour->setExpanded(otherExpanded);
    // Moving up takes the current item itself out, which makes the tree choose another current
    // item.
    m_tree->setCurrentItem(node);
}

void TEquipmentTree::miOutofFolderClick()
{
    QTreeWidgetItem* node = m_tree->currentItem();
    if (!IsBooster(node) || !node->parent() || NodeIcon(node->parent()) != IconFolder) return;
    QTreeWidgetItem* folderParent = node->parent()->parent();  // the user node, or the root
    // OperateEquipmentCode belongs to the current node, since TreeViewChange sets it when a
    // booster is selected. Build the message before the selection can change.
    const TMessage message = OutOfFolder(Public().Login.OperateUserName, Public().Booster.OperateEquipmentCode);
    if (!mayCarry(message)) return;
    // The copy is made while the old node still exists. For a super user it stays below the same
    // user node; for an ordinary user it goes to the root.
    QTreeWidgetItem* copy = copyNode(node, Public().Login.SuperUser ? folderParent : nullptr);
    m_host.SendMessage(message.Text);
    delete node;
    emit NodesEdited();
    selectNode(copy);
}

void TEquipmentTree::miIntoFolderClick()
{
    QTreeWidgetItem* node = m_tree->currentItem();
    if (!IsBooster(node)) return;
    QTreeWidgetItem* parent = node->parent();
    const int index = parent ? parent->indexOfChild(node) : m_tree->indexOfTopLevelItem(node);
    // Only the sibling directly below can take the booster. With A, B and folder F, B goes into F,
    // while A finds B there and nothing happens. Past the last sibling the look-up gives null, so
    // the index needs no range test.
    QTreeWidgetItem* folder = parent ? parent->child(index + 1) : m_tree->topLevelItem(index + 1);
    if (!folder || NodeIcon(folder) != IconFolder) return;
    const TMessage message =
        IntoFolder(Public().Login.OperateUserName, folder->text(0), Public().Booster.OperateEquipmentCode);
    if (!mayCarry(message)) return;
    QTreeWidgetItem* copy = copyNode(node, folder);
    m_host.SendMessage(message.Text);
    delete node;
    folder->setExpanded(true);
    emit NodesEdited();
    selectNode(copy);
}

void TEquipmentTree::miSearchSiteClick()
{
    bool ok = false;
    const QString answer =
        Dialogs().InputBox(tr("Search Booster"), tr("Booster Name:"), QString(), ok);
    if (!ok || answer.isEmpty()) return;
    bool found = false;
    for (QTreeWidgetItem* node : boosterNodes()) {
        if (!node->text(0).contains(answer, Qt::CaseSensitive)) continue;
        found = true;
        selectNode(node);
        m_tree->setFocus();
        if (Dialogs().Confirm(QString(), tr("The Next?"), TConfirmButtons::YesCancel) !=
            TDialogAnswer::Yes)
            return;
    }
    if (!found) Dialogs().Information(QString(), tr("Booster %1 not found.").arg(answer));
}

void TEquipmentTree::miRefreshLoadClick()
{
    // For a super user this name is that of the user node last selected, or of the user above the
    // booster last selected, as TreeViewChange leaves it.
    LoadUserTreeView(Public().Login.OperateUserName);
}

// ---- context menu, keys, selection ----

TTreeMenuState TEquipmentTree::MenuStateFor(const QTreeWidgetItem* node, int topLevelCount, bool dictateTest,
                                            bool superUser)
{
    TTreeMenuState m;
    m.Search = topLevelCount > 0;
    if (!node) {
        // A super user must first select a user or folder node, for which AddBooster is set below.
        m.AddBooster = !superUser;
        m.Refresh = dictateTest && !superUser;
        return m;
    }
    const int icon = NodeIcon(node);
    QTreeWidgetItem* item = const_cast<QTreeWidgetItem*>(node);  // Qt's index look-ups take non-const items
    const QTreeWidgetItem* parent = item->parent();
    // A top-level node must already belong to a tree widget, because its position is asked of that
    // widget.
    const int index = parent ? parent->indexOfChild(item) : item->treeWidget()->indexOfTopLevelItem(item);
    const int count = parent ? parent->childCount() : topLevelCount;
    const QTreeWidgetItem* next =
        index + 1 < count ? (parent ? parent->child(index + 1) : node->treeWidget()->topLevelItem(index + 1))
                          : nullptr;
    if (icon == IconOffline || icon == IconOnline || icon == IconAlarm) {
        // An alarm counts as online, so a booster in alarm keeps the test, antenna, reboot and
        // restore items.
        const bool online = icon != IconOffline;
        m.TestParameterVisible = dictateTest;
        m.TestParameterEnabled = dictateTest && online;
        m.EditBooster = m.DeleteBooster = true;
        m.AntennaVisible = m.AntennaEnabled = online;
        m.RebootVisible = m.RebootEnabled = online;
        m.RestoreVisible = m.RestoreEnabled = online;
        m.MoveUp = index > 0;
        m.MoveDown = next != nullptr;
        m.MoveOutOfFolder = parent && NodeIcon(parent) == IconFolder;
        // The same condition as in miIntoFolderClick: the folder must be the next sibling.
        m.MoveIntoFolder = next && NodeIcon(next) == IconFolder;
    }
    // A suspended user node is left out of these two tests, so it offers neither AddBooster nor
    // CreateFolder.
    if (icon == IconUser || icon == IconFolder) m.AddBooster = true;
    if (icon == IconUser) m.CreateFolder = true;
    if (icon == IconFolder) {
        m.DeleteFolder = true;
        m.MoveUp = index > 0;
        m.MoveDown = next != nullptr;
    }
    if (icon == IconUser || icon == IconUserSuspended) {
        m.Refresh = dictateTest;
        m.RecycleBin = true;
        m.Suspend = true;
        m.SuspendChecked = icon == IconUserSuspended;
    }
    return m;
}

TTreeMenuState TEquipmentTree::PopupMenuState() const
{
    return MenuStateFor(m_tree->currentItem(), m_tree->topLevelItemCount(), Public().Settings.DictateTest,
                        Public().Login.SuperUser);
}

void TEquipmentTree::TreeViewKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F && (event->modifiers() & Qt::ControlModifier)) miSearchSiteClick();
}

void TEquipmentTree::TreeViewKeyUp(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Delete) return;
    const int icon = NodeIcon(m_tree->currentItem());
    // User nodes match neither branch, so the Delete key does nothing on them.
    if (icon == IconOffline || icon == IconOnline || icon == IconAlarm) miDelEquipmentClick();
    else if (icon == IconFolder) miDelFolderClick();
}

void TEquipmentTree::TreeViewMouseDown(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) return;
    // A click on empty space finds no item and leaves the selection as it was, so the menu is then
    // worked out for the node selected before.
    if (QTreeWidgetItem* node = m_tree->itemAt(event->position().toPoint())) m_tree->setCurrentItem(node);
}

void TEquipmentTree::TreeViewChange(QTreeWidgetItem* node)
{
    auto& login = Public().Login;
    auto& booster = Public().Booster;
    if (!node) {
        m_host.HideSite();
        return;
    }
    if (!IsBooster(node)) {
        m_host.HideSite();
        // At level 0 a super user has user nodes, and selecting one makes it the user that the
        // later commands name in their messages.
        if (login.SuperUser && NodeLevel(node) == 0) login.OperateUserName = node->text(0);
        // Cleared so that the code of the booster selected before does not linger while a folder
        // or user node is current.
        booster.OperateEquipmentCode.clear();
        return;
    }
    if (login.SuperUser) {
        const QTreeWidgetItem* user = node->parent();
        // At level 2 the parent is a folder and the user node is one step further up; at level 1
        // the parent is the user node itself.
        if (user && NodeLevel(node) == 2) user = user->parent();
        if (user) login.OperateUserName = user->text(0);
    }
    const QString data = NodeData(node);
    // The data is the code, "@", two type digits and the address: "A17@05 Main St 4" has the "@"
    // at 3 and gives "A17", "05" and "Main St 4".
    const qsizetype at = data.indexOf(QLatin1Char('@'));
    TBoosterSelection b;
    b.Name = node->text(0);
    b.Code = data.left(at);
    b.Type = data.mid(at + 1, 2);
    b.Address = data.mid(at + 3).trimmed();
    b.Online = NodeIcon(node) == IconOnline || NodeIcon(node) == IconAlarm;
    // The globals are filled before the host is called, because BoosterSelected promises that they
    // are set.
    booster.OperateEquipmentName = b.Name;
    booster.OperateEquipmentCode = b.Code;
    booster.OperateEquipmentType = b.Type;
    booster.OperateInstallAddress = b.Address;
    m_host.BoosterSelected(b);
}
