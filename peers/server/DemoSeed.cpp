/*
 * Fills an empty server database with sample accounts, folders, boosters and units. SeedDemo first
 * stores the accounts, then walks the booster table, storing a folder row where one is first
 * needed, the unit, and the booster's own row, and ends with units that no booster row refers to.
 * One counter runs through boosters and spares; the site numbers, ports and booster codes are
 * derived from it, so the same tables give the same values on each run.
 */
#include "peers/server/DemoSeed.h"
#include <QSqlDatabase>
#include "peers/server/ServerDatabase.h"

namespace {

// User has to repeat a name from DemoAccounts, as nothing here checks that the owner exists.
// AlarmCodes separates its codes with semicolons and is empty for a unit without alarms.
struct TDemoBooster {
    const char* User;
    const char* Folder;  // "" at the top level
    const char* Name;
    const char* Type;
    const char* Address;
    bool Online;
    const char* AlarmCodes;  // in alarm at start
};

// Rows in tree order; folders are declared by their first booster.
const TDemoBooster Boosters[] = {
    {"demo", "", "Lobby", "01", "1 Main Street, Springfield", true, "0354;0358"},
    {"demo", "", "Parking Garage", "02", "1 Main Street, Level -1", true, ""},
    {"demo", "", "Rooftop", "03", "1 Main Street, Roof", false, ""},
    {"demo", "Warehouse", "Dock A", "04", "12 Harbour Road, Dock A", true, ""},
    {"demo", "Warehouse", "Dock B", "05", "12 Harbour Road, Dock B", true, ""},
    {"demo", "Warehouse", "Cold Store", "06", "12 Harbour Road, Hall 3", false, ""},
    {"demo", "Warehouse", "Mezzanine", "07", "12 Harbour Road, Hall 1", true, ""},
    {"demo", "Office", "Floor 1", "08", "40 Market Square, 1st floor", true, ""},
    {"demo", "Office", "Floor 2", "09", "40 Market Square, 2nd floor", true, ""},
    {"demo", "Office", "Server Room", "0A", "40 Market Square, basement", true, "0354;0350"},
    {"demo", "Office", "Reception", "0B", "40 Market Square, ground floor", true, ""},
    {"demo", "Office", "Meeting Room", "0C", "40 Market Square, 3rd floor", true, ""},
    {"field", "North Site", "Tower 1", "0D", "North Site, mast 1", true, ""},
    {"field", "North Site", "Tower 2", "0E", "North Site, mast 2", false, ""},
    {"field", "North Site", "Gate", "0F", "North Site, gatehouse", true, ""},
    {"field", "Tunnel", "Tunnel East", "10", "Route 9 tunnel, east portal", true, "0350;0358"},
    {"field", "Tunnel", "Tunnel West", "11", "Route 9 tunnel, west portal", true, ""},
    {"field", "", "Depot", "12", "7 Rail Yard Lane", true, ""},
    {"field", "", "Control Room", "13", "7 Rail Yard Lane, control", true, ""},
    {"field", "", "Yard", "01", "7 Rail Yard Lane, yard", false, ""},
    {"field", "", "Workshop", "05", "7 Rail Yard Lane, workshop", true, ""},
    {"field", "", "Spare Lab", "08", "7 Rail Yard Lane, lab", true, ""},
};

// Units no booster uses yet, to add one by hand (their codes are what
// `orbelsim unit --code` can be given for the add-booster window).
const struct {
    // Written out by hand, not built by codeFor. The numbers 9001 and 9002 lie far above the
    // counter, so they do not collide with a booster's code.
    const char* Code;
    const char* Type;
} SpareUnits[] = {{"OBL059001", "05"}, {"OBL139002", "13"}};

// Joins the type and the counter padded to four digits: type "0A" as the tenth booster gives
// OBL0A0010. The counter is the row's position in the table, so inserting a row changes the codes
// of the rows after it.
QString codeFor(const char* type, int n)
{
    return QStringLiteral("OBL%1%2").arg(QLatin1String(type)).arg(n, 4, 10, QLatin1Char('0'));
}

TUnitRecord unitFor(const QString& code, const QString& type, int n, bool online, const QString& alarms)
{
    TUnitRecord u;
    u.EquipmentCode = code;
    u.EquipmentType = type;
    // Eight uppercase hex digits, different for each n: 23, the first spare, gives 21000017.
    u.SiteHex = QStringLiteral("%1").arg(0x21000000 + n, 8, 16, QLatin1Char('0')).toUpper();
    u.EquipmentNumber = 1;
    // The last octet is 10 + n, so n may not exceed 245; the port below moves with it, 40123 for n
    // = 23.
    u.UnitIp = QStringLiteral("10.20.0.%1").arg(10 + n);
    u.UnitPort = 40100 + n;
    u.Online = online;
    u.AlarmCodes = alarms;
    return u;
}

}  // namespace

QList<TDemoAccount> DemoAccounts()
{
    return {
        {QStringLiteral("demo"), QStringLiteral("demo1234"), QStringLiteral("user")},
        {QStringLiteral("field"), QStringLiteral("field1234"), QStringLiteral("user")},
        {QStringLiteral("super"), QStringLiteral("super1234"), QStringLiteral("super")},
    };
}

bool SeedDemo(TServerDatabase& db, QString* error)
{
    // `error` may be null, in which case the caller learns only that seeding failed.
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!db.IsOpen()) return fail(QStringLiteral("the database is not open"));
    // Any user, equipment row or unit is enough to refuse, so the demo rows are not mixed into
    // existing data.
    if (db.HasUsers() || !db.AllEquipment().isEmpty() || !db.Units().isEmpty())
        return fail(QStringLiteral("the database is not empty"));

    for (const TDemoAccount& a : DemoAccounts()) {
        TServerUser u;
        u.UserName = a.UserName;
        u.Email = a.UserName + QStringLiteral("@example.com");
        u.UserPhone = QStringLiteral("555-0100");
        u.PurchasedFlag = QStringLiteral("0");
        u.SuperUser = a.Role == QLatin1String("super");
        if (!db.AddUser(u, a.Password)) return fail(QStringLiteral("account %1 not stored").arg(a.UserName));
    }
    QStringList folders;
    int n = 0;
    for (const TDemoBooster& b : Boosters) {
        ++n;
        const QString user = QLatin1String(b.User);
        const QString folder = QLatin1String(b.Folder);
        // The key includes the user, so two users could each have a folder of the same name. Dock
        // A stores the row for "demo/Warehouse" and Dock B finds it in the list; a top-level
        // booster has an empty folder name and needs no row.
        if (!folder.isEmpty() && !folders.contains(user + QLatin1Char('/') + folder)) {
            folders << user + QLatin1Char('/') + folder;
            // A folder's row carries only the user and the folder name; its equipment code stays
            // unset, unlike a booster's row.
            TEquipmentRow f;
            f.UserName = user;
            f.FolderClassify = folder;
            if (!db.AddRow(f)) return fail(QStringLiteral("folder %1 not stored").arg(folder));
        }
        // The unit and the booster's row must carry the same code, as it is what ties them
        // together.
        const QString code = codeFor(b.Type, n);
        if (!db.AddUnit(unitFor(code, QLatin1String(b.Type), n, b.Online, QLatin1String(b.AlarmCodes))))
            return fail(QStringLiteral("unit %1 not stored").arg(code));
        TEquipmentRow r;
        r.UserName = user;
        r.FolderClassify = folder;
        r.EquipmentCode = code;
        r.EquipmentName = QLatin1String(b.Name);
        r.InstallAddress = QLatin1String(b.Address);
        r.EquipmentType = QLatin1String(b.Type);
        if (!db.AddRow(r)) return fail(QStringLiteral("booster %1 not stored").arg(code));
    }
    // The counter goes on from the boosters, so the spares get sites and ports of their own. They
    // are online without alarms.
    for (const auto& s : SpareUnits) {
        ++n;
        if (!db.AddUnit(unitFor(QLatin1String(s.Code), QLatin1String(s.Type), n, true, QString())))
            return fail(QStringLiteral("unit %1 not stored").arg(QLatin1String(s.Code)));
    }
    return true;
}
