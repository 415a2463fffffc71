/*
 * Keeps accounts, equipment rows, the recycle bin and hosted units in SQLite, over one named
 * connection that the constructor opens and the destructor removes. Apart from the schema and the
 * transaction calls, statements go through prepared, which binds values by position, and then run.
 * rowOf and userOf read results by position too, so they must follow the column lists beside them.
 * Failures are not thrown: reads give an empty list, nullopt or false, and writes give false.
 * Equipment belongs to an account only through the UserName text, with no foreign key between
 * them.
 */
#include "peers/server/ServerDatabase.h"
#include <QAtomicInteger>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include "peers/server/PasswordHash.h"

namespace {

const char* const Schema[] = {
    "CREATE TABLE IF NOT EXISTS UserRegister ("
    " Id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " UserName TEXT NOT NULL UNIQUE,"
    " PasswordHash TEXT NOT NULL,"
    " PasswordSalt TEXT NOT NULL,"
    " Email TEXT NOT NULL DEFAULT '',"
    " UserPhone TEXT NOT NULL DEFAULT '',"
    " PurchasedFlag TEXT NOT NULL DEFAULT '0',"
    " PurchasedFrom TEXT NOT NULL DEFAULT '',"
    " UseState INTEGER NOT NULL DEFAULT 0,"
    " SuperUser INTEGER NOT NULL DEFAULT 0,"
    " RegisterTime TEXT NOT NULL DEFAULT '')",
    // SiblingOrder is NULL until two rows trade places; rows without one sort
    // by Id, so a row the client inserts lands at the end of its level.
    "CREATE TABLE IF NOT EXISTS UserEquipment ("
    " Id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " UserName TEXT NOT NULL,"
    " FolderClassify TEXT NOT NULL DEFAULT '',"
    " EquipmentCode TEXT NOT NULL DEFAULT '',"
    " EquipmentName TEXT NOT NULL DEFAULT '',"
    " InstallAddress TEXT NOT NULL DEFAULT '',"
    " AddTime TEXT NOT NULL DEFAULT '',"
    " EquipmentType TEXT NOT NULL DEFAULT '',"
    " SiblingOrder INTEGER)",
    "CREATE TABLE IF NOT EXISTS RecycleUserEquipment ("
    " Id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " UserName TEXT NOT NULL,"
    " FolderClassify TEXT NOT NULL DEFAULT '',"
    " EquipmentCode TEXT NOT NULL DEFAULT '',"
    " EquipmentName TEXT NOT NULL DEFAULT '',"
    " InstallAddress TEXT NOT NULL DEFAULT '',"
    " AddTime TEXT NOT NULL DEFAULT '',"
    " DelTime TEXT NOT NULL DEFAULT '',"
    " EquipmentType TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS OrbelUnit ("
    " EquipmentCode TEXT PRIMARY KEY,"
    " EquipmentType TEXT NOT NULL,"
    " SiteHex TEXT NOT NULL,"
    " EquipmentNumber INTEGER NOT NULL DEFAULT 1,"
    " UnitIp TEXT NOT NULL DEFAULT '',"
    " UnitPort INTEGER NOT NULL DEFAULT 0,"
    " Online INTEGER NOT NULL DEFAULT 1,"
    " AlarmCodes TEXT NOT NULL DEFAULT '')",
    // An INSERT OR REPLACE must not remove a row behind the delete checks.
    "PRAGMA recursive_triggers = ON",
};

// Expects the table under the alias e. A row without an order counts as its Id, so both kinds
// share one scale: after rows 3 and 5 trade places, the list 3, 4, 5 reads 5, 4, 3, with row 4
// untouched. The Id settles ties.
constexpr char OrderBy[] = " ORDER BY COALESCE(e.SiblingOrder, e.Id), e.Id";
// The subquery takes UseState from the owner's account; a row whose owner has no account gets 0,
// which reads as active.
constexpr char RowColumns[] =
    "e.Id, e.UserName, e.FolderClassify, e.EquipmentCode, e.EquipmentName, e.InstallAddress, e.AddTime, "
    "e.EquipmentType, COALESCE((SELECT r.UseState FROM UserRegister r WHERE r.UserName = e.UserName), 0)";

// Reads the current record, so next() must have succeeded. Inserting a column in the middle of
// RowColumns shifts the positions here.
TEquipmentRow rowOf(const QSqlQuery& q)
{
    TEquipmentRow r;
    r.Id = q.value(0).toLongLong();
    r.UserName = q.value(1).toString();
    r.FolderClassify = q.value(2).toString();
    r.EquipmentCode = q.value(3).toString();
    r.EquipmentName = q.value(4).toString();
    r.InstallAddress = q.value(5).toString();
    r.AddTime = q.value(6).toString();
    r.EquipmentType = q.value(7).toString();
    r.UseState = q.value(8).toInt();
    return r;
}

// The lookup passes false so that a closed connection is not reopened on the way. The text needs
// one ? for each value, in the same order. An explicit NULL would break the NOT NULL columns,
// since DEFAULT only fills a column left out, and a comparison with NULL finds no row.
QSqlQuery prepared(const QString& connection, const char* sql, const QVariantList& values = {})
{
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.prepare(QString::fromLatin1(sql));
    // A null QString binds as SQL NULL; the columns hold empty text instead.
    for (const QVariant& v : values)
        q.addBindValue(v.typeId() == QMetaType::QString && v.toString().isNull() ? QVariant(QStringLiteral("")) : v);
    return q;
}

bool run(QSqlQuery& q) { return q.exec(); }

}  // namespace

// A folder row holds its own name in FolderClassify, yet it sits at the top itself: a booster in
// folder Pumps gives "F:Pumps", the folder row Pumps gives "top". The prefix keeps a folder named
// top apart from the top level. The user is not in the key, so compare keys only within one user's
// rows.
QString TEquipmentRow::ParentKey() const
{
    return !EquipmentCode.isEmpty() && !FolderClassify.isEmpty() ? QStringLiteral("F:") + FolderClassify
                                                                 : QStringLiteral("top");
}

// IsOpen follows m_handle, which stays set only when the open, the handle and the schema all
// succeed. After a failure m_error holds the reason.
TServerDatabase::TServerDatabase(const QString& path, int hashIterations)
    : m_path(path), m_hashIterations(hashIterations)
{
    // addDatabase replaces a connection of the same name, so each object takes a number of its
    // own; the atomic counter keeps numbers distinct across threads.
    static QAtomicInteger<int> counter;
    m_connection = QStringLiteral("orbelsim-server-%1").arg(counter.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    if (!db.open()) {
        m_error = db.lastError().text();
        return;
    }
    // The statements of the client are checked on the connection's own
    // handle; Qt's driver on this platform uses the system library, so the
    // handle is the one the checks are installed on.
    const QVariant v = db.driver()->handle();
    // constData is an untyped pointer, so the type name is checked before the cast. The handle
    // still belongs to the driver and must not be closed through m_handle.
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0) m_handle = *static_cast<sqlite3* const*>(v.constData());
    if (!m_handle) {
        m_error = QStringLiteral("the SQLite driver gives no connection handle");
        return;
    }
    if (!CreateSchema()) m_handle = nullptr;
}

TServerDatabase::~TServerDatabase()
{
    {
        // The block ends db before removeDatabase runs, because Qt wants no QSqlDatabase object
        // left on a connection that is being removed.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool TServerDatabase::CreateSchema()
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // No transaction surrounds the list, so statements before a failing one stay applied; the next
    // open simply runs them again.
    for (const char* sql : Schema)
        if (!q.exec(QString::fromLatin1(sql))) {
            m_error = q.lastError().text();
            return false;
        }
    return true;
}

// Local time without a zone; hh runs from 00 to 23 because the format has no AM/PM part.
QString TServerDatabase::Now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

bool TServerDatabase::HasUsers() const
{
    QSqlQuery q = prepared(m_connection, "SELECT 1 FROM UserRegister LIMIT 1");
    return run(q) && q.next();
}

namespace {

// Hash and salt are left out, so they do not travel in TServerUser; PasswordMatches selects them
// itself. The text ends at the table name, so what callers append starts with a space.
constexpr char UserColumns[] =
    "SELECT Id, UserName, Email, UserPhone, PurchasedFlag, PurchasedFrom, UseState, SuperUser FROM UserRegister";

TServerUser userOf(const QSqlQuery& q)
{
    TServerUser u;
    u.Id = q.value(0).toLongLong();
    u.UserName = q.value(1).toString();
    u.Email = q.value(2).toString();
    u.UserPhone = q.value(3).toString();
    u.PurchasedFlag = q.value(4).toString();
    u.PurchasedFrom = q.value(5).toString();
    u.UseState = q.value(6).toInt();
    u.SuperUser = q.value(7).toInt() != 0;
    return u;
}

}  // namespace

// UserName is UNIQUE, so at most one row comes back. The comparison is case-sensitive, as SQLite's
// = is by default.
std::optional<TServerUser> TServerDatabase::FindUser(const QString& userName) const
{
    QSqlQuery q = prepared(m_connection, (QByteArray(UserColumns) + " WHERE UserName = ?").constData(), {userName});
    if (!run(q) || !q.next()) return std::nullopt;
    return userOf(q);
}

QList<TServerUser> TServerDatabase::AllUsers() const
{
    QList<TServerUser> users;
    QSqlQuery q = prepared(m_connection, (QByteArray(UserColumns) + " ORDER BY Id").constData());
    if (run(q))
        while (q.next()) users.append(userOf(q));
    return users;
}

// Case is ignored, so ABC equals abc; SQLite's built-in lower folds ASCII letters only. exceptUser
// leaves out the account being edited. Its null default must be bound as empty text, because
// UserName <> NULL is true for no row and would hide every match.
bool TServerDatabase::EmailUsed(const QString& email, const QString& exceptUser) const
{
    QSqlQuery q =
        prepared(m_connection, "SELECT 1 FROM UserRegister WHERE lower(Email) = lower(?) AND UserName <> ? LIMIT 1",
                 {email, exceptUser});
    return run(q) && q.next();
}

// The Id in u is ignored, as SQLite assigns one. A taken name breaks UNIQUE and gives false; the
// email is not compared here, so a caller that wants it unique asks EmailUsed first.
bool TServerDatabase::AddUser(const TServerUser& u, const QString& password)
{
    const TPasswordHash h = PasswordHash::Make(password, m_hashIterations);
    QSqlQuery q = prepared(m_connection,
                           "INSERT INTO UserRegister (UserName, PasswordHash, PasswordSalt, Email, UserPhone, "
                           "PurchasedFlag, PurchasedFrom, UseState, SuperUser, RegisterTime) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           {u.UserName, h.Hash, h.Salt, u.Email, u.UserPhone, u.PurchasedFlag, u.PurchasedFrom,
                            u.UseState, u.SuperUser ? 1 : 0, Now()});
    return run(q);
}

bool TServerDatabase::PasswordMatches(const QString& userName, const QString& password) const
{
    QSqlQuery q =
        prepared(m_connection, "SELECT PasswordHash, PasswordSalt FROM UserRegister WHERE UserName = ?", {userName});
    if (!run(q) || !q.next()) return false;
    // The iteration count comes from the stored text, not from m_hashIterations, so accounts made
    // with another count still match.
    return PasswordHash::Matches(password, {q.value(0).toString(), q.value(1).toString()});
}

bool TServerDatabase::SetPassword(const QString& userName, const QString& password)
{
    // Make draws a new salt each time, so hash and salt have to change in the same UPDATE.
    const TPasswordHash h = PasswordHash::Make(password, m_hashIterations);
    QSqlQuery q =
        prepared(m_connection, "UPDATE UserRegister SET PasswordHash = ?, PasswordSalt = ? WHERE UserName = ?",
                 {h.Hash, h.Salt, userName});
    // An unknown user is no SQL error, it just changes no row, so the count is checked as well.
    return run(q) && q.numRowsAffected() == 1;
}

bool TServerDatabase::SetContact(const QString& userName, const QString& email, const QString& phone,
                                 const QString& flag, const QString& from)
{
    QSqlQuery q = prepared(m_connection,
                           "UPDATE UserRegister SET Email = ?, UserPhone = ?, PurchasedFlag = ?, PurchasedFrom = ? "
                           "WHERE UserName = ?",
                           {email, phone, flag, from, userName});
    // SQLite counts a matched row even when its values stay the same, so saving unchanged contact
    // data still gives true.
    return run(q) && q.numRowsAffected() == 1;
}

bool TServerDatabase::SetUseState(const QString& userName, int useState)
{
    QSqlQuery q =
        prepared(m_connection, "UPDATE UserRegister SET UseState = ? WHERE UserName = ?", {useState, userName});
    return run(q) && q.numRowsAffected() == 1;
}

QList<TEquipmentRow> TServerDatabase::EquipmentOf(const QString& userName) const
{
    QList<TEquipmentRow> rows;
    // The order runs over all of the user's rows, not folder by folder; the siblings among them
    // are those with equal ParentKey.
    QSqlQuery q = prepared(
        m_connection,
        (QByteArray("SELECT ") + RowColumns + " FROM UserEquipment e WHERE e.UserName = ?" + OrderBy).constData(),
        {userName});
    if (run(q))
        while (q.next()) rows.append(rowOf(q));
    return rows;
}

QList<TEquipmentRow> TServerDatabase::AllEquipment() const
{
    QList<TEquipmentRow> rows;
    // Rows whose owner has no account get the largest 64-bit number in place of an account Id, so
    // they come last, grouped by UserName. The end of the ORDER BY repeats OrderBy and has to
    // change with it.
    QSqlQuery q =
        prepared(m_connection,
                 (QByteArray("SELECT ") + RowColumns +
                  " FROM UserEquipment e ORDER BY "
                  "COALESCE((SELECT r.Id FROM UserRegister r WHERE r.UserName = e.UserName), 9223372036854775807), "
                  "e.UserName, COALESCE(e.SiblingOrder, e.Id), e.Id")
                     .constData());
    if (run(q))
        while (q.next()) rows.append(rowOf(q));
    return rows;
}

std::optional<TEquipmentRow> TServerDatabase::BoosterByCode(const QString& code) const
{
    // Folders carry an empty code, so an empty search would come back with a folder.
    if (code.isEmpty()) return std::nullopt;
    // The table does not make codes unique. When several rows carry the code, the first in sibling
    // order is taken: of orders 4 and 9, the row with 4.
    QSqlQuery q = prepared(
        m_connection,
        (QByteArray("SELECT ") + RowColumns + " FROM UserEquipment e WHERE e.EquipmentCode = ?" + OrderBy + " LIMIT 1")
            .constData(),
        {code});
    if (!run(q) || !q.next()) return std::nullopt;
    return rowOf(q);
}

std::optional<TEquipmentRow> TServerDatabase::RowById(qint64 id) const
{
    QSqlQuery q = prepared(
        m_connection, (QByteArray("SELECT ") + RowColumns + " FROM UserEquipment e WHERE e.Id = ?").constData(), {id});
    if (!run(q) || !q.next()) return std::nullopt;
    return rowOf(q);
}

bool TServerDatabase::FolderExists(const QString& userName, const QString& folder) const
{
    // A folder is there only through its own row with an empty code; boosters that name it in
    // FolderClassify do not count.
    QSqlQuery q =
        prepared(m_connection,
                 "SELECT 1 FROM UserEquipment WHERE UserName = ? AND FolderClassify = ? AND EquipmentCode = '' "
                 "LIMIT 1",
                 {userName, folder});
    return run(q) && q.next();
}

bool TServerDatabase::BoosterNameUsed(const QString& userName, const QString& name, const QString& exceptCode) const
{
    // Looks through all folders of the user, but not at the folder rows themselves. exceptCode
    // lets a booster keep its own name during an edit; left empty it excludes nothing more, since
    // empty codes are out already.
    QSqlQuery q =
        prepared(m_connection,
                 "SELECT 1 FROM UserEquipment WHERE UserName = ? AND EquipmentName = ? AND EquipmentCode <> '' "
                 "AND EquipmentCode <> ? LIMIT 1",
                 {userName, name, exceptCode});
    return run(q) && q.next();
}

bool TServerDatabase::AddRow(const TEquipmentRow& r)
{
    // Id, UseState and the order are not taken from r: SQLite numbers the row, UseState belongs to
    // the account, and SiblingOrder stays NULL. A given AddTime is kept, an empty one becomes the
    // present time.
    QSqlQuery q = prepared(m_connection,
                           "INSERT INTO UserEquipment (UserName, FolderClassify, EquipmentCode, EquipmentName, "
                           "InstallAddress, AddTime, EquipmentType) VALUES (?, ?, ?, ?, ?, ?, ?)",
                           {r.UserName, r.FolderClassify, r.EquipmentCode, r.EquipmentName, r.InstallAddress,
                            r.AddTime.isEmpty() ? Now() : r.AddTime, r.EquipmentType});
    return run(q);
}

bool TServerDatabase::EditBooster(const QString& userName, const QString& code, const QString& name,
                                  const QString& address)
{
    // The user name limits the edit to that user's rows, and the last condition stops an empty
    // code from renaming all of the user's folders. One code may stand in several rows, hence >= 1
    // below.
    QSqlQuery q = prepared(m_connection,
                           "UPDATE UserEquipment SET EquipmentName = ?, InstallAddress = ? "
                           "WHERE UserName = ? AND EquipmentCode = ? AND EquipmentCode <> ''",
                           {name, address, userName, code});
    return run(q) && q.numRowsAffected() >= 1;
}

bool TServerDatabase::SwapOrder(qint64 idA, qint64 idB)
{
    // Both orders are read before either is written. For ids 3 and 5 without an order, orderA is 3
    // and orderB is 5, so row 3 gets 5 and row 5 gets 3. User and folder are not compared, so the
    // caller has to pass siblings.
    QSqlQuery read = prepared(
        m_connection, "SELECT Id, COALESCE(SiblingOrder, Id) FROM UserEquipment WHERE Id IN (?, ?)", {idA, idB});
    qint64 orderA = 0;
    qint64 orderB = 0;
    int found = 0;
    if (!run(read)) return false;
    while (read.next()) {
        (read.value(0).toLongLong() == idA ? orderA : orderB) = read.value(1).toLongLong();
        ++found;
    }
    // Releases the SELECT before the transaction starts on the same connection.
    read.finish();
    // A missing id leaves found below 2.
    if (found != 2 || idA == idB) return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction()) return false;
    QSqlQuery a = prepared(m_connection, "UPDATE UserEquipment SET SiblingOrder = ? WHERE Id = ?", {orderB, idA});
    QSqlQuery b = prepared(m_connection, "UPDATE UserEquipment SET SiblingOrder = ? WHERE Id = ?", {orderA, idB});
    // One update alone would leave both rows with the same order, so a failure of either undoes
    // both.
    if (!run(a) || !run(b)) {
        db.rollback();
        return false;
    }
    return db.commit();
}

QList<TRecycleRow> TServerDatabase::RecycleOf(const QString& userName) const
{
    QList<TRecycleRow> rows;
    // The columns fill TRecycleRow by position. All its members are strings, so the compiler
    // cannot notice a swap; change the SELECT, the list below and the struct together.
    QSqlQuery q = prepared(m_connection,
                           "SELECT UserName, FolderClassify, EquipmentCode, EquipmentName, InstallAddress, AddTime, "
                           "DelTime, EquipmentType FROM RecycleUserEquipment WHERE UserName = ? ORDER BY Id",
                           {userName});
    if (run(q))
        while (q.next())
            rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString()});
    return rows;
}

QList<TUnitRecord> TServerDatabase::Units() const
{
    QList<TUnitRecord> units;
    // The text key leaves the table its hidden rowid, which grows as units are added.
    // RunServerCommand hands out seeds in this order, so another order would give units other
    // seeds.
    QSqlQuery q = prepared(m_connection,
                           "SELECT EquipmentCode, EquipmentType, SiteHex, EquipmentNumber, UnitIp, UnitPort, Online, "
                           "AlarmCodes FROM OrbelUnit ORDER BY rowid");
    if (run(q))
        while (q.next()) {
            TUnitRecord u;
            u.EquipmentCode = q.value(0).toString();
            u.EquipmentType = q.value(1).toString();
            u.SiteHex = q.value(2).toString();
            u.EquipmentNumber = q.value(3).toInt();
            u.UnitIp = q.value(4).toString();
            u.UnitPort = q.value(5).toInt();
            u.Online = q.value(6).toInt() != 0;
            u.AlarmCodes = q.value(7).toString();
            units.append(u);
        }
    return units;
}

// The code is the primary key, so a second unit with the same code gives false. RunServerCommand
// reads the units once at start, so a unit added later is not hosted until the next start.
bool TServerDatabase::AddUnit(const TUnitRecord& u)
{
    QSqlQuery q = prepared(m_connection,
                           "INSERT INTO OrbelUnit (EquipmentCode, EquipmentType, SiteHex, EquipmentNumber, UnitIp, "
                           "UnitPort, Online, AlarmCodes) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                           {u.EquipmentCode, u.EquipmentType, u.SiteHex, u.EquipmentNumber, u.UnitIp, u.UnitPort,
                            u.Online ? 1 : 0, u.AlarmCodes});
    return run(q);
}
