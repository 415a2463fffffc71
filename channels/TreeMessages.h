#pragma once
// The equipment tree's messages, without the view: the records of the tree
// loads ("10", "15"), the items and package size of the online states
// ("12"), and the statements of the tree's edits ("05", "06"). The main
// window's tree builds its nodes from these; they are tested without a
// display.
#include "channels/ServerMessages.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// One row of a user's equipment table (layout A: code "10", code "15" sub-code "01").
struct TUserEquipmentField {
    QString UserName;
    QString FolderClassify;
    QString EquipmentCode;
    QString EquipmentName;
    QString InstallAddress;
    QString AddTime;
    QString EquipmentType;
};

// One top-level item of a user in the super user's tree (layout B: code "15" sub-code "02").
struct TEquipmentRegisterField {
    QString UserName;
    int UseState = 0;
    QString FolderClassify;
    QString EquipmentName;
    QString EquipmentCode;
    QString EquipmentType;
    QString InstallAddress;
};

// One booster of the tree as it is shown, as plain data: what the windows
// that list the tree's boosters take instead of its nodes.
struct TTreeBooster {
    QString User;    // the user it belongs to
    QString Folder;  // the folder it is in; empty: directly under its user
    QString Name;
    QString Code;
    QString Type;    // two hex digits
};

namespace TreeMessages {

// The records of a load, each as its fields; empty records are skipped.
QList<QStringList> SplitRecords(const QString& s);

// Layout A. A booster's node data is code + "@" + type, so a row whose code
// holds "@" could not be told apart from its type: it is dropped.
QList<TUserEquipmentField> ParseLayoutA(const QString& s);
// Layout B; nothing when a use state is not a number.
std::optional<QList<TEquipmentRegisterField>> ParseLayoutB(const QString& s);

// A booster node's data: code + "@" + type + address.
QString BoosterData(const QString& code, const QString& type, const QString& address);

// The key of a folder in BoostersByFolder: its name, after its user's when
// the rows hold several users.
QString FolderKey(const QString& user, const QString& folder, bool perUser);
// The booster rows of each folder, in row order: a folder's boosters are
// found without a scan of all rows per folder. The pointers point into `rows`.
QHash<QString, QList<const TUserEquipmentField*>> BoostersByFolder(const QList<TUserEquipmentField>& rows,
                                                                   bool perUser);

// One item of an online-state message; the code is a view of the message.
struct TOnlineItem {
    QStringView Code;
    QLatin1StringView Type;  // two hex digits, the top bit of the sent number cleared
    bool Online = false;
};

// The items are views of `s`: it must outlive them.
struct TOnlineStates {
    QList<TOnlineItem> Items;  // only items followed by ","
    bool Malformed = false;    // an item without "@" and "&", or a type that is no hex number
    bool HasPackageSize = false;
    QString PackageSize;       // after "#", trimmed
};
TOnlineStates ParseOnlineStates(QStringView s);
// The same into `out`, whose list keeps its capacity (a large fleet's
// message is parsed every few seconds).
void ParseOnlineStates(QStringView s, TOnlineStates& out);

// The package size an online-state message may set. A size of 0 would send
// empty chunks, a huge one overflow the chunk limit: others are refused, and
// logged once for a run of refused sizes.
class TPackageSize {
public:
    static constexpr int Min = 20;
    static constexpr int Max = 4096;
    // The size `text` names when it is allowed. Otherwise nothing, and the
    // log line (naming `kept`) unless one was given since the last size taken.
    std::optional<int> Take(const QString& text, int kept, QString* logLine);

private:
    bool m_logged = false;
};

// The statements of the tree's edits. A refusal names the folder or booster
// acted on before the user.
ServerMessage::TMessage DeleteFolder(const QString& user, const QString& folder);
// Into the recycle bin with its deletion time, then out of the user's table.
ServerMessage::TMessage DeleteBooster(const QString& user, const QString& code, const QString& delTime);
// Out of the recycle bin into the user's table, folder and all; the bin's
// row goes only once the booster is back in the table.
ServerMessage::TMessage RestoreBooster(const QString& user, const QString& code);
// Out of the recycle bin for good.
ServerMessage::TMessage PurgeBooster(const QString& user, const QString& code);
ServerMessage::TMessage OutOfFolder(const QString& user, const QString& code);
ServerMessage::TMessage IntoFolder(const QString& user, const QString& folder, const QString& code);

// A node of "Move Up" / "Move Down": a booster or a folder, by its name.
struct TSibling {
    bool Booster = false;
    QString Name;
};
// The condition that selects the rows of `node` and `neighbour`.
ServerMessage::TMessage SwapSiblings(const QString& user, const TSibling& node, const TSibling& neighbour);

}  // namespace TreeMessages
