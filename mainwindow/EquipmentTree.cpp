#include "mainwindow/EquipmentTree.h"

#include "widgets/DialogService.h"
#include "protocol/PublicU.h"
#include "channels/ServerLink.h"

#include <QApplication>
#include <QBrush>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVarLengthArray>

namespace {

constexpr int DataRole = Qt::UserRole;
constexpr int IconRole = Qt::UserRole + 1;

class TTreeNode;

}  // namespace

// The booster nodes by code, for the messages that name boosters by code: a
// node enters when its data is set and leaves when it is deleted or its code
// changes, however that happens (a load, an edit, the widget's clear()).
// Nodes of one code form a chain; the key views the first node's code.
class TNodeIndex {
public:
    void Add(TTreeNode* node);
    void Remove(TTreeNode* node);
    TTreeNode* First(QStringView code) const { return m_first.value(code); }
    // Changes with every node that joins or leaves; never 0, and never the
    // same in two indexes, so a remembered node is known to be still first.
    quint64 Generation() const { return m_generation; }
    // The nodes no longer report to the index (it goes, or is emptied at once).
    void Detach();

private:
    void changed()
    {
        static quint64 next = 0;
        m_generation = ++next;
    }
    QHash<TCodeKey, TTreeNode*> m_first;
    quint64 m_generation = (changed(), m_generation);
};

namespace {

// The tree's own node: its icon number, picture, colour and data are members
// the view reads, so a state change is one change signal instead of three (a
// "12" message changes every booster of a large tree at once).
class TTreeNode : public QTreeWidgetItem {
public:
    static constexpr int NodeType = QTreeWidgetItem::UserType + 1;
    explicit TTreeNode(TNodeIndex* index) : QTreeWidgetItem(NodeType), m_index(index) {}
    ~TTreeNode() override
    {
        if (m_index && !m_code.isNull()) m_index->Remove(this);
    }

    QVariant data(int column, int role) const override
    {
        if (column == 0 && role == DataRole) return m_data.isEmpty() ? QVariant() : QVariant(m_data);
        // Made when the view asks (on hover), so loads and state changes pay nothing for it.
        if (column == 0 && role == Qt::ToolTipRole)
            return TEquipmentTree::NodeToolTip(QTreeWidgetItem::data(0, Qt::DisplayRole).toString(), m_data);
        if (column == 0 && m_icon >= 0) {
            if (role == IconRole) return m_icon;
            if (role == Qt::DecorationRole) return m_picture ? *m_picture : QIcon();
            if (role == Qt::ForegroundRole)
                return QBrush(m_grey ? QColor(0x80, 0x80, 0x80) : QApplication::palette().color(QPalette::WindowText));
        }
        return QTreeWidgetItem::data(column, role);
    }
    void setData(int column, int role, const QVariant& value) override
    {
        if (column == 0 && role == DataRole) {
            SetNodeData(value.toString());
            return;
        }
        if (column == 0 && role == IconRole && m_icon >= 0) {
            m_icon = value.toInt();
            emitDataChanged();
            return;
        }
        QTreeWidgetItem::setData(column, role, value);
    }
    int Icon() const { return m_icon; }
    // `picture` lives as long as the program.
    void SetIcon(int icon, const QIcon& picture, bool grey)
    {
        m_icon = icon;
        m_picture = &picture;
        m_grey = grey;
        emitDataChanged();
    }
    const QString& Data() const { return m_data; }
    const QString& Code() const { return m_code; }  // null: no booster
    // A booster's data (code + "@" + ...); the index follows a change of code.
    void SetNodeData(const QString& data)
    {
        const QStringView code = QStringView(data).left(data.indexOf(QLatin1Char('@')));
        const bool sameCode = !m_code.isNull() && !data.isEmpty() && code == m_code;
        if (!sameCode && m_index && !m_code.isNull()) m_index->Remove(this);
        m_data = data;
        if (!sameCode) {
            m_code = data.isEmpty() ? QString() : code.toString();
            if (m_index && !m_code.isNull()) m_index->Add(this);
        }
        if (treeWidget()) emitDataChanged();
    }
    TTreeNode* Next() const { return m_next; }

private:
    friend class ::TNodeIndex;
    TNodeIndex* m_index;
    TTreeNode* m_next = nullptr;  // the next node of the same code
    QString m_data;
    QString m_code;
    int m_icon = -1;
    const QIcon* m_picture = nullptr;
    bool m_grey = false;
};

using namespace TreeMessages;
using ServerMessage::TMessage;

// Plain coloured discs; a selected picture is the same disc with a ring.
QIcon makeIcon(int index)
{
    static const QColor colours[TEquipmentTree::IconCount] = {
        QColor(0x90, 0x90, 0x90), QColor(0x90, 0x90, 0x90),  // offline
        QColor(0x20, 0xA0, 0x20), QColor(0x20, 0xA0, 0x20),  // online
        QColor(0xE0, 0x20, 0x20), QColor(0xE0, 0x20, 0x20),  // alarm
        QColor(0x20, 0x60, 0xD0),                            // user
        QColor(0x60, 0x60, 0x60),                            // suspended user
        QColor(0xE0, 0xB0, 0x30),                            // folder
    };
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colours[index]);
    p.setPen(index % 2 == 1 && index < 6 ? QPen(Qt::black, 2) : QPen(colours[index].darker()));
    p.drawEllipse(2, 2, 12, 12);
    return QIcon(pm);
}

// The number of an online item's type (two hex digits).
int typeNumber(QLatin1StringView type)
{
    auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    return digit(type[0].toLatin1()) * 16 + digit(type[1].toLatin1());
}

// One icon per pair (normal, selected) for every tree: a large tree would
// otherwise hold an icon engine per node, and a node keeps only a pointer.
// Never freed: nodes may outlive their tree.
const QIcon& pairIcon(int normal, int selected)
{
    constexpr int n = TEquipmentTree::IconCount;
    static QIcon* const table = new QIcon[n * n];
    QIcon& icon = table[normal * n + selected];
    if (icon.isNull()) {
        icon.addPixmap(makeIcon(normal).pixmap(16, 16), QIcon::Normal);
        icon.addPixmap(makeIcon(selected).pixmap(16, 16), QIcon::Selected);
    }
    return icon;
}

QString boosterData(const TUserEquipmentField& r)
{
    return BoosterData(r.EquipmentCode, r.EquipmentType, r.InstallAddress);
}

}  // namespace

void TNodeIndex::Add(TTreeNode* node)
{
    changed();
    const auto it = m_first.find(QStringView(node->m_code));
    if (it == m_first.end()) {
        node->m_next = nullptr;
        m_first.insert(QStringView(node->m_code), node);
    } else {
        // Behind the first: the key stays a view of its code.
        node->m_next = (*it)->m_next;
        (*it)->m_next = node;
    }
}

void TNodeIndex::Remove(TTreeNode* node)
{
    changed();
    const auto it = m_first.find(QStringView(node->m_code));
    if (it == m_first.end()) return;
    if (*it == node) {
        TTreeNode* next = node->m_next;
        m_first.erase(it);
        if (next) m_first.insert(QStringView(next->m_code), next);
    } else {
        for (TTreeNode* p = *it; p; p = p->m_next)
            if (p->m_next == node) {
                p->m_next = node->m_next;
                break;
            }
    }
    node->m_next = nullptr;
}

void TNodeIndex::Detach()
{
    changed();
    for (TTreeNode* first : std::as_const(m_first))
        for (TTreeNode* n = first; n;) {
            TTreeNode* next = n->m_next;
            n->m_index = nullptr;
            n->m_next = nullptr;
            n = next;
        }
    m_first.clear();
}

TEquipmentTree::TEquipmentTree(QTreeWidget* treeView, TEquipmentTreeHost& host, QObject* parent)
    : QObject(parent), m_tree(treeView), m_host(host), m_nodes(std::make_unique<TNodeIndex>())
{
    for (int i = 0; i < IconCount; ++i) m_icons.append(makeIcon(i));
    m_tree->setHeaderHidden(true);
    m_tree->setIndentation(19);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { TreeViewChange(current); });
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
}

TEquipmentTree::~TEquipmentTree()
{
    // The widget may outlive the tree: its nodes must not report to a gone index.
    m_nodes->Detach();
}

void TEquipmentTree::clearTree()
{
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
    return QObject::eventFilter(watched, event);
}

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
    return node ? node->data(0, IconRole).toInt() : -1;
}

void TEquipmentTree::SetNodeData(QTreeWidgetItem* node, const QString& data) { node->setData(0, DataRole, data); }

QString TEquipmentTree::NodeData(const QTreeWidgetItem* node)
{
    return node ? node->data(0, DataRole).toString() : QString();
}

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
    const QIcon& icon = pairIcon(normal, selected);
    // Offline boosters and suspended users are drawn grey.
    const bool grey = normal == IconOffline || normal == IconUserSuspended;
    if (node->type() == TTreeNode::NodeType) {
        auto* own = static_cast<TTreeNode*>(node);
        if (own->Icon() != normal) own->SetIcon(normal, icon, grey);
        return;
    }
    if (NodeIcon(node) == normal && node->data(0, IconRole).isValid()) return;  // nothing changes
    node->setIcon(0, icon);
    node->setData(0, IconRole, normal);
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

QTreeWidgetItem* TEquipmentTree::copyNode(QTreeWidgetItem* node, QTreeWidgetItem* parent)
{
    const int icon = NodeIcon(node);
    return addNode(parent, node->text(0), NodeData(node), icon, icon == IconUser || icon == IconUserSuspended ||
                                                                       icon == IconFolder ? icon : icon + 1);
}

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

QList<QTreeWidgetItem*> TEquipmentTree::boosterNodes() const
{
    QList<QTreeWidgetItem*> out;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (IsBooster(*it)) out.append(*it);
    return out;
}

QStringList TEquipmentTree::AlertImages() const
{
    QStringList out;
    out.reserve(m_alerts.size());
    for (const TAlert& a : m_alerts)
        if (a.Active) out.append(a.Code + QLatin1Char('#') + a.Image);
    out.sort();
    return out;
}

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
    if (m_link) return m_link->SendRequest(text, std::move(record)) != 0;
    m_host.SendMessage(text);
    return true;
}

// ---- loads ----

void TEquipmentTree::LoadUserTreeView(const QString& userName)
{
    // The super user refreshes a user named by the tree.
    const TMessage message = ServerMessage::UserEquipment(userName);
    if (!mayCarry(message)) return;
    TRequestRecord record = TRequestRecord::For(0x10, 0x10).With(ServerMessage::UserName, userName);
    if (Public().Login.SuperUser) {
        // The reply rebuilds the user node selected now, whatever is selected
        // when it comes.
        QTreeWidgetItem* selected = m_tree->currentItem();
        const int icon = NodeIcon(selected);
        if (!selected || (icon != IconUser && icon != IconUserSuspended)) return;
        record.Context = QVariant::fromValue(QPersistentModelIndex(m_tree->indexFromItem(selected)));
    }
    request(message.Text, std::move(record));
}

void TEquipmentTree::LoadAllTreeView()
{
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
        if (!parent || parent->text(0) != request.Field(ServerMessage::UserName)) return;
        lstUserEquipmentTable = ParseLayoutA(s);
        qDeleteAll(parent->takeChildren());
    } else {
        lstUserEquipmentTable = ParseLayoutA(s);
        clearTree();
    }
    ClearAlerts();
    ++m_loads;

    // Built apart, then put into the tree at once.
    QList<QTreeWidgetItem*> nodes;
    const auto inFolder = BoostersByFolder(lstUserEquipmentTable, false);
    for (const TUserEquipmentField& r : std::as_const(lstUserEquipmentTable)) {
        const bool hasFolder = !r.FolderClassify.isEmpty();
        const bool hasCode = !r.EquipmentCode.isEmpty();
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

    selectFirst();
    // The super user refreshed one user's node: his online states still
    // cover every user.
    const TLoginState& login = Public().Login;
    sendAfterReply(ServerMessage::OnlineStates(login.SuperUser,
                                               login.SuperUser ? login.SuperOperateUserName : login.OperateUserName));
}

void TEquipmentTree::ServerCdsLoadAllUserEquipment1(const QString& s)
{
    lstAllUserEquipmentTable = ParseLayoutA(s);
    request(ServerMessage::AllTopLevelItems(),
            TRequestRecord::For(0x15, 0x15).With(ServerMessage::SubCode, QStringLiteral("02")));
}

void TEquipmentTree::ServerCdsLoadAllUserEquipment2(const QString& s)
{
    std::optional<QList<TEquipmentRegisterField>> rows = ParseLayoutB(s);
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
    emit Loaded();
    selectFirst();
    sendAfterReply(ServerMessage::OnlineStates(true, Public().Login.SuperOperateUserName));
}

// ---- online and alarm states ----

void TEquipmentTree::SiteLineState(const QString& s)
{
    // The buffer is taken for the message, so a message handled meanwhile
    // (from a host's call) cannot change the items walked here.
    TOnlineStates states = std::move(m_stateBuffer);
    const auto giveBack = qScopeGuard([&] {
        states.Items.clear();  // views of `s`
        m_stateBuffer = std::move(states);
    });
    ParseOnlineStates(s, states);
    if (states.HasPackageSize) takePackageSize(states.PackageSize);
    if (states.Malformed) return;  // a malformed item drops the whole message
    const QList<TOnlineItem>& items = states.Items;

    // An online booster gets its type's alarm entry, an offline one loses it.
    // The lists by type number, each looked up once per message.
    const QHash<QString, QString>& lists = Public().Dict.lstTypeParameterString;
    const QString* listOf[128] = {};
    const TAlarmCodes* codesOf[128] = {};
    bool looked[128] = {};
    QTreeWidgetItem* selected = m_tree->currentItem();
    const bool boosterSelected =
        selected && IsBooster(selected) && !Public().Booster.OperateEquipmentCode.isEmpty();
    const QString selectedCode = boosterSelected ? NodeCode(selected) : QString();
    const TOnlineItem* current = nullptr;  // the first item of the selected booster
    // Each item's entry, kept for the icon pass below unless an entry was
    // added (the hash may have moved them).
    QList<TAlert*> itemAlerts = std::move(m_itemAlerts);
    const auto keepAlerts = qScopeGuard([&] {
        itemAlerts.clear();
        m_itemAlerts = std::move(itemAlerts);
    });
    itemAlerts.reserve(items.size());
    bool added = false;
    for (const TOnlineItem& i : items) {
        if (!current && boosterSelected && i.Code == selectedCode) current = &i;
        const auto a = m_alerts.find(i.Code);
        itemAlerts.append(a == m_alerts.end() ? nullptr : &*a);
        if (a != m_alerts.end() && a->Active) {
            if (!i.Online) a->Active = false;
            continue;
        }
        if (!i.Online) continue;
        const int t = typeNumber(i.Type);
        if (!looked[t]) {
            looked[t] = true;
            const auto it = lists.constFind(i.Type.toString());
            listOf[t] = it == lists.constEnd() ? nullptr : &*it;
            if (listOf[t]) codesOf[t] = alarmCodes(*listOf[t]);
        }
        if (!listOf[t]) continue;
        if (a != m_alerts.end()) {
            // Back online: its states start afresh.
            a->Image = *listOf[t];
            a->Codes = codesOf[t];
            a->Active = true;
            a->Alarm = false;
            continue;
        }
        QString code = i.Code.toString();
        const QStringView key(code);  // the characters stay where they are when the string moves
        m_alerts.insert(key, TAlert{std::move(code), *listOf[t], codesOf[t]});
        ++m_alertsVersion;
        added = true;
    }
    if (added) itemAlerts.fill(nullptr);
    const quint64 alertsBefore = m_alertsVersion;

    if (current) {
        const int type = typeNumber(current->Type);
        const bool unchanged = Public().Booster.OperateEquipmentType == current->Type;
        const int icon = NodeIcon(selected);
        const bool shownOnline = icon == IconOnline || icon == IconAlarm;
        // Also a type that selects no page: the old page's type must not
        // go on routing values and refreshing.
        Public().Booster.OperateEquipmentType = current->Type.toString();
        if (type >= 1 && type <= m_host.PageCount())
            m_host.CurrentBoosterState(current->Type.toString(), current->Online,
                                       current->Online && !(unchanged && shownOnline));
        else
            m_host.CurrentBoosterState(current->Type.toString(), current->Online, false);
    }

    // From the last item: the first item of a code is the one that stays,
    // as a scan from the front would find it.
    // A host's call above may have handled another message: then the entries
    // are looked up again.
    const bool alertsKept = m_alertsVersion == alertsBefore && itemAlerts.size() == items.size();
    // A standing alarm stays shown: only a report or a reply clears it.
    for (qsizetype n = items.size() - 1; n >= 0; --n) {
        const TOnlineItem& i = items[n];
        TAlert* alert = alertsKept ? itemAlerts[n] : nullptr;
        bool alarm = false;
        if (i.Online) {
            const TAlert* a = alert;
            if (!a) {
                const auto found = m_alerts.constFind(i.Code);
                a = found == m_alerts.cend() ? nullptr : &*found;
            }
            alarm = a && a->Active && a->Alarm;
        }
        for (TTreeNode* node = static_cast<TTreeNode*>(firstNode(alert, i.Code)); node; node = node->Next()) {
            const QString& data = node->Data();
            const QStringView rest = QStringView(data).mid(node->Code().size() + 1);
            if (rest.size() < 2 || rest[0] != QLatin1Char(i.Type[0]) || rest[1] != QLatin1Char(i.Type[1])) {
                QString retyped = node->Code() + QLatin1Char('@') + i.Type;
                node->SetNodeData(retyped.append(rest.mid(2).trimmed()));
            }
            if (alarm) SetNodeIcon(node, IconAlarm, IconAlarmSelected);
            else if (i.Online) SetNodeIcon(node, IconOnline, IconOnlineSelected);
            else SetNodeIcon(node, IconOffline, IconOfflineSelected);
        }
    }
    emit OnlineStatesApplied(items);
}

void TEquipmentTree::takePackageSize(const QString& text)
{
    QString logLine;
    if (const std::optional<int> size = m_packageSize.Take(text, Public().Counters.MaxPackageLen, &logLine))
        Public().Counters.MaxPackageLen = *size;
    else if (!logLine.isEmpty())
        m_host.CommInfoHint(logLine, 0x0000FF);
}

// A four-character code as one number.
static quint64 codeKey(const QChar* c)
{
    return quint64(c[0].unicode()) << 48 | quint64(c[1].unicode()) << 32 | quint64(c[2].unicode()) << 16 |
           c[3].unicode();
}

// The codes of an alarm list by where a search of the list finds them, so a
// report is not a search of the list per unit. Only for a list of units
// "XXXX:" (the dictionary's form); there a code of four characters is found
// only at the start of a unit.
struct TEquipmentTree::TAlarmCodes {
    bool Units = true;
    bool Unique = true;  // no code twice: a code found at a place is its first
    qsizetype Semi = -1;  // where the states start (-1: none); an update keeps the code list
    QHash<quint64, qsizetype> Position;

    explicit TAlarmCodes(QStringView list)
    {
        Units = list.size() % 5 == 0;
        for (qsizetype p = 0; Units && p < list.size(); p += 5) {
            const QStringView unit = list.mid(p, 5);
            Units = unit.at(4) == u':' && !unit.left(4).contains(u':');
            if (!Units) break;
            if (Position.contains(codeKey(unit.data()))) Unique = false;
            else Position.insert(codeKey(unit.data()), p);
        }
    }
};

const TEquipmentTree::TAlarmCodes* TEquipmentTree::alarmCodes(const QString& image)
{
    std::shared_ptr<const TAlarmCodes>& codes = m_alarmCodes[image];
    if (!codes) {
        const qsizetype semi = image.indexOf(QLatin1Char(';'));
        auto built = std::make_shared<TAlarmCodes>(semi < 0 ? QStringView(image) : QStringView(image).left(semi));
        built->Semi = semi;
        codes = std::move(built);
    }
    return codes.get();
}

QTreeWidgetItem* TEquipmentTree::firstNode(TAlert* alert, QStringView code)
{
    if (alert && alert->NodeGeneration == m_nodes->Generation()) return alert->Node;
    TTreeNode* node = m_nodes->First(code);
    if (alert) {
        alert->Node = node;
        alert->NodeGeneration = m_nodes->Generation();
    }
    return node;
}

void TEquipmentTree::TreeIconCheckShow(const QString& equipmentCode, const QString& codeContentString, bool report)
{
    const auto a = m_alerts.find(QStringView(equipmentCode));
    if (a == m_alerts.end() || !a->Active) return;
    const QStringView image(a->Image);
    const qsizetype semi = a->Codes->Semi;
    const QStringView codeList = semi < 0 ? image : image.left(semi);
    const QStringView oldStates = semi < 0 ? QStringView() : image.mid(semi + 1).trimmed();
    QVarLengthArray<QChar, 96> states(oldStates.begin(), oldStates.end());

    // Each unit is code:level;, its state the character at 5 (after the
    // colon of a four-digit code); text after the last ";" is none.
    bool changed = false;
    qsizetype guess = 0;
    const QChar* c = codeContentString.constData();
    const qsizetype n = codeContentString.size();
    for (qsizetype pos = 0;;) {
        qsizetype colon = -1;
        qsizetype end = pos;
        auto plain = [](QChar ch) { return ch != u':' && ch != u';'; };
        if (pos + 6 < n && c[pos + 4] == u':' && c[pos + 6] == u';' && c[pos + 5] != u';' && plain(c[pos]) &&
            plain(c[pos + 1]) && plain(c[pos + 2]) && plain(c[pos + 3])) {
            colon = 4;  // the common unit, XXXX:L;
            end = pos + 6;
        } else {
            for (; end < n && c[end] != u';'; ++end)
                if (colon < 0 && c[end] == u':') colon = end - pos;
            if (end >= n) break;
        }
        const QChar* unit = c + pos;
        const qsizetype size = end + 1 - pos;
        pos = end + 1;
        if (colon < 0 || size < 6) continue;
        qsizetype p;
        if (a->Codes->Units && colon == 4) {
            // A report lists its codes mostly in the list's order: the unit
            // after the last one found is tried first.
            const quint64 key = codeKey(unit);
            p = a->Codes->Unique && guess + 5 <= codeList.size() && codeKey(codeList.data() + guess) == key
                    ? guess
                    : a->Codes->Position.value(key, -1);
        } else {
            p = codeList.indexOf(QStringView(unit, colon + 1));
        }
        if (p < 0) continue;
        guess = p + 5;
        const qsizetype index = p / 5;  // 0-based form of (p + 4) div 5 with p from 1
        if (index >= states.size()) continue;
        const QChar state = unit[5];
        if (states[index] != state) {
            states[index] = state;
            changed = true;
        }
    }
    if (!changed) return;
    const QStringView newStates(states.constData(), states.size());
    QString updated;
    updated.reserve(codeList.size() + 1 + newStates.size());
    a->Image = updated.append(codeList).append(QLatin1Char(';')).append(newStates);
    const bool alarm = newStates.contains(u'1');
    const bool wasAlarm = oldStates.contains(u'1');
    a->Alarm = alarm;
    for (TTreeNode* node = static_cast<TTreeNode*>(firstNode(&*a, equipmentCode)); node; node = node->Next()) {
        const int icon = node->Icon();
        if (icon != IconOnline && icon != IconAlarm) continue;
        if (alarm && icon != IconAlarm) SetNodeIcon(node, IconAlarm, IconAlarmSelected);
        else if (!alarm && icon != IconOnline) SetNodeIcon(node, IconOnline, IconOnlineSelected);
    }
    if (alarm != wasAlarm) emit AlarmStateChanged(equipmentCode, alarm, report);
}

void TEquipmentTree::MarkAllOffline()
{
    for (QTreeWidgetItem* node : boosterNodes()) SetNodeIcon(node, IconOffline, IconOfflineSelected);
    // As a booster that goes offline: its alarm states start afresh when it
    // is back, in the tree as in the dock.
    for (TAlert& a : m_alerts) a.Active = false;
    emit AllMarkedOffline();
}

void TEquipmentTree::ClearAlerts()
{
    QStringList alarming;
    for (const TAlert& a : std::as_const(m_alerts))
        if (a.Active && a.Alarm) alarming << a.Code;
    m_alerts.clear();
    ++m_alertsVersion;
    for (const QString& code : std::as_const(alarming)) {
        for (TTreeNode* node = m_nodes->First(code); node; node = node->Next())
            if (node->Icon() == IconAlarm) SetNodeIcon(node, IconOnline, IconOnlineSelected);
        emit AlarmStateChanged(code, false, false);
    }
}

bool TEquipmentTree::SelectBooster(const QString& code)
{
    QTreeWidgetItem* node = m_nodes->First(code);
    if (!node) return false;
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) p->setExpanded(true);
    m_tree->scrollToItem(node);
    selectNode(node);
    return true;
}
