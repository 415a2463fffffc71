#pragma once
// The server's own database (SQLite): accounts, each user's equipment rows
// (boosters and folders) with their sibling order, the recycle bin, and the
// units the server hosts. The client's statements name UserRegister,
// UserEquipment and RecycleUserEquipment and their columns; everything else
// here is the server's business and out of the statements' reach.
#include <QList>
#include <QString>
#include <optional>
#include "peers/server/PasswordHash.h"

struct sqlite3;

struct TServerUser {
    qint64 Id = 0;
    QString UserName;
    QString Email;
    QString UserPhone;
    QString PurchasedFlag;
    QString PurchasedFrom;
    int UseState = 0;  // 0 active, anything else suspended
    bool SuperUser = false;
};

// One row of UserEquipment: a folder (no code) or a booster.
struct TEquipmentRow {
    qint64 Id = 0;
    QString UserName;
    QString FolderClassify;
    QString EquipmentCode;
    QString EquipmentName;
    QString InstallAddress;
    QString AddTime;
    QString EquipmentType;
    int UseState = 0;  // of the owner, for the super user's list

    bool IsFolder() const { return EquipmentCode.isEmpty(); }
    // Siblings share this: the folder of a booster inside one, else the top.
    QString ParentKey() const;
};

struct TRecycleRow {
    QString UserName;
    QString FolderClassify;
    QString EquipmentCode;
    QString EquipmentName;
    QString InstallAddress;
    QString AddTime;
    QString DelTime;
    QString EquipmentType;
};

// A unit the server hosts: what it answers from and where it "is".
struct TUnitRecord {
    QString EquipmentCode;
    QString EquipmentType;  // two hex digits
    QString SiteHex;
    int EquipmentNumber = 1;
    QString UnitIp;
    int UnitPort = 0;
    bool Online = true;
    QString AlarmCodes;  // codes in alarm at start, ";"-separated
};

class TServerDatabase {
public:
    // Opens (creating when missing) the file; ":memory:" for a private one.
    explicit TServerDatabase(const QString& path, int hashIterations = PasswordHash::DefaultIterations);
    ~TServerDatabase();
    TServerDatabase(const TServerDatabase&) = delete;
    TServerDatabase& operator=(const TServerDatabase&) = delete;

    bool IsOpen() const { return m_handle != nullptr; }
    QString OpenError() const { return m_error; }
    sqlite3* Handle() const { return m_handle; }
    QString Path() const { return m_path; }

    // Accounts.
    bool HasUsers() const;
    std::optional<TServerUser> FindUser(const QString& userName) const;
    // Every account, in registration order.
    QList<TServerUser> AllUsers() const;
    bool EmailUsed(const QString& email, const QString& exceptUser = QString()) const;
    bool AddUser(const TServerUser& user, const QString& password);
    bool PasswordMatches(const QString& userName, const QString& password) const;
    bool SetPassword(const QString& userName, const QString& password);
    bool SetContact(const QString& userName, const QString& email, const QString& phone, const QString& flag,
                    const QString& from);
    bool SetUseState(const QString& userName, int useState);

    // Equipment, in sibling order.
    QList<TEquipmentRow> EquipmentOf(const QString& userName) const;
    // Every user's rows, users in registration order.
    QList<TEquipmentRow> AllEquipment() const;
    std::optional<TEquipmentRow> BoosterByCode(const QString& code) const;
    std::optional<TEquipmentRow> RowById(qint64 id) const;
    bool FolderExists(const QString& userName, const QString& folder) const;
    bool BoosterNameUsed(const QString& userName, const QString& name, const QString& exceptCode = QString()) const;
    bool AddRow(const TEquipmentRow& row);
    bool EditBooster(const QString& userName, const QString& code, const QString& name, const QString& address);
    // The two rows trade places in their sibling order.
    bool SwapOrder(qint64 idA, qint64 idB);
    QList<TRecycleRow> RecycleOf(const QString& userName) const;

    // Units.
    QList<TUnitRecord> Units() const;
    bool AddUnit(const TUnitRecord& unit);

    static QString Now();  // "yyyy-MM-dd hh:mm:ss"

private:
    bool CreateSchema();
    QString m_path;
    QString m_connection;
    QString m_error;
    sqlite3* m_handle = nullptr;
    int m_hashIterations;
};
