// The tree's online and alarm states: the online-state messages, the alarm
// entries of online boosters and the icons they give the nodes.
#include "mainwindow/EquipmentTree.h"

#include "mainwindow/TreeNode.h"
#include "protocol/PublicU.h"

#include <QScopeGuard>
#include <QTreeWidget>
#include <QVarLengthArray>

using namespace TreeMessages;

namespace {

// The number of an online item's type (two hex digits).
int typeNumber(QLatin1StringView type)
{
    auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    return digit(type[0].toLatin1()) * 16 + digit(type[1].toLatin1());
}

}  // namespace

QStringList TEquipmentTree::AlertImages() const
{
    QStringList out;
    out.reserve(m_alerts.size());
    for (const TAlert& a : m_alerts)
        if (a.Active) out.append(a.Code + QLatin1Char('#') + a.Image);
    out.sort();
    return out;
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
