#pragma once
// The messages a client sends to the monitoring server, one function per
// message code: each takes the fields, refuses a field that holds a
// separator (ServerText) and returns the whole text from "*" to "*". Every
// sender builds its messages here and sends nothing that was refused.
#include "channels/ServerText.h"

#include <QList>
#include <QString>
#include <initializer_list>

namespace ServerMessage {

// The names refusals give the fields ("User name cannot contain ';@'."),
// also the keys of request records: a refusal translates them as it shows
// them, the constants stay English.
inline constexpr QLatin1String UserName{QT_TRANSLATE_NOOP("ServerText", "User name")};
inline constexpr QLatin1String Password{QT_TRANSLATE_NOOP("ServerText", "Password")};
inline constexpr QLatin1String FolderName{QT_TRANSLATE_NOOP("ServerText", "Folder name")};
inline constexpr QLatin1String BoosterName{QT_TRANSLATE_NOOP("ServerText", "Booster name")};
inline constexpr QLatin1String OrbelIdCode{QT_TRANSLATE_NOOP("ServerText", "Orbel ID code")};
inline constexpr QLatin1String OperateFlag{QT_TRANSLATE_NOOP("ServerText", "Operate flag")};
inline constexpr QLatin1String DataUnit{QT_TRANSLATE_NOOP("ServerText", "Data unit")};
inline constexpr QLatin1String InstallAddress{QT_TRANSLATE_NOOP("ServerText", "InstallAddress")};
// The sub-code of a "15" request ("01", "02"), as its record keeps it.
inline constexpr QLatin1String SubCode{"Sub-code"};

// One field of a message: the name its refusal gives it, and its text.
// A required field may not be empty: a booster's code, whose empty text
// would make a statement act on every row without one.
struct TField {
    QString Name;
    QString Text;
    bool Required = false;
};

// A composed message, or why it may not go.
struct TMessage {
    QString Text;     // the whole message; empty when refused
    QString Refusal;  // e.g. "Folder name cannot contain ';@'."; empty when composed
    QString Field;    // the name of the refused field
    bool Refused() const { return !Refusal.isEmpty(); }
};

// The first field, in the given order, that may not travel (a separator in
// it, or empty when required: "Orbel ID code cannot be empty."); a message
// with neither text nor refusal when all may.
TMessage FirstRefusal(std::initializer_list<TField> fields);

// A database statement of a "05" or "06" message. Our own SQL goes in as it
// is; every text value goes in as a quoted literal and is kept, so the
// message refuses a value that holds a separator.
class TStatement {
public:
    explicit TStatement(const QString& sql = QString()) : m_text(sql) {}
    TStatement& Sql(const QString& sql);
    TStatement& Value(const TField& value);
    TStatement& Value(QLatin1String name, const QString& text) { return Value(TField{name, text}); }
    const QString& Text() const { return m_text; }
    const QList<TField>& Values() const { return m_values; }

private:
    QString m_text;
    QList<TField> m_values;
};

// "00": the online states of one user ("00" scope) or the super user's
// ("01" scope).
TMessage OnlineStates(bool superUserScope, const QString& userName);
// "01": a data unit relayed to a booster; `operateFlag` "02" query, "03" set.
TMessage Relay(const QString& equipmentCode, const QString& operateFlag, const QString& dataUnit,
               const QString& boosterName);
// "02": resume ("00") or suspend ("01") a user.
TMessage UserUseState(bool suspend, const QString& userName);
// "05": statements the server runs one by one.
TMessage Statements(std::initializer_list<TStatement> statements);
// "06": the condition that selects the two sibling rows trading places.
TMessage SwapCondition(const TStatement& condition);
// "07": a new folder of a user.
TMessage CreateFolder(const QString& userName, const QString& folderName);
// "08": a new booster of a user, in a folder of the user's or (empty) at the top.
TMessage AddBooster(const QString& userName, const QString& folderName, const QString& equipmentCode,
                    const QString& boosterName, const QString& installAddress);
// "09": login.
TMessage Login(const QString& userName, const QString& password);
// "0A": a booster's new name and location address.
TMessage ModifyEquipment(const QString& userName, const QString& equipmentCode, const QString& boosterName,
                         const QString& installAddress);
// "0D": the user's recycle bin.
TMessage RecycleBin(const QString& userName);
// The account messages take their fields named as the window that sends
// them names them, so a refusal reads as that window's own.
// "04": the user name and e-mail address of a password recovery.
TMessage RecoverPassword(const TField& userName, const TField& email);
// "0B": a password change.
TMessage ModifyPassword(const TField& userName, const TField& oldPassword, const TField& newPassword);
// "0C": the contact details; `purchased` is the "Purchased Extension" box.
TMessage ModifyDetails(const TField& userName, const TField& email, const TField& phone, bool purchased,
                       const TField& purchasedFrom);
// "0E": a new account.
TMessage Register(const TField& userName, const TField& password, const TField& email, const TField& phone,
                  bool purchased, const TField& purchasedFrom);
// "10": one user's equipment records.
TMessage UserEquipment(const QString& userName);
// "1501", "1502": the super user's tree, all records first, then the users'
// top-level items.
QString AllUserEquipment();
QString AllTopLevelItems();
// "16": the login again after a reconnect.
TMessage Relogin(const QString& userName, const QString& password);
// "41": the keep-alive, a fixed text.
QString KeepAlive();
// "5001": restart the server computer.
QString RestartServerComputer();

}  // namespace ServerMessage
