// The tree's view, its node helpers and its loads from the server's replies;
// the edits are in EquipmentTreeEdits.cpp, the online and alarm states in
// EquipmentTreeStates.cpp.
#include "mainwindow/EquipmentTree.h"

#include "widgets/DialogService.h"
#include "protocol/PublicU.h"
#include "channels/ServerLink.h"
#include "mainwindow/TreeNode.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>
#include <functional>

using namespace TreeMessages;
using ServerMessage::TMessage;

namespace {

// The request field of a load that names the booster it is to select.
const QString LoadSelectsField = QStringLiteral("Select");

QString boosterData(const TUserEquipmentField& r)
{
    return BoosterData(r.EquipmentCode, r.EquipmentType, r.InstallAddress);
}

}  // namespace

TEquipmentTree::TEquipmentTree(QTreeWidget* treeView, TEquipmentTreeHost& host, QObject* parent)
    : QObject(parent), m_tree(treeView), m_host(host), m_nodes(std::make_unique<TNodeIndex>())
{
    for (int i = 0; i < IconCount; ++i) m_icons.append(TreeIcon(i));
    m_tree->setHeaderHidden(true);
    m_tree->setIndentation(19);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { TreeViewChange(current); });
    m_tree->installEventFilter(this);
    // Mouse presses reach the viewport and key presses the tree widget itself, so the filter is
    // needed on both.
    m_tree->viewport()->installEventFilter(this);
}

TEquipmentTree::~TEquipmentTree()
{
    // The widget may outlive the tree: its nodes must not report to a gone index.
    m_nodes->Detach();
}

void TEquipmentTree::clearTree()
{
    // Detached first, so that the nodes which clear() deletes no longer report to the index one by
    // one.
    m_nodes->Detach();
    m_tree->clear();
}

bool TEquipmentTree::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress) TreeViewKeyDown(static_cast<QKeyEvent*>(event));
    else if (watched == m_tree && event->type() == QEvent::KeyRelease)
        TreeViewKeyUp(static_cast<QKeyEvent*>(event));
    else if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonPress)
        TreeViewMouseDown(static_cast<QMouseEvent*>(event));
    // The handlers only look in on the event; the result of the base class lets the tree widget go
    // on and process it as usual.
    return QObject::eventFilter(watched, event);
}

// Routes the server's replies to this tree. The link is kept as a plain pointer and used by every
// later request, so it must outlive those calls.
void TEquipmentTree::Register(TServerLink& link)
{
    m_link = &link;
    link.SetReplyHandler(0x10, [this](const QString& s, const TRequestRecord& r) { ServerCdsLoadUserEquipment(s, r); });
    // "*1501*" and "*1502*" are answered by their own sub-code.
    link.SetReplyHandler(
        0x15,
        [this](const QString& s, const TRequestRecord&) {
            const QString sub = s.left(2);
            const QString rest = s.mid(2).trimmed();
            if (sub == QLatin1String("01")) ServerCdsLoadAllUserEquipment1(rest);
            else if (sub == QLatin1String("02")) ServerCdsLoadAllUserEquipment2(rest);
        },
        [](const QString& s, const TRequestRecord& r) { return s.left(2) == r.Field(ServerMessage::SubCode); });
    link.SetHandler(0x12, [this](const QString& s) { SiteLineState(s); });
    link.SetReplyHandler(0x07, [this](const QString& s, const TRequestRecord& r) { ServerCdsCreateFolder(s, r); });
}

// ---- node helpers ----

int TEquipmentTree::NodeIcon(const QTreeWidgetItem* node)
{
    // A null node gives -1, but a node whose icon was never set gives 0, as an invalid variant
    // converts to 0. SetNodeIcon has to allow for that.
    return node ? node->data(0, TreeRole::Icon).toInt() : -1;
}

void TEquipmentTree::SetNodeData(QTreeWidgetItem* node, const QString& data) { node->setData(0, TreeRole::Data, data); }

QString TEquipmentTree::NodeData(const QTreeWidgetItem* node)
{
    return node ? node->data(0, TreeRole::Data).toString() : QString();
}

// Takes node data apart by position: the code, '@', two hex digits of the type, then the install
// address. "0001@1ARoom 2" gives type 0x1A (26) and the address "Room 2". A type that cannot be
// read or has no name, and an empty address, simply add no line; without an '@' the tip is the
// text alone.
QString TEquipmentTree::NodeToolTip(const QString& text, const QString& data)
{
    const qsizetype at = data.indexOf(QLatin1Char('@'));
    if (data.isEmpty() || at < 0) return text;
    bool ok = false;
    const int type = data.mid(at + 1, 2).toInt(&ok, 16);
    QStringList lines{text};
    const QString typeName = ok ? Public().Dict.EquipmentTypeToName(type) : QString();
    const QString address = data.mid(at + 3).trimmed();
    if (!typeName.isEmpty()) lines << typeName;
    if (!address.isEmpty()) lines << address;
    return lines.join(QLatin1Char('\n'));
}

QString TEquipmentTree::NodeCode(const QTreeWidgetItem* node)
{
    return NodeData(node).section(QLatin1Char('@'), 0, 0);
}

bool TEquipmentTree::IsBooster(const QTreeWidgetItem* node)
{
    // Folder and user nodes are made with empty data, so having any data is what marks a booster.
    return node && !NodeData(node).isEmpty();
}

int TEquipmentTree::NodeLevel(const QTreeWidgetItem* node)
{
    int level = 0;
    for (const QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent()) ++level;
    return level;
}

void TEquipmentTree::SetNodeIcon(QTreeWidgetItem* node, int normal, int selected)
{
    const QIcon& icon = TreePairIcon(normal, selected);
    // Offline boosters and suspended users are drawn grey.
    const bool grey = normal == IconOffline || normal == IconUserSuspended;
    // Nodes made by newNode are of this type and keep their icon number themselves; the type check
    // makes the cast valid. Setting the same icon again is skipped, which spares a repaint when
    // states are applied repeatedly.
    if (node->type() == TTreeNode::NodeType) {
        auto* own = static_cast<TTreeNode*>(node);
        if (own->Icon() != normal) own->SetIcon(normal, icon, grey);
        return;
    }
    // The isValid check matters for icon 0: an unset role also reads as 0, and the first icon
    // would otherwise be taken as already set.
    if (NodeIcon(node) == normal && node->data(0, TreeRole::Icon).isValid()) return;  // nothing changes
    node->setIcon(0, icon);
    node->setData(0, TreeRole::Icon, normal);
    if (grey) node->setForeground(0, QColor(0x80, 0x80, 0x80));
    else node->setForeground(0, QApplication::palette().color(QPalette::WindowText));
}

QTreeWidgetItem* TEquipmentTree::addNode(QTreeWidgetItem* parent, const QString& text, const QString& data,
                                         int normal, int selected)
{
    QTreeWidgetItem* node = newNode(text, data, normal, selected);
    if (parent) parent->addChild(node);
    else m_tree->addTopLevelItem(node);
    return node;
}

QTreeWidgetItem* TEquipmentTree::newNode(const QString& text, const QString& data, int normal, int selected)
{
    // Filled before it joins the tree: no change signal per field.
    auto* node = new TTreeNode(m_nodes.get());
    node->setText(0, text);
    if (!data.isEmpty()) node->SetNodeData(data);
    SetNodeIcon(node, normal, selected);
    return node;
}

// Copies the text, data and icon of one node but not its children. Users and folders use one image
// for both states; for other nodes the selected image is taken to be the number right after the
// normal one, so the icon numbering must keep such pairs together.
QTreeWidgetItem* TEquipmentTree::copyNode(QTreeWidgetItem* node, QTreeWidgetItem* parent)
{
    const int icon = NodeIcon(node);
    return addNode(parent, node->text(0), NodeData(node), icon, icon == IconUser || icon == IconUserSuspended ||
                                                                       icon == IconFolder ? icon : icon + 1);
}

// Setting the item that is already current emits no change signal, so TreeViewChange is called
// directly then. In the other case the signal calls it, and the handler runs once either way.
void TEquipmentTree::selectNode(QTreeWidgetItem* node)
{
    if (m_tree->currentItem() == node) TreeViewChange(node);
    else m_tree->setCurrentItem(node);
}

void TEquipmentTree::selectFirst()
{
    m_host.HideSite();
    if (m_tree->topLevelItemCount() > 0) selectNode(m_tree->topLevelItem(0));
}

// Looks depth first through the given nodes only, not the whole tree, and takes the first booster
// with the code. HideSite is called only after a match, so on false nothing has changed and the
// caller can fall back to selectFirst.
bool TEquipmentTree::selectBooster(const QList<QTreeWidgetItem*>& nodes, const QString& code)
{
    std::function<QTreeWidgetItem*(QTreeWidgetItem*)> find = [&](QTreeWidgetItem* node) -> QTreeWidgetItem* {
        if (IsBooster(node) && NodeCode(node) == code) return node;
        for (int i = 0; i < node->childCount(); ++i)
            if (QTreeWidgetItem* found = find(node->child(i))) return found;
        return nullptr;
    };
    for (QTreeWidgetItem* top : nodes)
        if (QTreeWidgetItem* node = find(top)) {
            m_host.HideSite();
            for (QTreeWidgetItem* up = node->parent(); up; up = up->parent()) up->setExpanded(true);
            selectNode(node);
            return true;
        }
    return false;
}

QList<QTreeWidgetItem*> TEquipmentTree::boosterNodes() const
{
    QList<QTreeWidgetItem*> out;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (IsBooster(*it)) out.append(*it);
    return out;
}

// Tells whether a message may be sent. A refused one shows its reason in a box, so this is for
// actions of the user; replies go through sendAfterReply.
bool TEquipmentTree::mayCarry(const TMessage& message) const
{
    if (!message.Refused()) return true;
    Dialogs().Information(QString(), message.Refusal);
    return false;
}

void TEquipmentTree::send(const TMessage& message)
{
    if (mayCarry(message)) m_host.SendMessage(message.Text);
}

void TEquipmentTree::sendAfterReply(const TMessage& message)
{
    // A receive path shows no box.
    if (message.Refused()) m_host.CommInfoHint(message.Refusal, 0x0000FF);
    else m_host.SendMessage(message.Text);
}

bool TEquipmentTree::request(const QString& text, TRequestRecord record)
{
    // The link returns 0 when the request was not sent. Before Register there is no link: the text
    // goes out through the host, the record is dropped, and the result is true.
    if (m_link) return m_link->SendRequest(text, std::move(record)) != 0;
    m_host.SendMessage(text);
    return true;
}

// ---- loads ----

void TEquipmentTree::LoadUserTreeView(const QString& userName, const QString& selectCode)
{
    // The super user refreshes a user named by the tree.
    const TMessage message = ServerMessage::UserEquipment(userName);
    if (!mayCarry(message)) return;
    TRequestRecord record = TRequestRecord::For(0x10, 0x10).With(ServerMessage::UserName, userName);
    if (!selectCode.isEmpty()) record.With(LoadSelectsField, selectCode);
    if (Public().Login.SuperUser) {
        // The reply rebuilds the user node selected now, whatever is selected
        // when it comes.
        QTreeWidgetItem* selected = m_tree->currentItem();
        const int icon = NodeIcon(selected);
        // For the super user the reply needs a user node to fill, so with a folder, a booster or
        // nothing selected no request is made.
        if (!selected || (icon != IconUser && icon != IconUserSuspended)) return;
        // A persistent index follows the node when rows around it move and turns invalid when the
        // node is removed, which the reply handler checks. A plain pointer could not show that.
        record.Context = QVariant::fromValue(QPersistentModelIndex(m_tree->indexFromItem(selected)));
    }
    request(message.Text, std::move(record));
}

void TEquipmentTree::LoadAllTreeView()
{
    // The first of two steps: sub-code "01" brings the boosters of all users, and its reply
    // handler asks for the top-level items with "02". The tree is rebuilt only when the second
    // reply arrives.
    request(ServerMessage::AllUserEquipment(),
            TRequestRecord::For(0x15, 0x15).With(ServerMessage::SubCode, QStringLiteral("01")));
}

void TEquipmentTree::ServerCdsLoadUserEquipment(const QString& s, const TRequestRecord& request)
{
    QTreeWidgetItem* parent = nullptr;
    if (Public().Login.SuperUser) {
        // A refresh of one user's node: only into the node it was asked for,
        // while that node stands.
        const auto node = request.Context.value<QPersistentModelIndex>();
        parent = node.isValid() ? m_tree->itemFromIndex(node) : nullptr;
        // A late reply for a node that is gone or now bears another name is dropped before the
        // table or the tree is touched.
        if (!parent || parent->text(0) != request.Field(ServerMessage::UserName)) return;
        lstUserEquipmentTable = ParseLayoutA(s);
        // takeChildren only unhooks the nodes and leaves their deletion to the caller. The other
        // users' nodes stay as they are.
        qDeleteAll(parent->takeChildren());
    } else {
        lstUserEquipmentTable = ParseLayoutA(s);
        clearTree();
    }
    ClearAlerts();
    ++m_loads;

    // Built apart, then put into the tree at once.
    QList<QTreeWidgetItem*> nodes;
    // The map holds pointers to rows of this list, so the list must not be changed or detached
    // until the nodes are built; std::as_const keeps the loop from detaching it.
    const auto inFolder = BoostersByFolder(lstUserEquipmentTable, false);
    for (const TUserEquipmentField& r : std::as_const(lstUserEquipmentTable)) {
        const bool hasFolder = !r.FolderClassify.isEmpty();
        const bool hasCode = !r.EquipmentCode.isEmpty();
        // A booster inside a folder is added along with the folder's own row, so here it would
        // appear twice. The rows (F1, none), (F1, B7) and (none, B9) give a folder F1 holding B7,
        // with B9 beside it.
        if (hasFolder && hasCode) continue;
        if (!hasFolder && !hasCode) continue;  // neither folder nor booster
        if (!hasFolder) {
            nodes.append(newNode(r.EquipmentName, boosterData(r), IconOffline, IconOfflineSelected));
            continue;
        }
        QTreeWidgetItem* folder = newNode(r.FolderClassify, QString(), IconFolder, IconFolder);
        for (const TUserEquipmentField* b : inFolder.value(r.FolderClassify))
            folder->addChild(newNode(b->EquipmentName, boosterData(*b), IconOffline, IconOfflineSelected));
        nodes.append(folder);
    }
    if (parent) {
        parent->addChildren(nodes);
        parent->setExpanded(true);
    } else {
        m_tree->addTopLevelItems(nodes);
    }
    emit Loaded();

    // The booster the load was asked for (a restored one) is selected, as
    // the user asked; without one, the first node.
    const QString wanted = request.Field(LoadSelectsField);
    // The search covers just the nodes of this load. If the wanted booster is not among them, the
    // first node of the tree is selected instead.
    if (wanted.isEmpty() || !selectBooster(nodes, wanted)) selectFirst();
    // The super user refreshed one user's node: his online states still
    // cover every user.
    const TLoginState& login = Public().Login;
    sendAfterReply(ServerMessage::OnlineStates(login.SuperUser,
                                               login.SuperUser ? login.SuperOperateUserName : login.OperateUserName));
}

void TEquipmentTree::ServerCdsLoadAllUserEquipment1(const QString& s)
{
    // Kept until the second reply, whose handler takes the contents of the folders from it.
    lstAllUserEquipmentTable = ParseLayoutA(s);
    request(ServerMessage::AllTopLevelItems(),
            TRequestRecord::For(0x15, 0x15).With(ServerMessage::SubCode, QStringLiteral("02")));
}

void TEquipmentTree::ServerCdsLoadAllUserEquipment2(const QString& s)
{
    std::optional<QList<TEquipmentRegisterField>> rows = ParseLayoutB(s);
    // Checked before anything is cleared, so the tree and the earlier table stay as they were.
    if (!rows) return;  // a state that is not a number ends the handler
    lstAllEquipmentRegisterTable = std::move(*rows);

    clearTree();
    ClearAlerts();
    ++m_loads;
    // Built apart, then put into the tree at once.
    const auto inFolder = BoostersByFolder(lstAllUserEquipmentTable, true);
    QList<QTreeWidgetItem*> users;
    QString currentUser;
    QTreeWidgetItem* userNode = nullptr;
    for (const TEquipmentRegisterField& r : std::as_const(lstAllEquipmentRegisterTable)) {
        // A new user node starts whenever the name changes, which relies on the rows of one user
        // coming together: A, A, B gives two nodes, but A, B, A would give three. The null check
        // covers a first row with an empty name, which equals the initial currentUser.
        if (!userNode || r.UserName != currentUser) {
            currentUser = r.UserName;
            const int icon = r.UseState != 0 ? IconUserSuspended : IconUser;
            userNode = newNode(r.UserName, QString(), icon, icon);
            users.append(userNode);
        }
        // A user without top-level items comes as a row with neither: his
        // node, nothing under it.
        if (r.FolderClassify.isEmpty() && r.EquipmentCode.isEmpty()) continue;
        if (r.EquipmentCode.contains(QLatin1Char('@'))) continue;  // see ParseLayoutA
        if (!r.FolderClassify.isEmpty()) {
            QTreeWidgetItem* folder = newNode(r.FolderClassify, QString(), IconFolder, IconFolder);
            for (const TUserEquipmentField* b : inFolder.value(FolderKey(currentUser, r.FolderClassify, true)))
                folder->addChild(newNode(b->EquipmentName, boosterData(*b), IconOffline, IconOfflineSelected));
            userNode->addChild(folder);
        } else {
            userNode->addChild(newNode(r.EquipmentName, BoosterData(r.EquipmentCode, r.EquipmentType, r.InstallAddress),
                                       IconOffline, IconOfflineSelected));
        }
    }
    m_tree->addTopLevelItems(users);
    // Emitted once the nodes are in the tree but before one is selected, so a receiver sees the
    // new tree with its selection still to come.
    emit Loaded();
    selectFirst();
    sendAfterReply(ServerMessage::OnlineStates(true, Public().Login.SuperOperateUserName));
}

QList<TTreeBooster> TEquipmentTree::Boosters(const QTreeWidget* tree, bool superUser, const QString& userName)
{
    QList<TTreeBooster> boosters;
    if (!tree) return boosters;
    // Carries the user and folder names down to the boosters. A user node sets the user and clears
    // the folder, and a folder node sets the folder. Nodes of any other kind are passed over
    // together with their children.
    std::function<void(const QTreeWidgetItem*, const QString&, const QString&)> walk =
        [&](const QTreeWidgetItem* node, const QString& user, const QString& folder) {
            const int icon = NodeIcon(node);
            if (IsBooster(node)) {
                const QString data = NodeData(node);
                boosters.append({user, folder, node->text(0), NodeCode(node),
                                 data.mid(data.indexOf(QLatin1Char('@')) + 1, 2)});
            } else if (icon == IconFolder) {
                for (int i = 0; i < node->childCount(); ++i) walk(node->child(i), user, node->text(0));
            } else if (icon == IconUser || icon == IconUserSuspended) {
                for (int i = 0; i < node->childCount(); ++i) walk(node->child(i), node->text(0), QString());
            }
        };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), superUser ? QString() : userName, QString());
    return boosters;
}

bool TEquipmentTree::SelectBooster(const QString& code)
{
    // Asks the index instead of walking the tree. If several nodes carry the code, the one the
    // index gives as first is taken.
    QTreeWidgetItem* node = m_nodes->First(code);
    if (!node) return false;
    // The parents are opened before scrolling, since a node inside a closed folder has no place in
    // the view to scroll to.
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) p->setExpanded(true);
    m_tree->scrollToItem(node);
    selectNode(node);
    return true;
}
