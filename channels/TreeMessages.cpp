#include "TreeMessages.h"

namespace TreeMessages {

using ServerMessage::TField;
using ServerMessage::TMessage;
using ServerMessage::TStatement;
namespace Field = ServerMessage;  // the field names

namespace {

QString field(const QStringList& f, int i)
{
    return i < f.size() ? f[i] : QString();
}

// The refusal of `fields` in their order, else `message`. The statements
// refuse their values anyway, in the order they appear; this keeps the
// name the user acts on first.
TMessage refusalFirst(std::initializer_list<TField> fields, const TMessage& message)
{
    const TMessage refused = ServerMessage::FirstRefusal(fields);
    return refused.Refused() ? refused : message;
}

// `s` + " where UserName = " + the user; `code`: + " and EquipmentCode = " + it.
TStatement whereUser(TStatement s, const QString& user, const QString* code = nullptr)
{
    s.Sql(QStringLiteral(" where UserName = ")).Value(Field::UserName, user);
    if (code) s.Sql(QStringLiteral(" and EquipmentCode = ")).Value(Field::OrbelIdCode, *code);
    return s;
}

}  // namespace

QList<QStringList> SplitRecords(const QString& s)
{
    // One pass over the text; the two separators share no character, so
    // this splits as records first and then fields would. Only the fields
    // become strings of their own.
    static_assert(ServerText::FieldSep.size() == 2 && ServerText::RecordSep.size() == 4);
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

QList<TUserEquipmentField> ParseLayoutA(const QString& s)
{
    const QList<QStringList> records = SplitRecords(s);
    QList<TUserEquipmentField> out;
    out.reserve(records.size());
    for (const QStringList& f : records) {
        TUserEquipmentField row{field(f, 0), field(f, 1), field(f, 2), field(f, 3),
                                field(f, 4), field(f, 5), field(f, 6)};
        if (row.EquipmentCode.contains(QLatin1Char('@'))) continue;
        out.append(std::move(row));
    }
    return out;
}

std::optional<QList<TEquipmentRegisterField>> ParseLayoutB(const QString& s)
{
    const QList<QStringList> records = SplitRecords(s);
    QList<TEquipmentRegisterField> rows;
    rows.reserve(records.size());
    for (const QStringList& f : records) {
        bool ok = false;
        const int state = field(f, 1).toInt(&ok);
        if (!ok) return std::nullopt;
        rows.append({field(f, 0), state, field(f, 2), field(f, 3), field(f, 4), field(f, 5), field(f, 6)});
    }
    return rows;
}

QString BoosterData(const QString& code, const QString& type, const QString& address)
{
    return code + QLatin1Char('@') + type + address;
}

QString FolderKey(const QString& user, const QString& folder, bool perUser)
{
    return perUser ? user + QChar(0) + folder : folder;
}

QHash<QString, QList<const TUserEquipmentField*>> BoostersByFolder(const QList<TUserEquipmentField>& rows,
                                                                   bool perUser)
{
    QHash<QString, QList<const TUserEquipmentField*>> out;
    for (const TUserEquipmentField& b : rows)
        if (!b.FolderClassify.isEmpty() && !b.EquipmentCode.isEmpty())
            out[FolderKey(b.UserName, b.FolderClassify, perUser)].append(&b);
    return out;
}

TOnlineStates ParseOnlineStates(QStringView s)
{
    // Two hex digits of each type a message may name, so no item builds a
    // string of its own.
    static const struct TTypeTexts {
        char Text[128][3];
        TTypeTexts()
        {
            static const char hex[] = "0123456789ABCDEF";
            for (int t = 0; t < 128; ++t) Text[t][0] = hex[t >> 4], Text[t][1] = hex[t & 15], Text[t][2] = 0;
        }
    } types;
    TOnlineStates out;
    const qsizetype hash = s.indexOf(u'#');
    const QStringView list = hash < 0 ? s : s.left(hash);
    if (hash >= 0) {
        out.HasPackageSize = true;
        out.PackageSize = s.mid(hash + 1).trimmed().toString();
    }
    out.Items.reserve(list.count(u','));
    for (qsizetype pos = 0;;) {
        const qsizetype comma = list.indexOf(u',', pos);
        if (comma < 0) break;  // text after the last "," is no item
        const QStringView item = list.mid(pos, comma - pos);
        pos = comma + 1;
        while (pos < list.size() && list[pos].isSpace()) ++pos;
        const qsizetype at = item.indexOf(u'@');
        const qsizetype amp = item.indexOf(u'&', at + 1);
        bool ok = at >= 0 && amp >= 0;
        const int type = ok ? item.mid(at + 1, amp - at - 1).toInt(&ok, 16) : 0;
        if (!ok) {
            out.Malformed = true;
            return out;
        }
        out.Items.append({item.left(at), QLatin1StringView(types.Text[type & 0x7F], 2), item.mid(amp + 1, 2) == u"01"});
    }
    return out;
}

std::optional<int> TPackageSize::Take(const QString& text, int kept, QString* logLine)
{
    bool ok = false;
    const int size = text.toInt(&ok);
    if (ok && size >= Min && size <= Max) {
        m_logged = false;
        return size;
    }
    // One line for a run of such messages, not one per message.
    if (!m_logged && logLine)
        *logLine = QStringLiteral("Package size \"%1\" from the server ignored (allowed %2 to %3); %4 kept")
                       .arg(text.left(32))  // whatever follows "#", however long
                       .arg(Min)
                       .arg(Max)
                       .arg(kept);
    m_logged = true;
    return std::nullopt;
}

TMessage DeleteFolder(const QString& user, const QString& folder)
{
    TStatement s = whereUser(TStatement(QStringLiteral("delete from UserEquipment")), user);
    s.Sql(QStringLiteral(" and FolderClassify = ")).Value(Field::FolderName, folder);
    return refusalFirst({{Field::FolderName, folder}, {Field::UserName, user}}, ServerMessage::Statements({s}));
}

TMessage DeleteBooster(const QString& user, const QString& code, const QString& delTime)
{
    const QString columns =
        QStringLiteral("UserName, FolderClassify, EquipmentCode, EquipmentName, InstallAddress, AddTime");
    TStatement copy(QStringLiteral("insert into RecycleUserEquipment (") + columns +
                    QStringLiteral(", DelTime, EquipmentType) select ") + columns + QStringLiteral(", "));
    copy.Value(QLatin1String("Deletion time"), delTime).Sql(QStringLiteral(", EquipmentType from UserEquipment"));
    return refusalFirst({{Field::OrbelIdCode, code}, {Field::UserName, user}},
                        ServerMessage::Statements(
                            {whereUser(TStatement(QStringLiteral("delete from RecycleUserEquipment")), user, &code),
                             whereUser(copy, user, &code),
                             whereUser(TStatement(QStringLiteral("delete from UserEquipment")), user, &code)}));
}

TMessage OutOfFolder(const QString& user, const QString& code)
{
    return refusalFirst(
        {{Field::OrbelIdCode, code}, {Field::UserName, user}},
        ServerMessage::Statements(
            {whereUser(TStatement(QStringLiteral("update UserEquipment set FolderClassify = ''")), user, &code)}));
}

TMessage IntoFolder(const QString& user, const QString& folder, const QString& code)
{
    TStatement s(QStringLiteral("update UserEquipment set FolderClassify = "));
    s.Value(Field::FolderName, folder);
    return refusalFirst({{Field::FolderName, folder}, {Field::OrbelIdCode, code}, {Field::UserName, user}},
                        ServerMessage::Statements({whereUser(s, user, &code)}));
}

TMessage SwapSiblings(const QString& user, const TSibling& node, const TSibling& neighbour)
{
    auto nameField = [](const TSibling& s) { return s.Booster ? Field::BoosterName : Field::FolderName; };
    const QString emptyName = QStringLiteral("coalesce(EquipmentName, '') = ''");
    TStatement c(QStringLiteral("UserName = "));
    c.Value(Field::UserName, user);
    auto boosterAndFolder = [&](const TSibling& booster, const TSibling& folder) {
        c.Sql(QStringLiteral(" and (EquipmentName = "))
            .Value(nameField(booster), booster.Name)
            .Sql(QStringLiteral(" or (") + emptyName + QStringLiteral(" and FolderClassify = "))
            .Value(nameField(folder), folder.Name)
            .Sql(QStringLiteral("))"));
    };
    if (node.Booster && neighbour.Booster)
        c.Sql(QStringLiteral(" and (EquipmentName = "))
            .Value(nameField(neighbour), neighbour.Name)
            .Sql(QStringLiteral(" or EquipmentName = "))
            .Value(nameField(node), node.Name)
            .Sql(QStringLiteral(")"));
    else if (node.Booster)
        boosterAndFolder(node, neighbour);
    else if (neighbour.Booster)
        boosterAndFolder(neighbour, node);
    else
        c.Sql(QStringLiteral(" and (FolderClassify = "))
            .Value(nameField(neighbour), neighbour.Name)
            .Sql(QStringLiteral(" or FolderClassify = "))
            .Value(nameField(node), node.Name)
            .Sql(QStringLiteral(") and ") + emptyName);
    return refusalFirst(
        {{nameField(node), node.Name}, {nameField(neighbour), neighbour.Name}, {Field::UserName, user}},
        ServerMessage::SwapCondition(c));
}

}  // namespace TreeMessages
