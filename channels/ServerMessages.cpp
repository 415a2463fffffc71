#include "channels/ServerMessages.h"

#include <QCoreApplication>

namespace ServerMessage {

using namespace ServerText;

namespace {

// "*" + code + the fields joined by ";@" + "*".
QString wire(QLatin1String code, std::initializer_list<QString> fields)
{
    // No separator stands between the code and the first field: code "07" with "bob" and "Attic"
    // gives "*07bob;@Attic*". An empty field still gets its separator, so the fields after it keep
    // their positions.
    QString text = MessageEnd + code;
    bool first = true;
    for (const QString& f : fields) {
        if (!first) text += FieldSep;
        text += f;
        first = false;
    }
    return text + MessageEnd;
}

// The refusal of `fields`, else the message `compose` builds.
template <class F>
TMessage composed(std::initializer_list<TField> fields, F compose)
{
    // When no field is refused, m comes back with everything empty and needs just its Text. The
    // lambda runs before this returns, which is why callers may capture their parameters by
    // reference.
    TMessage m = FirstRefusal(fields);
    if (!m.Refused()) m.Text = compose();
    return m;
}

// The first of `fields` that may not travel.
template <class Fields>
TMessage firstRefusal(const Fields& fields)
{
    for (const TField& f : fields) {
        if (f.Required && f.Text.isEmpty()) return {QString(),
                    QCoreApplication::translate("ServerText", "%1 cannot be empty.").arg(FieldName(f.Name)), f.Name};
        if (QString refusal = ServerText::Refusal(f.Name, f.Text); !refusal.isEmpty())
            return {QString(), refusal, f.Name};
    }
    return {};
}

}  // namespace

// The non-template form for other files; the template also takes the QList that a statement keeps.
TMessage FirstRefusal(std::initializer_list<TField> fields) { return firstRefusal(fields); }

TStatement& TStatement::Sql(const QString& sql)
{
    // Text added here is not kept for the separator check, so it has to be SQL written in the
    // program. Anything the user typed goes through Value().
    m_text += sql;
    return *this;
}

TStatement& TStatement::Value(const TField& value)
{
    // The SQL gets the quoted form while the raw text is kept for the check: O'Neil is added as
    // 'O''Neil' but stored as typed, under the name a refusal will use.
    m_text += Quoted(value.Text);
    m_values.append(value);
    return *this;
}

TMessage OnlineStates(bool superUserScope, const QString& userName)
{
    return composed({{UserName, userName}}, [&] {
        // The scope and the user name share one field with nothing between them: the super user
        // scope with "admin" gives "*0001admin*".
        return wire(QLatin1String("00"), {(superUserScope ? QStringLiteral("01") : QStringLiteral("00")) + userName});
    });
}

TMessage Relay(const QString& equipmentCode, const QString& operateFlag, const QString& dataUnit,
               const QString& boosterName)
{
    return composed({{OrbelIdCode, equipmentCode, true},
                     {OperateFlag, operateFlag},
                     {DataUnit, dataUnit},
                     {BoosterName, boosterName}},
                    [&] {
                        return wire(QLatin1String("01"), {equipmentCode + QLatin1Char('@') + operateFlag + dataUnit +
                                                          QLatin1Char('#') + boosterName});
                    });
}

TMessage UserUseState(bool suspend, const QString& userName)
{
    return composed({{UserName, userName}}, [&] {
        // The flag runs into the name as in OnlineStates: suspending "bob" gives "*0201bob*".
        return wire(QLatin1String("02"), {(suspend ? QStringLiteral("01") : QStringLiteral("00")) + userName});
    });
}

TMessage Statements(std::initializer_list<TStatement> statements)
{
    QStringList texts;
    for (const TStatement& s : statements) {
        // One refused value ends the whole message, so no statement of the batch goes out without
        // the others.
        if (TMessage m = firstRefusal(s.Values()); m.Refused()) return m;
        texts << s.Text();
    }
    // The statements keep the order of the list, which callers rely on when a later one depends on
    // an earlier one.
    return {MessageEnd + QLatin1String("05") + texts.join(FieldSep) + MessageEnd, {}, {}};
}

TMessage SwapCondition(const TStatement& condition)
{
    // The values come as a QList, which composed() does not take, so its two steps are repeated
    // here.
    TMessage m = firstRefusal(condition.Values());
    if (!m.Refused()) m.Text = wire(QLatin1String("06"), {condition.Text()});
    return m;
}

// The order of the check is not the order on the wire: the folder is checked first, but the user
// name travels first.
TMessage CreateFolder(const QString& userName, const QString& folderName)
{
    // The name just typed is the one to name when both are refused.
    return composed({{FolderName, folderName}, {UserName, userName}},
                    [&] { return wire(QLatin1String("07"), {userName, folderName}); });
}

TMessage AddBooster(const QString& userName, const QString& folderName, const QString& equipmentCode,
                    const QString& boosterName, const QString& installAddress)
{
    // What the user typed is named first, in the order of the window's fields.
    return composed({{BoosterName, boosterName},
                     {InstallAddress, installAddress},
                     {FolderName, folderName},
                     {OrbelIdCode, equipmentCode, true},
                     {UserName, userName}},
                    [&] {
                        return wire(QLatin1String("08"),
                                    {userName, folderName, equipmentCode, boosterName, installAddress});
                    });
}

TMessage Login(const QString& userName, const QString& password)
{
    return composed({{UserName, userName}, {Password, password}},
                    [&] { return wire(QLatin1String("09"), {userName, password}); });
}

TMessage ModifyEquipment(const QString& userName, const QString& equipmentCode, const QString& boosterName,
                         const QString& installAddress)
{
    // The texts just typed are named first, in the window's order.
    return composed({{BoosterName, boosterName},
                     {InstallAddress, installAddress},
                     {UserName, userName},
                     {OrbelIdCode, equipmentCode, true}},
                    [&] {
                        return wire(QLatin1String("0A"), {userName, equipmentCode, boosterName, installAddress});
                    });
}

TMessage RecycleBin(const QString& userName)
{
    return composed({{UserName, userName}}, [&] { return wire(QLatin1String("0D"), {userName}); });
}

TMessage RecoverPassword(const TField& userName, const TField& email)
{
    TMessage m = FirstRefusal({userName, email});
    if (m.Refused()) return m;
    // Neither field holds "%@%", but the join can form one across it: the
    // server would split the name at the wrong place, or in three.
    const QString payload = userName.Text + RecoverySep + email.Text;
    if (payload.indexOf(RecoverySep) != userName.Text.size())
        return {QString(),
                QCoreApplication::translate("ServerText", "%1 cannot end with '%@'.").arg(FieldName(userName.Name)),
                userName.Name};
    if (payload.indexOf(RecoverySep, userName.Text.size() + 1) >= 0)
        return {QString(),
                QCoreApplication::translate("ServerText", "%1 cannot start with '@%'.").arg(FieldName(email.Name)),
                email.Name};
    m.Text = wire(QLatin1String("04"), {payload});
    return m;
}

TMessage ModifyPassword(const TField& userName, const TField& oldPassword, const TField& newPassword)
{
    // The check looks for separators alone; empty or equal passwords pass it, so such rules belong
    // to the caller.
    return composed({userName, oldPassword, newPassword}, [&] {
        return wire(QLatin1String("0B"), {userName.Text, oldPassword.Text, newPassword.Text});
    });
}

namespace {
// One character, unlike the two-character flags of "00" and "02". It is made here and not typed,
// so the callers leave it out of the checked fields.
QString purchasedFlag(bool purchased) { return purchased ? QStringLiteral("1") : QStringLiteral("0"); }
}  // namespace

TMessage ModifyDetails(const TField& userName, const TField& email, const TField& phone, bool purchased,
                       const TField& purchasedFrom)
{
    return composed({userName, email, phone, purchasedFrom}, [&] {
        return wire(QLatin1String("0C"),
                    {userName.Text, email.Text, phone.Text, purchasedFlag(purchased), purchasedFrom.Text});
    });
}

TMessage Register(const TField& userName, const TField& password, const TField& email, const TField& phone,
                  bool purchased, const TField& purchasedFrom)
{
    return composed({userName, password, email, phone, purchasedFrom}, [&] {
        // The purchase flag is the fifth of six fields, directly before purchasedFrom;
        // ModifyDetails ends with the same pair.
        return wire(QLatin1String("0E"), {userName.Text, password.Text, email.Text, phone.Text,
                                          purchasedFlag(purchased), purchasedFrom.Text});
    });
}

TMessage UserEquipment(const QString& userName)
{
    return composed({{UserName, userName}}, [&] { return wire(QLatin1String("10"), {userName}); });
}

// Constant text, "*1501*", hence a plain QString with no refusal to test.
QString AllUserEquipment() { return wire(QLatin1String("15"), {QStringLiteral("01")}); }

QString AllTopLevelItems() { return wire(QLatin1String("15"), {QStringLiteral("02")}); }

TMessage Relogin(const QString& userName, const QString& password)
{
    // Has the same fields and check as Login; the code alone differs.
    return composed({{UserName, userName}, {Password, password}},
                    [&] { return wire(QLatin1String("16"), {userName, password}); });
}

QString KeepAlive() { return wire(QLatin1String("41"), {QStringLiteral("7E123456787E")}); }

QString RestartServerComputer() { return wire(QLatin1String("50"), {QStringLiteral("01")}); }

}  // namespace ServerMessage
