#include "EquipmentTree.h"

#include "DialogService.h"
#include "PublicU.h"
#include "ServerLink.h"
#include "ServerText.h"

#include <QApplication>
#include <QBrush>
#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

namespace {

constexpr int DataRole = Qt::UserRole;
constexpr int IconRole = Qt::UserRole + 1;

// The tree's own node: its icon number, picture and colour are members the
// view reads, so a state change is one change signal instead of three (a
// "12" message changes every booster of a large tree at once).
class TTreeNode : public QTreeWidgetItem {
public:
    static constexpr int NodeType = QTreeWidgetItem::UserType + 1;
    TTreeNode() : QTreeWidgetItem(NodeType) {}

    QVariant data(int column, int role) const override
    {
        if (column == 0 && m_icon >= 0) {
            if (role == IconRole) return m_icon;
            if (role == Qt::DecorationRole) return m_picture;
            if (role == Qt::ForegroundRole)
                return QBrush(m_grey ? QColor(0x80, 0x80, 0x80) : QApplication::palette().color(QPalette::WindowText));
        }
        return QTreeWidgetItem::data(column, role);
    }
    void setData(int column, int role, const QVariant& value) override
    {
        if (column == 0 && role == IconRole && m_icon >= 0) {
            m_icon = value.toInt();
            emitDataChanged();
            return;
        }
        QTreeWidgetItem::setData(column, role, value);
    }
    int Icon() const { return m_icon; }
    void SetIcon(int icon, const QIcon& picture, bool grey)
    {
        m_icon = icon;
        m_picture = picture;
        m_grey = grey;
        emitDataChanged();
    }

private:
    int m_icon = -1;
    QIcon m_picture;
    bool m_grey = false;
};

using ServerText::Quoted;

const QString FieldSep = QStringLiteral(";@");
const QString RecordSep = QStringLiteral("##@@");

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

QList<QStringList> splitRecords(const QString& s)
{
    // One pass over the text; the two separators share no character, so
    // this splits as records first and then fields would. Only the fields
    // become strings of their own.
    QList<QStringList> out;
    const QChar* d = s.constData();
    const qsizetype n = s.size();
    QStringList fields;
    fields.reserve(8);  // a record has seven
    qsizetype start = 0;
    auto endRecord = [&](qsizetype end) {
        if (end > start || !fields.isEmpty()) {
            fields.append(QString(d + start, end - start));
            out.append(std::move(fields));
        }
        fields = QStringList();
        fields.reserve(8);
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i].unicode();
        if (c == u';' && i + 1 < n && d[i + 1] == u'@') {
            fields.append(QString(d + start, i - start));
            start = i + 2;
            ++i;
        } else if (c == u'#' && i + 3 < n && d[i + 1] == u'#' && d[i + 2] == u'@' && d[i + 3] == u'@') {
            endRecord(i);
            start = i + 4;
            i += 3;
        }
    }
    endRecord(n);
    return out;
}

// The key of a folder in boostersByFolder: the folder's name, after its
// user's when the table holds several users.
QString folderKey(const QString& user, const QString& folder, bool perUser)
{
    return perUser ? user + QChar(0) + folder : folder;
}

// The booster rows of each folder, in table order: a folder's boosters are
// found without a scan of the whole table per folder.
QHash<QString, QList<const TUserEquipmentField*>> boostersByFolder(const QList<TUserEquipmentField>& rows,
                                                                   bool perUser)
{
    QHash<QString, QList<const TUserEquipmentField*>> out;
    for (const TUserEquipmentField& b : rows)
        if (!b.FolderClassify.isEmpty() && !b.EquipmentCode.isEmpty())
            out[folderKey(b.UserName, b.FolderClassify, perUser)].append(&b);
    return out;
}

QString field(const QStringList& f, int i)
{
    return i < f.size() ? f[i] : QString();
}

TUserEquipmentField layoutA(const QStringList& f)
{
    return {field(f, 0), field(f, 1), field(f, 2), field(f, 3), field(f, 4), field(f, 5), field(f, 6)};
}

QList<TUserEquipmentField> parseLayoutA(const QString& s)
{
    const QList<QStringList> records = splitRecords(s);
    QList<TUserEquipmentField> out;
    out.reserve(records.size());
    for (const QStringList& f : records) {
        TUserEquipmentField row = layoutA(f);
        // A booster's data is code + "@" + type: a code holding "@" cannot
        // be told apart from its type, so such a row is dropped.
        if (row.EquipmentCode.contains(QLatin1Char('@'))) continue;
        out.append(std::move(row));
    }
    return out;
}

QString boosterData(const TUserEquipmentField& r)
{
    return r.EquipmentCode + QLatin1Char('@') + r.EquipmentType + r.InstallAddress;
}

}  // namespace

TEquipmentTree::TEquipmentTree(QTreeWidget* treeView, TEquipmentTreeHost& host, QObject* parent)
    : QObject(parent), m_tree(treeView), m_host(host)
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
    link.SetHandler(0x10, [this](const QString& s) { ServerCdsLoadUserEquipment(s); });
    link.SetHandler(0x15, [this](const QString& s) {
        const QString sub = s.left(2);
        const QString rest = s.mid(2).trimmed();
        if (sub == QLatin1String("01")) ServerCdsLoadAllUserEquipment1(rest);
        else if (sub == QLatin1String("02")) ServerCdsLoadAllUserEquipment2(rest);
    });
    link.SetHandler(0x12, [this](const QString& s) { SiteLineState(s); });
    link.SetHandler(0x07, [this](const QString& s) { ServerCdsCreateFolder(s); });
}

// ---- node helpers ----

int TEquipmentTree::NodeIcon(const QTreeWidgetItem* node)
{
    return node ? node->data(0, IconRole).toInt() : -1;
}

QString TEquipmentTree::NodeData(const QTreeWidgetItem* node)
{
    return node ? node->data(0, DataRole).toString() : QString();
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
    // One shared icon per pair: a large tree would otherwise hold an icon
    // engine per node.
    const int key = normal * 16 + selected;
    auto it = m_pairIcons.find(key);
    if (it == m_pairIcons.end()) {
        QIcon icon;
        icon.addPixmap(m_icons[normal].pixmap(16, 16), QIcon::Normal);
        icon.addPixmap(m_icons[selected].pixmap(16, 16), QIcon::Selected);
        it = m_pairIcons.insert(key, icon);
    }
    // Offline boosters and suspended users are drawn grey.
    const bool grey = normal == IconOffline || normal == IconUserSuspended;
    if (node->type() == TTreeNode::NodeType) {
        auto* own = static_cast<TTreeNode*>(node);
        if (own->Icon() != normal) own->SetIcon(normal, *it, grey);
        return;
    }
    if (NodeIcon(node) == normal && node->data(0, IconRole).isValid()) return;  // nothing changes
    node->setIcon(0, *it);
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
    auto* node = new TTreeNode;
    node->setText(0, text);
    if (!data.isEmpty()) node->setData(0, DataRole, data);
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
    QCoreApplication::processEvents();
}

QList<QTreeWidgetItem*> TEquipmentTree::boosterNodes() const
{
    QList<QTreeWidgetItem*> out;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (IsBooster(*it)) out.append(*it);
    return out;
}

int TEquipmentTree::alertIndex(const QString& code) const
{
    for (int i = 0; i < lstAlertImage.size(); ++i)
        if (lstAlertImage[i].section(QLatin1Char('#'), 0, 0) == code) return i;
    return -1;
}

bool TEquipmentTree::mayCarry(std::initializer_list<std::pair<QString, QString>> fields) const
{
    for (const auto& [name, text] : fields) {
        const QString refusal = ServerText::Refusal(name, text);
        if (refusal.isEmpty()) continue;
        Dialogs().Information(QString(), refusal);
        return false;
    }
    return true;
}

// ---- loads ----

void TEquipmentTree::LoadUserTreeView(const QString& userName)
{
    if (Public().Login.SuperUser) {
        // The reply rebuilds the user node selected now, whatever is selected
        // when it comes.
        QTreeWidgetItem* selected = m_tree->currentItem();
        const int icon = NodeIcon(selected);
        if (!selected || (icon != IconUser && icon != IconUserSuspended)) return;
        m_userRefreshes.append({userName, QPersistentModelIndex(m_tree->indexFromItem(selected))});
    }
    m_host.SendMessage(QStringLiteral("*10") + userName + QLatin1Char('*'));
}

void TEquipmentTree::LoadAllTreeView()
{
    m_host.SendMessage(QStringLiteral("*1501*"));
}

void TEquipmentTree::ServerCdsLoadUserEquipment(const QString& s)
{
    lstUserEquipmentTable = parseLayoutA(s);

    QTreeWidgetItem* parent = nullptr;
    if (Public().Login.SuperUser) {
        // A refresh of one user's node: only the answer to a request of ours,
        // and only into the node it was asked for, while that node stands.
        if (m_userRefreshes.isEmpty()) return;
        const TUserRefresh request = m_userRefreshes.takeFirst();
        parent = request.Node.isValid() ? m_tree->itemFromIndex(request.Node) : nullptr;
        if (!parent || parent->text(0) != request.UserName) return;
        qDeleteAll(parent->takeChildren());
    } else {
        m_tree->clear();
    }
    lstAlertImage.clear();
    forgetFolderRequests();

    // Built apart, then put into the tree at once.
    QList<QTreeWidgetItem*> nodes;
    const auto inFolder = boostersByFolder(lstUserEquipmentTable, false);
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

    selectFirst();
    // The super user refreshed one user's node: his online states still
    // cover every user.
    const TLoginState& login = Public().Login;
    m_host.SendMessage(login.SuperUser ? QStringLiteral("*0001") + login.SuperOperateUserName + QLatin1Char('*')
                                       : QStringLiteral("*0000") + login.OperateUserName + QLatin1Char('*'));
}

void TEquipmentTree::ServerCdsLoadAllUserEquipment1(const QString& s)
{
    lstAllUserEquipmentTable = parseLayoutA(s);
    m_host.SendMessage(QStringLiteral("*1502*"));
}

void TEquipmentTree::ServerCdsLoadAllUserEquipment2(const QString& s)
{
    const QList<QStringList> records = splitRecords(s);
    QList<TEquipmentRegisterField> rows;
    rows.reserve(records.size());
    for (const QStringList& f : records) {
        bool ok = false;
        const int state = field(f, 1).toInt(&ok);
        if (!ok) return;  // a state that is not a number ends the handler
        rows.append({field(f, 0), state, field(f, 2), field(f, 3), field(f, 4), field(f, 5), field(f, 6)});
    }
    lstAllEquipmentRegisterTable = std::move(rows);

    m_tree->clear();
    lstAlertImage.clear();
    forgetFolderRequests();
    m_userRefreshes.clear();
    // Built apart, then put into the tree at once.
    const auto inFolder = boostersByFolder(lstAllUserEquipmentTable, true);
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
        if (r.EquipmentCode.contains(QLatin1Char('@'))) continue;  // see parseLayoutA
        if (!r.FolderClassify.isEmpty()) {
            QTreeWidgetItem* folder = newNode(r.FolderClassify, QString(), IconFolder, IconFolder);
            for (const TUserEquipmentField* b : inFolder.value(folderKey(currentUser, r.FolderClassify, true)))
                folder->addChild(newNode(b->EquipmentName, boosterData(*b), IconOffline, IconOfflineSelected));
            userNode->addChild(folder);
        } else {
            userNode->addChild(newNode(r.EquipmentName,
                                       r.EquipmentCode + QLatin1Char('@') + r.EquipmentType + r.InstallAddress,
                                       IconOffline, IconOfflineSelected));
        }
    }
    m_tree->addTopLevelItems(users);
    selectFirst();
    m_host.SendMessage(QStringLiteral("*0001") + Public().Login.SuperOperateUserName + QLatin1Char('*'));
}

// ---- online and alarm states ----

void TEquipmentTree::SiteLineState(const QString& s)
{
    struct TItem {
        QString Code;
        QString Type;
        bool Online;
    };
    const qsizetype hash = s.indexOf(QLatin1Char('#'));
    const QString list = hash < 0 ? s : s.left(hash);
    if (hash >= 0) takePackageSize(s.mid(hash + 1).trimmed());
    QList<TItem> items;
    // Walked by position: copying the rest of a 10,000-item message per item
    // made a large tree's update quadratic.
    for (qsizetype pos = 0;;) {
        const qsizetype comma = list.indexOf(QLatin1Char(','), pos);
        if (comma < 0) break;  // text after the last "," is no item
        const QString item = list.mid(pos, comma - pos);
        pos = comma + 1;
        while (pos < list.size() && list[pos].isSpace()) ++pos;
        const qsizetype at = item.indexOf(QLatin1Char('@'));
        const qsizetype amp = item.indexOf(QLatin1Char('&'), at + 1);
        if (at < 0 || amp < 0) return;  // a malformed item drops the rest
        bool ok = false;
        const int type = item.mid(at + 1, amp - at - 1).toInt(&ok, 16);
        if (!ok) return;
        static const char hex[] = "0123456789ABCDEF";
        const int t = type & 0x7F;
        const QChar typeText[2] = {QLatin1Char(hex[t >> 4]), QLatin1Char(hex[t & 15])};
        items.append({item.left(at), QString(typeText, 2), QStringView(item).mid(amp + 1, 2) == u"01"});
    }
    // The first item of a code counts, as a scan from the front would find it.
    QHash<QString, qsizetype> firstOf;
    firstOf.reserve(items.size());
    for (qsizetype n = 0; n < items.size(); ++n)
        if (!firstOf.contains(items[n].Code)) firstOf.insert(items[n].Code, n);
    auto find = [&](const QString& code) -> const TItem* {
        const auto it = firstOf.constFind(code);
        return it == firstOf.cend() ? nullptr : &items[*it];
    };

    for (const TItem& i : items) {
        const int a = alertIndex(i.Code);
        if (a >= 0 && !i.Online) lstAlertImage.removeAt(a);
        else if (a < 0 && i.Online) {
            const auto t = Public().Dict.lstTypeParameterString.constFind(i.Type);
            if (t != Public().Dict.lstTypeParameterString.constEnd()) lstAlertImage.append(i.Code + QLatin1Char('#') + *t);
        }
    }

    QTreeWidgetItem* selected = m_tree->currentItem();
    if (selected && IsBooster(selected) && !Public().Booster.OperateEquipmentCode.isEmpty()) {
        if (const TItem* i = find(NodeCode(selected))) {
            const int type = i->Type.toInt(nullptr, 16);
            const bool unchanged = Public().Booster.OperateEquipmentType == i->Type;
            // Also a type that selects no page: the old page's type must not
            // go on routing values and refreshing.
            Public().Booster.OperateEquipmentType = i->Type;
            if (type >= 1 && type <= m_host.PageCount())
                m_host.CurrentBoosterState(i->Type, i->Online,
                                           i->Online && !(unchanged && NodeIcon(selected) == IconOnline));
            else
                m_host.CurrentBoosterState(i->Type, i->Online, false);
        }
    }

    for (QTreeWidgetItem* node : boosterNodes()) {
        const QString data = NodeData(node);
        const qsizetype at = data.indexOf(QLatin1Char('@'));
        const QString code = at < 0 ? data : data.left(at);
        const TItem* i = find(code);
        if (!i) continue;
        const QStringView rest = QStringView(data).mid(code.size() + 1);
        if (rest.left(2) != i->Type)
            node->setData(0, DataRole, code + QLatin1Char('@') + i->Type + rest.mid(2).trimmed().toString());
        if (i->Online) SetNodeIcon(node, IconOnline, IconOnlineSelected);
        else SetNodeIcon(node, IconOffline, IconOfflineSelected);
    }
}

void TEquipmentTree::takePackageSize(const QString& text)
{
    bool ok = false;
    const int size = text.toInt(&ok);
    if (ok && size >= PackageLenMin && size <= PackageLenMax) {
        Public().Counters.MaxPackageLen = size;
        m_packageSizeLogged = false;
        return;
    }
    // A size of 0 would send empty chunks, a huge one overflow the chunk
    // limit. One line for a run of such messages, not one per message.
    if (m_packageSizeLogged) return;
    m_packageSizeLogged = true;
    m_host.CommInfoHint(QStringLiteral("Package size \"%1\" from the server ignored (allowed %2 to %3); %4 kept")
                            .arg(text.left(32))  // whatever follows "#", however long
                            .arg(PackageLenMin)
                            .arg(PackageLenMax)
                            .arg(Public().Counters.MaxPackageLen),
                        0x0000FF);
}

void TEquipmentTree::TreeIconCheckShow(const QString& equipmentCode, const QString& codeContentString)
{
    const int a = alertIndex(equipmentCode);
    if (a < 0) return;
    const QString entry = lstAlertImage[a];
    const QString afterHash = entry.section(QLatin1Char('#'), 1);
    const qsizetype semi = afterHash.indexOf(QLatin1Char(';'));
    const QString codeList = semi < 0 ? afterHash : afterHash.left(semi);
    QString states = semi < 0 ? QString() : afterHash.mid(semi + 1).trimmed();

    bool changed = false;
    QString rest = codeContentString;
    for (;;) {
        const qsizetype end = rest.indexOf(QLatin1Char(';'));
        if (end < 0) break;
        const QString unit = rest.left(end + 1);
        rest = rest.mid(end + 1);
        const qsizetype colon = unit.indexOf(QLatin1Char(':'));
        if (colon < 0 || unit.size() < 6) continue;
        const qsizetype p = codeList.indexOf(unit.left(colon + 1));
        if (p < 0) continue;
        const qsizetype index = p / 5;  // 0-based form of (p + 4) div 5 with p from 1
        if (index >= states.size()) continue;
        const QChar state = unit.at(5);
        if (states.at(index) != state) {
            states[index] = state;
            changed = true;
        }
    }
    if (!changed) return;
    lstAlertImage[a] = equipmentCode + QLatin1Char('#') + codeList + QLatin1Char(';') + states;
    const bool alarm = states.contains(QLatin1Char('1'));
    for (QTreeWidgetItem* node : boosterNodes()) {
        const int icon = NodeIcon(node);
        if ((icon != IconOnline && icon != IconAlarm) || NodeCode(node) != equipmentCode) continue;
        if (alarm && icon != IconAlarm) SetNodeIcon(node, IconAlarm, IconAlarmSelected);
        else if (!alarm && icon != IconOnline) SetNodeIcon(node, IconOnline, IconOnlineSelected);
    }
}

void TEquipmentTree::MarkAllOffline()
{
    for (QTreeWidgetItem* node : boosterNodes()) SetNodeIcon(node, IconOffline, IconOfflineSelected);
}

// ---- folders and edits ----

void TEquipmentTree::miCreateFolderClick(bool fromButton)
{
    bool ok = false;
    const QString name = Dialogs().InputBox(QStringLiteral("Folder"), QStringLiteral("Please input folder name:"),
                                            QString(), ok);
    if (!ok) return;
    const QString user = Public().Login.OperateUserName;
    if (!mayCarry({{QStringLiteral("Folder name"), name}, {QStringLiteral("User name"), user}})) return;
    kFolderTag = fromButton ? 1 : 0;
    // The reply places the folder where it was asked for, whatever is
    // selected by then. Folders sit at the root or below a user node.
    TFolderRequest request;
    QTreeWidgetItem* selected = m_tree->currentItem();
    const int icon = NodeIcon(selected);
    if (!fromButton && selected && (icon == IconUser || icon == IconUserSuspended)) {
        request.AtRoot = false;
        request.Parent = QPersistentModelIndex(m_tree->indexFromItem(selected));
    }
    m_folderRequests.append(request);
    m_host.SendMessage(QStringLiteral("*07") + user + FieldSep + name + QLatin1Char('*'));
}

void TEquipmentTree::ServerCdsCreateFolder(const QString& s)
{
    // Only the answer to a request of ours; one that nobody asked for (or
    // that comes after a load replaced the tree) changes nothing.
    if (m_folderRequests.isEmpty()) return;
    const TFolderRequest request = m_folderRequests.takeFirst();
    // The boxes do not wait for OK: the dispatcher goes on meanwhile.
    const QString status = s.left(2);
    if (status == QLatin1String("01")) {
        Dialogs().ErrorNotice(QString(), QStringLiteral("Folder name already used."));
        return;
    }
    if (status == QLatin1String("02")) {
        Dialogs().ErrorNotice(QString(), QStringLiteral("Add folder failed."));
        return;
    }
    const QString name = s.mid(2).trimmed();
    QTreeWidgetItem* parent = nullptr;
    if (!request.AtRoot) {
        parent = request.Parent.isValid() ? m_tree->itemFromIndex(request.Parent) : nullptr;
        if (!parent) return;  // its user node is gone; the next load shows the folder
    }
    QTreeWidgetItem* folder = addNode(parent, name, QString(), IconFolder, IconFolder);
    if (parent) parent->setExpanded(true);
    selectNode(folder);
}

void TEquipmentTree::miDelFolderClick()
{
    QTreeWidgetItem* node = m_tree->currentItem();
    if (!node) return;
    // A folder named by another tool may hold a separator: its statement
    // would split into more statements on the server.
    if (!mayCarry({{QStringLiteral("Folder name"), node->text(0)},
                   {QStringLiteral("User name"), Public().Login.OperateUserName}}))
        return;
    if (Dialogs().Confirm(QString(), QStringLiteral("Do you want to delete ") + node->text(0) + QLatin1Char('?'),
                          TConfirmButtons::YesNo) != TDialogAnswer::Yes)
        return;
    if (node->childCount() > 0) {
        Dialogs().Error(QString(), QStringLiteral("Item have children, cannot be deleted."));
        return;
    }
    m_host.SendMessage(QStringLiteral("*05delete from UserEquipment where UserName = ") +
                       Quoted(Public().Login.OperateUserName) + QStringLiteral(" and FolderClassify = ") +
                       Quoted(node->text(0)) + QLatin1Char('*'));
    delete node;
}

void TEquipmentTree::miDelEquipmentClick()
{
    QTreeWidgetItem* node = m_tree->currentItem();
    if (!IsBooster(node)) return;
    if (!mayCarry({{QStringLiteral("Orbel ID code"), Public().Booster.OperateEquipmentCode},
                   {QStringLiteral("User name"), Public().Login.OperateUserName}}))
        return;
    if (Dialogs().Confirm(QString(), QStringLiteral("Do you want to delete ") + node->text(0) + QLatin1Char('?'),
                          TConfirmButtons::YesNo) != TDialogAnswer::Yes)
        return;
    const QString delTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QString where = QStringLiteral(" where UserName = ") + Quoted(Public().Login.OperateUserName) +
                          QStringLiteral(" and EquipmentCode = ") + Quoted(Public().Booster.OperateEquipmentCode);
    const QString columns =
        QStringLiteral("UserName, FolderClassify, EquipmentCode, EquipmentName, InstallAddress, AddTime");
    m_host.SendMessage(QStringLiteral("*05delete from RecycleUserEquipment") + where + FieldSep +
                       QStringLiteral("insert into RecycleUserEquipment (") + columns +
                       QStringLiteral(", DelTime, EquipmentType) select ") + columns + QStringLiteral(", ") +
                       Quoted(delTime) + QStringLiteral(", EquipmentType from UserEquipment") + where + FieldSep +
                       QStringLiteral("delete from UserEquipment") + where + QLatin1Char('*'));
    const int a = alertIndex(Public().Booster.OperateEquipmentCode);
    if (a >= 0) lstAlertImage.removeAt(a);
    delete node;
    if (m_tree->topLevelItemCount() == 0) m_host.HideSite();
}

void TEquipmentTree::miMoveUpClick(int tag)
{
    QTreeWidgetItem* node = m_tree->currentItem();
    if (!node) return;
    QTreeWidgetItem* parent = node->parent();
    const int index = parent ? parent->indexOfChild(node) : m_tree->indexOfTopLevelItem(node);
    const int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
    const int other = tag == 1 ? index - 1 : index + 1;
    if (other < 0 || other >= count) return;
    QTreeWidgetItem* neighbour = parent ? parent->child(other) : m_tree->topLevelItem(other);
    auto nameField = [](QTreeWidgetItem* n) {
        return IsBooster(n) ? QStringLiteral("Booster name") : QStringLiteral("Folder name");
    };
    if (!mayCarry({{nameField(node), node->text(0)},
                   {nameField(neighbour), neighbour->text(0)},
                   {QStringLiteral("User name"), Public().Login.OperateUserName}}))
        return;

    const QString user = QStringLiteral("UserName = ") + Quoted(Public().Login.OperateUserName);
    const QString emptyName = QStringLiteral("coalesce(EquipmentName, '') = ''");
    auto boosterAndFolder = [&](QTreeWidgetItem* booster, QTreeWidgetItem* folder) {
        return user + QStringLiteral(" and (EquipmentName = ") + Quoted(booster->text(0)) + QStringLiteral(" or (") +
               emptyName + QStringLiteral(" and FolderClassify = ") + Quoted(folder->text(0)) +
               QStringLiteral("))");
    };
    QString condition;
    const bool nodeBooster = IsBooster(node);
    const bool neighbourBooster = IsBooster(neighbour);
    if (nodeBooster && neighbourBooster)
        condition = user + QStringLiteral(" and (EquipmentName = ") + Quoted(neighbour->text(0)) +
                    QStringLiteral(" or EquipmentName = ") + Quoted(node->text(0)) + QLatin1Char(')');
    else if (nodeBooster)
        condition = boosterAndFolder(node, neighbour);
    else if (neighbourBooster)
        condition = boosterAndFolder(neighbour, node);
    else
        condition = user + QStringLiteral(" and (FolderClassify = ") + Quoted(neighbour->text(0)) +
                    QStringLiteral(" or FolderClassify = ") + Quoted(node->text(0)) + QStringLiteral(") and ") +
                    emptyName;
    m_host.SendMessage(QStringLiteral("*06") + condition + QLatin1Char('*'));

    // Up: the node goes in front of its previous sibling; down: the next
    // sibling goes in front of the node.
    const bool expanded = node->isExpanded();
    const bool otherExpanded = neighbour->isExpanded();
    QTreeWidgetItem* moving = tag == 1 ? node : neighbour;
    const int target = tag == 1 ? other : index;
    if (parent) {
        parent->takeChild(parent->indexOfChild(moving));
        parent->insertChild(target, moving);
    } else {
        m_tree->takeTopLevelItem(m_tree->indexOfTopLevelItem(moving));
        m_tree->insertTopLevelItem(target, moving);
    }
    node->setExpanded(expanded);
    neighbour->setExpanded(otherExpanded);
    m_tree->setCurrentItem(node);
}

void TEquipmentTree::miOutofFolderClick()
{
    QTreeWidgetItem* node = m_tree->currentItem();
    if (!IsBooster(node) || !node->parent() || NodeIcon(node->parent()) != IconFolder) return;
    QTreeWidgetItem* folderParent = node->parent()->parent();  // the user node, or the root
    if (!mayCarry({{QStringLiteral("Orbel ID code"), Public().Booster.OperateEquipmentCode},
                   {QStringLiteral("User name"), Public().Login.OperateUserName}}))
        return;
    QTreeWidgetItem* copy = copyNode(node, Public().Login.SuperUser ? folderParent : nullptr);
    m_host.SendMessage(QStringLiteral("*05update UserEquipment set FolderClassify = '' where UserName = ") +
                       Quoted(Public().Login.OperateUserName) + QStringLiteral(" and EquipmentCode = ") +
                       Quoted(Public().Booster.OperateEquipmentCode) + QLatin1Char('*'));
    delete node;
    selectNode(copy);
}

void TEquipmentTree::miIntoFolderClick()
{
    QTreeWidgetItem* node = m_tree->currentItem();
    if (!IsBooster(node)) return;
    QTreeWidgetItem* parent = node->parent();
    const int index = parent ? parent->indexOfChild(node) : m_tree->indexOfTopLevelItem(node);
    QTreeWidgetItem* folder = parent ? parent->child(index + 1) : m_tree->topLevelItem(index + 1);
    if (!folder || NodeIcon(folder) != IconFolder) return;
    if (!mayCarry({{QStringLiteral("Folder name"), folder->text(0)},
                   {QStringLiteral("Orbel ID code"), Public().Booster.OperateEquipmentCode},
                   {QStringLiteral("User name"), Public().Login.OperateUserName}}))
        return;
    QTreeWidgetItem* copy = copyNode(node, folder);
    m_host.SendMessage(QStringLiteral("*05update UserEquipment set FolderClassify = ") + Quoted(folder->text(0)) +
                       QStringLiteral(" where UserName = ") + Quoted(Public().Login.OperateUserName) +
                       QStringLiteral(" and EquipmentCode = ") + Quoted(Public().Booster.OperateEquipmentCode) +
                       QLatin1Char('*'));
    delete node;
    folder->setExpanded(true);
    selectNode(copy);
}

void TEquipmentTree::miSearchSiteClick()
{
    bool ok = false;
    const QString answer =
        Dialogs().InputBox(QStringLiteral("Search Booster"), QStringLiteral("Booster Name:"), QString(), ok);
    if (!ok || answer.isEmpty()) return;
    bool found = false;
    for (QTreeWidgetItem* node : boosterNodes()) {
        if (!node->text(0).contains(answer, Qt::CaseSensitive)) continue;
        found = true;
        selectNode(node);
        m_tree->setFocus();
        if (Dialogs().Confirm(QString(), QStringLiteral("The Next?"), TConfirmButtons::YesCancel) !=
            TDialogAnswer::Yes)
            return;
    }
    if (!found) Dialogs().Information(QString(), QStringLiteral("Booster ") + answer + QStringLiteral(" not found."));
}

void TEquipmentTree::miRefreshLoadClick()
{
    // The super user refreshes a user named by the tree.
    if (!mayCarry({{QStringLiteral("User name"), Public().Login.OperateUserName}})) return;
    LoadUserTreeView(Public().Login.OperateUserName);
}

// ---- context menu, keys, selection ----

TTreeMenuState TEquipmentTree::MenuStateFor(const QTreeWidgetItem* node, int topLevelCount, bool dictateTest,
                                            bool superUser)
{
    TTreeMenuState m;
    m.Search = topLevelCount > 0;
    if (!node) {
        m.AddBooster = !superUser;
        m.Refresh = dictateTest && !superUser;
        return m;
    }
    const int icon = NodeIcon(node);
    QTreeWidgetItem* item = const_cast<QTreeWidgetItem*>(node);  // Qt's index look-ups take non-const items
    const QTreeWidgetItem* parent = item->parent();
    const int index = parent ? parent->indexOfChild(item) : item->treeWidget()->indexOfTopLevelItem(item);
    const int count = parent ? parent->childCount() : topLevelCount;
    const QTreeWidgetItem* next =
        index + 1 < count ? (parent ? parent->child(index + 1) : node->treeWidget()->topLevelItem(index + 1))
                          : nullptr;
    if (icon == IconOffline || icon == IconOnline || icon == IconAlarm) {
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
        m.MoveIntoFolder = next && NodeIcon(next) == IconFolder;
    }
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
    if (icon == IconOffline || icon == IconOnline || icon == IconAlarm) miDelEquipmentClick();
    else if (icon == IconFolder) miDelFolderClick();
}

void TEquipmentTree::TreeViewMouseDown(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) return;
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
        if (login.SuperUser && NodeLevel(node) == 0) login.OperateUserName = node->text(0);
        booster.OperateEquipmentCode.clear();
        return;
    }
    if (login.SuperUser) {
        const QTreeWidgetItem* user = node->parent();
        if (user && NodeLevel(node) == 2) user = user->parent();
        if (user) login.OperateUserName = user->text(0);
    }
    const QString data = NodeData(node);
    const qsizetype at = data.indexOf(QLatin1Char('@'));
    TBoosterSelection b;
    b.Name = node->text(0);
    b.Code = data.left(at);
    b.Type = data.mid(at + 1, 2);
    b.Address = data.mid(at + 3).trimmed();
    b.Online = NodeIcon(node) == IconOnline || NodeIcon(node) == IconAlarm;
    booster.OperateEquipmentName = b.Name;
    booster.OperateEquipmentCode = b.Code;
    booster.OperateEquipmentType = b.Type;
    booster.OperateInstallAddress = b.Address;
    m_host.BoosterSelected(b);
}
