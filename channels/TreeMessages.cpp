/*
 * Turns the server's replies about the equipment tree into rows and items, and composes the SQL
 * statements that edit the tree. Record replies pass through forEachRecord, which hands out views
 * that its callers copy into strings; online states are cut up separately, and their items go on
 * pointing into the message. An edit builds a TStatement, usually narrowed by whereUser to one
 * user and one unit, and refusalFirst decides which bad field is reported. Nothing is sent from
 * here, and only TPackageSize remembers anything between calls.
 */
#include "channels/TreeMessages.h"

#include <QCoreApplication>
#include <QVarLengthArray>

namespace TreeMessages {

using ServerMessage::TField;
using ServerMessage::TMessage;
using ServerMessage::TStatement;
namespace Field = ServerMessage;  // the field names

namespace {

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
    // `s` is a copy, so the caller's statement stays unfinished and reusable. Everything that
    // belongs before the where must be in it already; what a caller adds afterwards has to
    // continue the condition with " and ".
    s.Sql(QStringLiteral(" where UserName = ")).Value(Field::UserName, user);
    // An empty code would select the folder rows, or every row of a booster without one.
    if (code) s.Sql(QStringLiteral(" and EquipmentCode = ")).Value(TField{Field::OrbelIdCode, *code, true});
    return s;
}

}  // namespace

namespace {

using TFields = QVarLengthArray<QStringView, 8>;  // a record has seven

// Calls `f` with the fields of each record, views of `s`; empty records are
// skipped. One pass over the text: the two separators share no character,
// so this splits as records first and then fields would.
template <class F>
void forEachRecord(QStringView s, F f)
{
    // The loop below compares the separators character by character and skips by their lengths, so
    // a change of either constant must be followed there; this catches only a change of length.
    static_assert(ServerText::FieldSep.size() == 2 && ServerText::RecordSep.size() == 4);
    const QChar* d = s.data();
    const qsizetype n = s.size();
    TFields fields;
    qsizetype start = 0;
    auto endRecord = [&](qsizetype end) {
        // A record counts as soon as it has text or one field separator: ";@" alone gives two
        // empty fields, while two record separators in a row give no record between them.
        if (end > start || !fields.isEmpty()) {
            fields.append(QStringView(d + start, end - start));
            f(std::as_const(fields));
        }
        fields.clear();
    };
    // With "a;@b##@@c", the ";" at 1 closes "a" and moves `start` to 3, the "#" at 4 closes "b"
    // and hands out {a, b}, and `start` becomes 8. The "c" is left for the call after the loop.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i].unicode();
        if (c == u';' && i + 1 < n && d[i + 1] == u'@') {
            fields.append(QStringView(d + start, i - start));
            start = i + 2;
            ++i;
        } else if (c == u'#' && i + 3 < n && d[i + 1] == u'#' && d[i + 2] == u'@' && d[i + 3] == u'@') {
            // All four characters must match, so in "###@@" the first "#" stays text of the field
            // and the separator is found one position later.
            endRecord(i);
            start = i + 4;
            i += 3;
        }
    }
    // The last record needs no separator behind it; a text that does end in one gets no extra
    // record, because `start` equals `n` and no field is pending.
    endRecord(n);
}

// A record cut short gives null strings for its missing fields instead of an access past the end,
// so the parsers need no length check of their own.
QString text(const TFields& f, int i)
{
    return i < f.size() ? f[i].toString() : QString();
}

}  // namespace

QList<QStringList> SplitRecords(const QString& s)
{
    QList<QStringList> out;
    forEachRecord(s, [&](const TFields& f) {
        QStringList fields;
        fields.reserve(f.size());
        for (QStringView v : f) fields.append(v.toString());
        out.append(std::move(fields));
    });
    return out;
}

QList<TUserEquipmentField> ParseLayoutA(const QString& s)
{
    // Each row's strings made straight from the views of the reply.
    QList<TUserEquipmentField> out;
    // The number of separators plus one is the most records there can be; skipped ones only leave
    // some capacity unused.
    out.reserve(s.count(ServerText::RecordSep) + 1);
    forEachRecord(s, [&](const TFields& f) {
        // Just this row is lost and the rest of the load is kept, unlike in ParseLayoutB, where
        // one bad row rejects the whole reply.
        if (f.size() > 2 && f[2].contains(u'@')) return;
        out.append({text(f, 0), text(f, 1), text(f, 2), text(f, 3), text(f, 4), text(f, 5), text(f, 6)});
    });
    return out;
}

std::optional<QList<TEquipmentRegisterField>> ParseLayoutB(const QString& s)
{
    QList<TEquipmentRegisterField> rows;
    rows.reserve(s.count(ServerText::RecordSep) + 1);
    bool ok = true;
    forEachRecord(s, [&](const TFields& f) {
        // forEachRecord cannot be stopped from inside, so after the first bad state the remaining
        // records pass without effect. It also keeps a later good row from setting `ok` back to
        // true.
        if (!ok) return;
        // A record without a second field is treated like one whose state is no number.
        const int state = f.size() > 1 ? f[1].toInt(&ok) : (ok = false, 0);
        if (ok) rows.append({text(f, 0), state, text(f, 2), text(f, 3), text(f, 4), text(f, 5), text(f, 6)});
    });
    if (!ok) return std::nullopt;
    return rows;
}

QString BoosterData(const QString& code, const QString& type, const QString& address)
{
    // Nothing parts type and address, so a reader must know the type's length: code "123", type
    // "0A" and address "Hall" give "123@0AHall".
    return code + QLatin1Char('@') + type + address;
}

QString FolderKey(const QString& user, const QString& folder, bool perUser)
{
    // The null character keeps the two names apart. Joined directly, user "ab" with folder "c" and
    // user "a" with folder "bc" would share the key "abc".
    return perUser ? user + QChar(0) + folder : folder;
}

QHash<QString, QList<const TUserEquipmentField*>> BoostersByFolder(const QList<TUserEquipmentField>& rows,
                                                                   bool perUser)
{
    // Rows without a folder or without a code are left out. Look-ups must build their key with the
    // same `perUser`, and `rows` must not be changed or destroyed while the pointers are in use.
    QHash<QString, QList<const TUserEquipmentField*>> out;
    for (const TUserEquipmentField& b : rows)
        if (!b.FolderClassify.isEmpty() && !b.EquipmentCode.isEmpty())
            out[FolderKey(b.UserName, b.FolderClassify, perUser)].append(&b);
    return out;
}

TOnlineStates ParseOnlineStates(QStringView s)
{
    TOnlineStates out;
    ParseOnlineStates(s, out);
    return out;
}

void ParseOnlineStates(QStringView s, TOnlineStates& out)
{
    // Two hex digits of each type a message may name, so no item builds a
    // string of its own.
    static const struct TTypeTexts {
        // It has to be static: the items' Type views point into this table and outlive the call.
        char Text[128][3];
        TTypeTexts()
        {
            static const char hex[] = "0123456789ABCDEF";
            for (int t = 0; t < 128; ++t) Text[t][0] = hex[t >> 4], Text[t][1] = hex[t & 15], Text[t][2] = 0;
        }
    } types;
    out.Items.clear();
    out.Malformed = out.HasPackageSize = false;
    out.PackageSize.clear();
    // The package size is read before the items, so it is still available when an item turns out
    // to be malformed.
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
        // Only space after a comma is skipped here; space before the first item stays part of its
        // code.
        pos = comma + 1;
        while (pos < list.size() && list[pos].isSpace()) ++pos;
        const qsizetype at = item.indexOf(u'@');
        const qsizetype amp = item.indexOf(u'&', at + 1);
        bool ok = at >= 0 && amp >= 0;
        // The type is hexadecimal and must lie between "@" and the "&" after it; an empty one
        // fails as well.
        const int type = ok ? item.mid(at + 1, amp - at - 1).toInt(&ok, 16) : 0;
        if (!ok) {
            // Items read before the bad one stay in `out`, so a caller has to look at Malformed
            // before using the list.
            out.Malformed = true;
            return;
        }
        // For "123@8A&01", `at` is 3 and `amp` is 6, and the size of 9 just allows both digits to
        // be read. They are "01", so the unit is online; 8A loses its top bit and becomes "0A".
        const bool online = item.size() >= amp + 3 && item[amp + 1] == u'0' && item[amp + 2] == u'1';
        // The mask also keeps the index within the table's 128 entries, whatever number the
        // message names.
        out.Items.append({item.left(at), QLatin1StringView(types.Text[type & 0x7F], 2), online});
    }
}

std::optional<int> TPackageSize::Take(const QString& text, int kept, QString* logLine)
{
    bool ok = false;
    const int size = text.toInt(&ok);
    if (ok && size >= Min && size <= Max) {
        // An accepted size ends the run: of "5", "6", "100", "7" the first and the last are
        // logged.
        m_logged = false;
        return size;
    }
    // One line for a run of such messages, not one per message.
    if (!m_logged && logLine)
        // One fill: the server's text may hold "%2" itself.
        *logLine = QCoreApplication::translate("TreeMessages",
                                               "Package size \"%1\" from the server ignored (allowed %2 to %3); %4 kept")
                       .arg(text.left(32),  // whatever follows "#", however long
                            QString::number(Min), QString::number(Max), QString::number(kept));
    m_logged = true;
    return std::nullopt;
}

TMessage DeleteFolder(const QString& user, const QString& folder)
{
    // The condition does not mention the code, so the folder's own row and the rows of the
    // boosters in it go together.
    TStatement s = whereUser(TStatement(QStringLiteral("delete from UserEquipment")), user);
    s.Sql(QStringLiteral(" and FolderClassify = ")).Value(Field::FolderName, folder);
    return refusalFirst({{Field::FolderName, folder}, {Field::UserName, user}}, ServerMessage::Statements({s}));
}

TMessage DeleteBooster(const QString& user, const QString& code, const QString& delTime)
{
    // One list serves both the insert and the select, so the columns cannot get out of step;
    // DelTime and EquipmentType follow in the same order in both.
    const QString columns =
        QStringLiteral("UserName, FolderClassify, EquipmentCode, EquipmentName, InstallAddress, AddTime");
    TStatement copy(QStringLiteral("insert into RecycleUserEquipment (") + columns +
                    QStringLiteral(", DelTime, EquipmentType) select ") + columns + QStringLiteral(", "));
    copy.Value(QLatin1String("Deletion time"), delTime).Sql(QStringLiteral(", EquipmentType from UserEquipment"));
    // Order matters: the first delete clears an earlier bin row of the same unit, the copy then
    // reads the user's row, and only after that may the last delete remove it.
    return refusalFirst({{Field::OrbelIdCode, code, true}, {Field::UserName, user}},
                        ServerMessage::Statements(
                            {whereUser(TStatement(QStringLiteral("delete from RecycleUserEquipment")), user, &code),
                             whereUser(copy, user, &code),
                             whereUser(TStatement(QStringLiteral("delete from UserEquipment")), user, &code)}));
}

TMessage RestoreBooster(const QString& user, const QString& code)
{
    const QStringList columns{QStringLiteral("UserName"),       QStringLiteral("FolderClassify"),
                              QStringLiteral("EquipmentCode"),  QStringLiteral("EquipmentName"),
                              QStringLiteral("InstallAddress"), QStringLiteral("AddTime"),
                              QStringLiteral("EquipmentType")};
    const QString list = columns.join(QStringLiteral(", "));
    TStatement copy(QStringLiteral("insert into UserEquipment (") + list + QStringLiteral(") select ") + list +
                    QStringLiteral(" from RecycleUserEquipment"));
    // The server runs each statement on its own: when the insert fails (the
    // unit has meanwhile been added again) the delete still runs, and
    // without this guard the booster would be in neither table. The guard
    // looks for the copy itself, so a booster added again on the same unit
    // does not count.
    QStringList same;
    // Both tables have the same column names, so the outer one is written out in full; a bare name
    // inside the subquery would mean the inner table and compare a row with itself.
    for (const QString& c : columns) same << QStringLiteral("r.") + c + QStringLiteral(" = RecycleUserEquipment.") + c;
    TStatement drop = whereUser(TStatement(QStringLiteral("delete from RecycleUserEquipment")), user, &code);
    drop.Sql(QStringLiteral(" and exists (select 1 from UserEquipment r where ") +
             same.join(QStringLiteral(" and ")) + QStringLiteral(")"));
    // The insert has to come first, because the delete's guard looks for the row it makes.
    return refusalFirst({{Field::OrbelIdCode, code, true}, {Field::UserName, user}},
                        ServerMessage::Statements({whereUser(copy, user, &code), drop}));
}

TMessage PurgeBooster(const QString& user, const QString& code)
{
    return refusalFirst(
        {{Field::OrbelIdCode, code, true}, {Field::UserName, user}},
        ServerMessage::Statements({whereUser(TStatement(QStringLiteral("delete from RecycleUserEquipment")), user, &code)}));
}

TMessage OutOfFolder(const QString& user, const QString& code)
{
    // The row itself stays; with an empty folder name the booster stands directly under its user.
    return refusalFirst(
        {{Field::OrbelIdCode, code, true}, {Field::UserName, user}},
        ServerMessage::Statements(
            {whereUser(TStatement(QStringLiteral("update UserEquipment set FolderClassify = ''")), user, &code)}));
}

TMessage IntoFolder(const QString& user, const QString& folder, const QString& code)
{
    // The folder's value belongs before the where, so the statement is filled up to there before
    // whereUser completes it.
    TStatement s(QStringLiteral("update UserEquipment set FolderClassify = "));
    s.Value(Field::FolderName, folder);
    return refusalFirst({{Field::FolderName, folder}, {Field::OrbelIdCode, code, true}, {Field::UserName, user}},
                        ServerMessage::Statements({whereUser(s, user, &code)}));
}

TMessage SwapSiblings(const QString& user, const TSibling& node, const TSibling& neighbour)
{
    auto nameField = [](const TSibling& s) { return s.Booster ? Field::BoosterName : Field::FolderName; };
    // Marks a folder's own row, with null and '' counting alike. Boosters carry their folder's
    // name too, so without this test they would be selected along with the folder.
    const QString emptyName = QStringLiteral("coalesce(EquipmentName, '') = ''");
    TStatement c(QStringLiteral("UserName = "));
    c.Value(Field::UserName, user);
    // Takes the booster first whichever way the move goes. For user U, booster B and folder F the
    // condition is UserName = 'U' and (EquipmentName = 'B' or (the name is empty and
    // FolderClassify = 'F')).
    auto boosterAndFolder = [&](const TSibling& booster, const TSibling& folder) {
        c.Sql(QStringLiteral(" and (EquipmentName = "))
            .Value(nameField(booster), booster.Name)
            .Sql(QStringLiteral(" or (") + emptyName + QStringLiteral(" and FolderClassify = "))
            .Value(nameField(folder), folder.Name)
            .Sql(QStringLiteral("))"));
    };
    // The brackets around each "or" are needed: "and" binds tighter, and without them the second
    // half would match rows of other users.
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
