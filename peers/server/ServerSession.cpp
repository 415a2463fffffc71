/*
 * Answers the messages of one client. Handle finds the handler by the message code, turns away
 * those that need a login, and returns finished replies, an empty list meaning that the client
 * hears nothing. Login sets the user and role that MayActFor and the other right checks rely on,
 * so it has to succeed before most handlers do anything. OnlineStatesRequest stores which boosters
 * the client watches, and OnlineItems reads that choice whenever a state message is built.
 * Database, simulated units, statement guard and mail are reached through the shared context.
 */
#include "peers/server/ServerSession.h"
#include <QHash>
#include "protocol/FrameCodec.h"
#include "protocol/HexText.h"
#include "peers/server/MailOutbox.h"
#include "peers/server/PasswordHash.h"
#include "peers/server/ServerDatabase.h"
#include "peers/server/ServerForms.h"
#include "peers/server/StatementGuard.h"
#include "peers/server/UnitHost.h"

namespace {

using ServerForms::Message;

// Two characters long: Login and CreateFolder step over it with sep + 2 and must change if its
// length does.
const QString Fs = ServerForms::FieldSeparator;

// Texts that would split a record or field of the lists the server sends.
bool breaksRecords(const QString& s) { return s.contains(ServerForms::RecordSeparator) || s.contains(Fs); }

// An ID code travels between fixed separators of the relay and online-state
// forms, and fills object 0022 (24 bytes).
bool isUsableCode(const QString& code)
{
    if (code.isEmpty() || code.size() > 24) return false;
    // Only printable ASCII without blanks passes, so each character is one byte and the limit of
    // 24 characters is also one of 24 bytes. "AB12" passes, "AB@12" does not, as the "@" would end
    // the code early in a relayed frame.
    for (QChar c : code)
        if (c.unicode() <= 0x20 || c.unicode() > 0x7E || QStringLiteral("@&^#,;%*'\"").contains(c)) return false;
    return true;
}

// For the log only: "0e" and "0E" are written alike. Routing uses the numeric code.
QString codeName(const TServerMessage& m) { return m.CodeText.toUpper(); }

}  // namespace

TServerSession::TServerSession(TServerContext& context, QString peer) : m_ctx(context), m_peer(std::move(peer)) {}

QString TServerSession::Label() const { return m_loggedIn ? QStringLiteral("%1 (%2)").arg(m_peer, m_user) : m_peer; }

void TServerSession::Log(const QString& line) const
{
    // The log callback is optional; without one the line is dropped.
    if (m_ctx.Log) m_ctx.Log(Label() + QStringLiteral(": ") + line);
}

// True means stop: the caller drops the message, and the refusal appears only in the log.
bool TServerSession::NeedLogin(const TServerMessage& m) const
{
    if (m_loggedIn) return false;
    Log(QStringLiteral("%1 refused: not logged in").arg(codeName(m)));
    return true;
}

// The super user may act for any name, even one without an account, so CreateFolder, AddBooster,
// ChangePassword and ChangeContact also ask FindUser. Others match only their own name, letter
// case included.
bool TServerSession::MayActFor(const QString& userName) const { return m_loggedIn && (m_super || userName == m_user); }

QStringList TServerSession::Handle(const TServerMessage& m)
{
    using THandler = QStringList (TServerSession::*)(const TServerMessage&);
    struct TRoute {
        int Code;
        bool NeedsLogin;
        THandler Handler;
    };
    // Shared by all sessions, as it holds member pointers and no object. The flag is the only
    // login check for several handlers, such as RunStatements, so a new row must set it with care.
    // The five codes without it have to work before a login.
    static const TRoute Routes[] = {
        {0x09, false, &TServerSession::FirstLogin},     {0x16, false, &TServerSession::ReLogin},
        {0x0E, false, &TServerSession::Register},       {0x04, false, &TServerSession::RecoverPassword},
        {0x41, false, &TServerSession::KeepAlive},      {0x00, true, &TServerSession::OnlineStatesRequest},
        {0x01, true, &TServerSession::RelayRequest},    {0x02, true, &TServerSession::SuspendUser},
        {0x05, true, &TServerSession::RunStatements},   {0x06, true, &TServerSession::SwapSiblings},
        {0x07, true, &TServerSession::CreateFolder},    {0x08, true, &TServerSession::AddBooster},
        {0x0A, true, &TServerSession::EditBooster},     {0x0B, true, &TServerSession::ChangePassword},
        {0x0C, true, &TServerSession::ChangeContact},   {0x0D, true, &TServerSession::RecycleBin},
        {0x10, true, &TServerSession::UserTree},        {0x15, true, &TServerSession::AllUsersTree},
        {0x50, true, &TServerSession::RestartComputer},
    };
    for (const TRoute& r : Routes) {
        // Compared by value, so a code sent as "0e" still reaches Register, 0x0E.
        if (r.Code != m.Code) continue;
        if (r.NeedsLogin && NeedLogin(m)) return {};
        return (this->*r.Handler)(m);
    }
    Log(QStringLiteral("dropped a message with the unknown code %1").arg(codeName(m)));
    return {};
}

QStringList TServerSession::FirstLogin(const TServerMessage& m) { return Login(m, QStringLiteral("09")); }

QStringList TServerSession::ReLogin(const TServerMessage& m)
{
    // This comes before Login, so a refused re-login leaves an existing login and its online watch
    // as they were.
    if (m_ctx.Faults.RefuseRelogin) {
        Log(QStringLiteral("16 refused by --refuse-relogin"));
        return {Message(QStringLiteral("16"), QStringLiteral("03"))};
    }
    return Login(m, QStringLiteral("16"));
}

// The payload goes back as the parser left it, blanks at both ends removed. No login is needed, so
// a client can use this while still at its login form.
QStringList TServerSession::KeepAlive(const TServerMessage& m) { return {Message(QStringLiteral("41"), m.Payload)}; }

QStringList TServerSession::RestartComputer(const TServerMessage&)
{
    Log(QStringLiteral("50: restart of the server computer requested (simulated, nothing restarts)"));
    return {Message(QStringLiteral("50"), QStringLiteral("01"))};
}

// Both logins share this and differ in the reply code. Status "00" is an ordinary user and "10"
// the super user; "01" means no user name, "02" an unknown one, "03" a suspended account and "04"
// a wrong password.
QStringList TServerSession::Login(const TServerMessage& m, const QString& replyCode)
{
    auto reply = [&](const char* status) { return QStringList{Message(replyCode, QLatin1String(status))}; };
    // Only the first separator counts, so a password may contain it: "ann;@a;@b" is user "ann"
    // with password "a;@b".
    const qsizetype sep = m.Payload.indexOf(Fs);
    const QString user = sep < 0 ? m.Payload : m.Payload.left(sep);
    const QString password = sep < 0 ? QString() : m.Payload.mid(sep + 2);
    // Cleared before any check: a failed attempt on a logged-in connection logs it out and ends
    // its online watch, instead of leaving the former user's rights in place.
    m_loggedIn = false;
    m_super = false;
    m_user.clear();
    m_watching = false;
    if (sep < 0 || user.isEmpty()) {
        Log(QStringLiteral("%1: login without a user name field").arg(replyCode));
        return reply("01");
    }
    const auto u = m_ctx.Db.FindUser(user);
    if (!u) {
        Log(QStringLiteral("%1: login of unknown user '%2'").arg(replyCode, user));
        return reply("02");
    }
    // Checked before the suspension, so "03" goes only to a client that sent the right password.
    if (!m_ctx.Db.PasswordMatches(user, password)) {
        Log(QStringLiteral("%1: wrong password for '%2'").arg(replyCode, user));
        return reply("04");
    }
    if (u->UseState != 0) {
        Log(QStringLiteral("%1: '%2' is suspended").arg(replyCode, user));
        return reply("03");
    }
    // The rights are set only here, after every check has passed.
    m_loggedIn = true;
    m_super = u->SuperUser;
    m_user = user;
    return reply(m_super ? "10" : "00");
}

// Lists the boosters chosen by the last accepted OnlineStatesRequest; before one, the watch fields
// name no choice of the client.
QList<TOnlineItem> TServerSession::OnlineItems() const
{
    QList<TOnlineItem> items;
    const QList<TEquipmentRow> rows = m_watchAll ? m_ctx.Db.AllEquipment() : m_ctx.Db.EquipmentOf(m_watchUser);
    for (const TEquipmentRow& r : rows) {
        if (r.IsFolder()) continue;
        TOnlineItem i;
        i.EquipmentCode = r.EquipmentCode;
        // The unit's own type wins over the one stored with the booster. Without a unit the stored
        // type is used, or "00" if that is empty, and the booster counts as offline.
        const TUnitRecord* unit = m_ctx.Units.Record(r.EquipmentCode);
        i.EquipmentType =
            unit ? unit->EquipmentType : (r.EquipmentType.isEmpty() ? QStringLiteral("00") : r.EquipmentType);
        i.Online = unit && unit->Online;
        items << i;
    }
    return items;
}

QString TServerSession::OnlineStatesMessage() const
{
    return Message(QStringLiteral("12"), ServerForms::OnlineStates(OnlineItems(), m_ctx.PackageSize));
}

// A code bound to no booster is seen by nobody, the super user included.
bool TServerSession::Sees(const QString& equipmentCode) const
{
    if (!m_loggedIn) return false;
    const auto row = m_ctx.Db.BoosterByCode(equipmentCode);
    return row && (m_super || row->UserName == m_user);
}

QStringList TServerSession::OnlineStatesRequest(const TServerMessage& m)
{
    // Two characters of scope, then the user: "00ann" watches the boosters of ann, "01" those of
    // all users. The super user may use either.
    const QString scope = m.Payload.left(2);
    const QString user = m.Payload.mid(2);
    if (scope == QLatin1String("00") && MayActFor(user)) {
        m_watchAll = false;
        m_watchUser = user;
    } else if (scope == QLatin1String("01") && m_super) {
        m_watchAll = true;
        m_watchUser.clear();
    } else {
        // The watch fields are untouched here, so a refused request leaves an earlier watch
        // running.
        Log(QStringLiteral("00 refused: scope '%1' for '%2'").arg(scope, user));
        return {};
    }
    m_watching = true;
    return {OnlineStatesMessage()};
}

QStringList TServerSession::RelayRequest(const TServerMessage& m)
{
    const QString& p = m.Payload;
    // "X1@01AABB#Pump" has "@" at 2 and "#" at 9: code "X1", flag "01", data "AABB" (9 - 2 - 3 = 4
    // characters) and name "Pump". The flag needs two characters, so "X1@0#Pump" is dropped. The
    // data may be empty.
    const qsizetype at = p.indexOf(QLatin1Char('@'));
    const qsizetype hash = at < 0 ? -1 : p.indexOf(QLatin1Char('#'), at + 1);
    if (at < 0 || hash < 0 || hash - at - 1 < 2) {
        Log(QStringLiteral("01 dropped: not code@flag data#name"));
        return {};
    }
    const QString code = p.left(at);
    const QString flag = p.mid(at + 1, 2);
    const QString dataUnit = p.mid(at + 3, hash - at - 3);
    const QString sentName = p.mid(hash + 1);
    const auto row = m_ctx.Db.BoosterByCode(code);
    if (!row || !(m_super || row->UserName == m_user)) {
        Log(QStringLiteral("01 refused: booster '%1' is not one of '%2'").arg(code, m_user));
        return {};
    }
    // Two hex digits make one byte, so "AABB" counts as 2 bytes plus the frame overhead. Checking
    // before Relay keeps an oversized frame from reaching the unit.
    if (dataUnit.size() / 2 + FrameOverheadBytes > m_ctx.PackageSize) {
        Log(QStringLiteral("01 refused: a frame of %1 bytes exceeds the package size %2")
                .arg(dataUnit.size() / 2 + FrameOverheadBytes)
                .arg(m_ctx.PackageSize));
        return {};
    }
    QString why;
    const QStringList replies = m_ctx.Units.Relay(code, flag, dataUnit, why);
    // Fetched before the test for replies, so the unit's log lines appear under this client's
    // label even when it gave no answer.
    for (const QString& line : m_ctx.Units.TakeLog()) Log(line);
    if (replies.isEmpty()) {
        Log(QStringLiteral("01 to '%1': no answer (%2)")
                .arg(code, why.isEmpty() ? QStringLiteral("the unit gave none") : why));
        return {};
    }
    const TUnitRecord* unit = m_ctx.Units.Record(code);
    // The stored name wins; the one the client sent serves only when the booster has none.
    const QString name = row->EquipmentName.isEmpty() ? sentName : row->EquipmentName;
    QStringList out;
    for (const QString& frame : replies) {
        // Inside the loop, so one reply that cannot be converted is logged and left out while the
        // others are still sent.
        try {
            QByteArray bytes;
            const QString escaped = SendTransFormatBuf(frame, bytes);
            out << Message(QStringLiteral("01"),
                           ServerForms::RelayedFrame(code, unit->UnitIp, unit->UnitPort, escaped, name));
        } catch (const std::exception&) {
            Log(QStringLiteral("01 from '%1': the unit's reply is not hex text").arg(code));
        }
    }
    return out;
}

// The client gets no reply in any case; the log tells what went wrong. "01ann" sets the use state
// of ann to 1, which Login answers with "03", and "00ann" sets it back to 0.
QStringList TServerSession::SuspendUser(const TServerMessage& m)
{
    const QString state = m.Payload.left(2);
    const QString user = m.Payload.mid(2);
    if (!m_super) {
        Log(QStringLiteral("02 refused: only the super user suspends users"));
        return {};
    }
    if (state != QLatin1String("00") && state != QLatin1String("01")) {
        Log(QStringLiteral("02 dropped: state '%1' is neither 00 nor 01").arg(state));
        return {};
    }
    if (!m_ctx.Db.SetUseState(user, state == QLatin1String("01") ? 1 : 0))
        Log(QStringLiteral("02: no user '%1'").arg(user));
    return {};
}

QStringList TServerSession::RecoverPassword(const TServerMessage& m)
{
    // Three characters, hence sep + 3 below. Register refuses user names that contain this mark,
    // so for names taken there its first occurrence is the end of the name.
    const qsizetype sep = m.Payload.indexOf(QStringLiteral("%@%"));
    if (sep < 0) {
        Log(QStringLiteral("04 dropped: not user%@%e-mail"));
        return {};
    }
    const QString user = m.Payload.left(sep);
    const QString email = m.Payload.mid(sep + 3);
    // The answer travels under code 14, not 04: "0" is done, "1" means the mail or the new
    // password could not be stored, "2" that name and e-mail do not match.
    auto reply = [&](const char* digit) {
        return QStringList{Message(QStringLiteral("14"), user + QStringLiteral("%@%") + QLatin1String(digit))};
    };
    const auto u = m_ctx.Db.FindUser(user);
    // An unknown user and a wrong e-mail get the same reply. Letter case in the e-mail is ignored.
    if (!u || email.isEmpty() || u->Email.compare(email, Qt::CaseInsensitive) != 0) {
        Log(QStringLiteral("04: user name '%1' and e-mail do not match").arg(user));
        return reply("2");
    }
    // Only salted hashes are kept, so the mail carries a new password in
    // place of the old one.
    const QString fresh = PasswordHash::RandomPassword();
    // Both texts go into one arg() call, which replaces them in a single pass; with chained calls
    // a user name containing "%2" would swallow the password.
    const QString body =
        QStringLiteral("User name: %1\nPassword: %2\nPlease change this password after logging in.").arg(user, fresh);
    // The mail goes first: if it cannot be written, the old password is still valid and the user
    // is not locked out.
    if (!m_ctx.Outbox.Deliver(u->Email, QStringLiteral("Your Orbel account"), body)) {
        Log(QStringLiteral("04: the mail to '%1' could not be written to %2").arg(user, m_ctx.Outbox.Path()));
        return reply("1");
    }
    if (!m_ctx.Db.SetPassword(user, fresh)) {
        Log(QStringLiteral("04: the new password of '%1' could not be stored").arg(user));
        return reply("1");
    }
    return reply("0");
}

// The guard is given the user and role of this session to judge the statements by. Its problems go
// to the log only, and the client is sent nothing, whatever the outcome.
QStringList TServerSession::RunStatements(const TServerMessage& m)
{
    const TStatementGuard::TOutcome o = m_ctx.Guard.RunStatements(m.Payload, {m_user, m_super});
    for (const QString& problem : o.Problems) Log(QStringLiteral("05 ") + problem);
    return {};
}

QStringList TServerSession::SwapSiblings(const TServerMessage& m)
{
    QList<qint64> ids;
    QString why;
    // Three rows are asked for, one more than needed, so that exactly two can be told from too
    // many without reading them all.
    if (!m_ctx.Guard.SelectRows(m.Payload, {m_user, m_super}, 3, ids, why)) {
        Log(QStringLiteral("06 condition %1").arg(why));
        return {};
    }
    if (ids.size() != 2) {
        Log(QStringLiteral("06 ignored: the condition selects %1 rows, not two")
                .arg(ids.size() > 2 ? QStringLiteral("more than two") : QString::number(ids.size())));
        return {};
    }
    const auto a = m_ctx.Db.RowById(ids[0]);
    const auto b = m_ctx.Db.RowById(ids[1]);
    // The order matters: both rows must exist before their owners are compared, and once the
    // owners are equal, checking the right for one covers both.
    if (!a || !b || a->UserName != b->UserName || !MayActFor(a->UserName)) {
        Log(QStringLiteral("06 ignored: the two rows are not siblings of one user of this client"));
        return {};
    }
    // Trading places makes sense only among rows under the same parent.
    if (a->ParentKey() != b->ParentKey()) {
        Log(QStringLiteral("06 ignored: the two rows are not on the same level"));
        return {};
    }
    if (!m_ctx.Db.SwapOrder(a->Id, b->Id)) Log(QStringLiteral("06: the rows could not trade places"));
    return {};
}

QStringList TServerSession::CreateFolder(const TServerMessage& m)
{
    // "00" and the folder name mean created, "01" that it exists, "02" any refusal or failure.
    auto reply = [](const QString& s) { return QStringList{Message(QStringLiteral("07"), s)}; };
    const qsizetype sep = m.Payload.indexOf(Fs);
    const QString user = sep < 0 ? QString() : m.Payload.left(sep);
    // Everything after the first separator is the name, so "ann;@a;@b" makes the folder "a;@b";
    // splitting into fields would break it.
    const QString folder = sep < 0 ? QString() : m.Payload.mid(sep + 2);
    if (sep < 0 || !MayActFor(user) || !m_ctx.Db.FindUser(user)) {
        Log(QStringLiteral("07 refused: not user;@folder of this client"));
        return reply(QStringLiteral("02"));
    }
    // Any name the message can carry is taken, separators and quotes
    // included, as the monitoring server takes it.
    if (folder.isEmpty()) {
        Log(QStringLiteral("07 refused: the folder name is empty"));
        return reply(QStringLiteral("02"));
    }
    if (m_ctx.Db.FolderExists(user, folder)) return reply(QStringLiteral("01"));
    // A folder is stored as an equipment row with only its user and its name filled in.
    TEquipmentRow r;
    r.UserName = user;
    r.FolderClassify = folder;
    if (!m_ctx.Db.AddRow(r)) {
        Log(QStringLiteral("07: the folder could not be stored"));
        return reply(QStringLiteral("02"));
    }
    return reply(QStringLiteral("00") + folder);
}

QStringList TServerSession::AddBooster(const TServerMessage& m)
{
    // "00" is added, "01" with a booster name means the ID code is taken, "02" that the user
    // already has this name, "03" any other refusal.
    auto reply = [](const QString& s) { return QStringList{Message(QStringLiteral("08"), s)}; };
    const QStringList f = SplitFields(m.Payload, Fs);
    // Empty fields count: "ann;@;@X1;@Pump;@" has five, with no folder and no address, and is
    // accepted.
    if (f.size() != 5) {
        Log(QStringLiteral("08 refused: %1 fields, not user;@folder;@code;@name;@address").arg(f.size()));
        return reply(QStringLiteral("03"));
    }
    const QString &user = f[0], &folder = f[1], &code = f[2], &name = f[3], &address = f[4];
    if (!MayActFor(user) || !m_ctx.Db.FindUser(user)) {
        Log(QStringLiteral("08 refused: '%1' is not this client's user").arg(user));
        return reply(QStringLiteral("03"));
    }
    // The address may be empty, the name may not. Fields were split at ";@", so in them
    // breaksRecords can only meet the record separator.
    if (!isUsableCode(code) || name.isEmpty() || breaksRecords(name) || breaksRecords(address)) {
        Log(QStringLiteral("08 refused: unusable ID code, name or address"));
        return reply(QStringLiteral("03"));
    }
    if (!folder.isEmpty() && !m_ctx.Db.FolderExists(user, folder)) {
        Log(QStringLiteral("08 refused: '%1' has no folder '%2'").arg(user, folder));
        return reply(QStringLiteral("03"));
    }
    // Looked up by code alone, without the user, so a code bound to another user is refused too.
    if (const auto bound = m_ctx.Db.BoosterByCode(code)) return reply(QStringLiteral("01") + bound->EquipmentName);
    if (m_ctx.Db.BoosterNameUsed(user, name)) return reply(QStringLiteral("02"));
    if (!m_ctx.Units.Has(code)) {
        // A unit the server has not met: it gets a simulated twin, so the
        // new booster answers at once.
        TUnitRecord unit;
        unit.EquipmentCode = code;
        unit.EquipmentType = QStringLiteral("01");
        // The twin's site, address, port and the value given to Units.Add all derive from this
        // hash. For h = 0x12345678 the site is 0x52345678, the last two address parts are 86 and
        // 121 (120 | 1, so never 0) and the port is 40000 + 19896 = 59896. Ports stay within 40000
        // to 59999.
        const uint h = qHash(code);
        unit.SiteHex = HexText::Fixed(0x50000000u | (h & 0x0FFFFFFFu), 8);
        unit.EquipmentNumber = 1;
        unit.UnitIp = QStringLiteral("10.20.%1.%2").arg((h >> 8) & 0xFF).arg((h & 0xFF) | 1);
        unit.UnitPort = 40000 + int(h % 20000);
        unit.Online = true;
        m_ctx.Db.AddUnit(unit);
        m_ctx.Units.Add(unit, h);
        Log(QStringLiteral("08: new simulated unit '%1' of type 01").arg(code));
    }
    TEquipmentRow r;
    r.UserName = user;
    r.FolderClassify = folder;
    r.EquipmentCode = code;
    r.EquipmentName = name;
    r.InstallAddress = address;
    // The type comes from the unit, not from the client. The record is read without a null test,
    // so the step that adds a missing unit must stay before this line.
    r.EquipmentType = m_ctx.Units.Record(code)->EquipmentType;
    if (!m_ctx.Db.AddRow(r)) {
        Log(QStringLiteral("08: the booster could not be stored"));
        return reply(QStringLiteral("03"));
    }
    return reply(QStringLiteral("00"));
}

// Replies "00" for changed, "01" for a name in use and "02" for everything else. The code only
// finds the booster and is never changed.
QStringList TServerSession::EditBooster(const TServerMessage& m)
{
    auto reply = [](const char* s) { return QStringList{Message(QStringLiteral("0A"), QLatin1String(s))}; };
    const QStringList f = SplitFields(m.Payload, Fs);
    if (f.size() != 4) {
        Log(QStringLiteral("0A refused: %1 fields, not user;@code;@name;@address").arg(f.size()));
        return reply("02");
    }
    const QString &user = f[0], &code = f[1], &name = f[2], &address = f[3];
    const auto row = m_ctx.Db.BoosterByCode(code);
    // The super user too must name the real owner: the row has to belong to the user in the
    // message.
    if (!MayActFor(user) || !row || row->UserName != user) {
        Log(QStringLiteral("0A refused: '%1' has no booster '%2' this client may edit").arg(user, code));
        return reply("02");
    }
    if (name.isEmpty() || breaksRecords(name) || breaksRecords(address)) {
        Log(QStringLiteral("0A refused: the name is empty or a text holds a separator"));
        return reply("02");
    }
    // Unlike in AddBooster the code goes along, as this booster already holds a name of its own.
    if (m_ctx.Db.BoosterNameUsed(user, name, code)) return reply("01");
    if (!m_ctx.Db.EditBooster(user, code, name, address)) {
        Log(QStringLiteral("0A: the change could not be stored"));
        return reply("02");
    }
    return reply("00");
}

QStringList TServerSession::ChangePassword(const TServerMessage& m)
{
    auto reply = [](const char* s) { return QStringList{Message(QStringLiteral("0B"), QLatin1String(s))}; };
    const QStringList f = SplitFields(m.Payload, Fs);
    if (f.size() != 3) {
        Log(QStringLiteral("0B refused: %1 fields, not user;@old;@new").arg(f.size()));
        return reply("02");
    }
    const QString &user = f[0], &oldPassword = f[1], &newPassword = f[2];
    // The super user may name another account here but still has to give its old password below.
    if (!MayActFor(user) || !m_ctx.Db.FindUser(user)) {
        Log(QStringLiteral("0B refused: '%1' is not this client's user").arg(user));
        return reply("02");
    }
    // "01" is kept for the wrong old password; each other failure answers "02".
    if (!m_ctx.Db.PasswordMatches(user, oldPassword)) {
        Log(QStringLiteral("0B: wrong old password for '%1'").arg(user));
        return reply("01");
    }
    // An empty new password is turned away before the database is asked.
    if (newPassword.isEmpty() || !m_ctx.Db.SetPassword(user, newPassword)) {
        Log(QStringLiteral("0B: the new password of '%1' was not stored").arg(user));
        return reply("02");
    }
    return reply("00");
}

QStringList TServerSession::ChangeContact(const TServerMessage& m)
{
    const QStringList f = SplitFields(m.Payload, Fs);
    // The reply knows only "e-mail in use" and "done": anything else that
    // goes wrong gets no answer rather than a false success.
    if (f.size() != 5) {
        Log(QStringLiteral("0C dropped: %1 fields, not user;@e-mail;@phone;@flag;@from").arg(f.size()));
        return {};
    }
    const QString &user = f[0], &email = f[1], &phone = f[2], &flag = f[3], &from = f[4];
    if (!MayActFor(user) || !m_ctx.Db.FindUser(user)) {
        Log(QStringLiteral("0C refused: '%1' is not this client's user").arg(user));
        return {};
    }
    // The only test of form: the text must contain an "@". The phone, flag and origin are stored
    // as they came.
    if (!email.contains(QLatin1Char('@'))) {
        Log(QStringLiteral("0C dropped: not an e-mail address"));
        return {};
    }
    // The user is passed along because this account already holds an address; Register, with no
    // account yet, asks without one.
    if (m_ctx.Db.EmailUsed(email, user)) return {Message(QStringLiteral("0C"), QStringLiteral("01"))};
    if (!m_ctx.Db.SetContact(user, email, phone, flag, from)) {
        Log(QStringLiteral("0C: the details of '%1' were not stored").arg(user));
        return {};
    }
    return {Message(QStringLiteral("0C"), QStringLiteral("00"))};
}

QStringList TServerSession::RecycleBin(const TServerMessage& m)
{
    // The whole payload is the user name. An empty bin still gets a reply, "*0D*", while a refusal
    // gets none.
    if (!MayActFor(m.Payload)) {
        Log(QStringLiteral("0D refused: '%1' is not this client's user").arg(m.Payload));
        return {};
    }
    return {Message(QStringLiteral("0D"), ServerForms::RecycleRecords(m_ctx.Db.RecycleOf(m.Payload)))};
}

// Creates the account but does not log the client in; a login message has to follow. Replies are
// "00" for created, "01" for a name in use, "02" for an e-mail in use and "03" for the rest.
QStringList TServerSession::Register(const TServerMessage& m)
{
    auto reply = [](const char* s) { return QStringList{Message(QStringLiteral("0E"), QLatin1String(s))}; };
    const QStringList f = SplitFields(m.Payload, Fs);
    if (f.size() != 6) {
        Log(QStringLiteral("0E refused: %1 fields, not user;@password;@e-mail;@phone;@flag;@from").arg(f.size()));
        return reply("03");
    }
    // No field of the message sets the role or the use state, so both keep the defaults of
    // TServerUser.
    TServerUser u;
    u.UserName = f[0];
    const QString& password = f[1];
    u.Email = f[2];
    u.UserPhone = f[3];
    u.PurchasedFlag = f[4];
    u.PurchasedFrom = f[5];
    // The name later travels in record lists and in the password recovery message, so it must not
    // contain their separators. The phone and the origin may be empty.
    if (u.UserName.isEmpty() || u.UserName.size() > 50 || breaksRecords(u.UserName) ||
        u.UserName.contains(QStringLiteral("%@%")) || password.isEmpty() || !u.Email.contains(QLatin1Char('@')) ||
        (u.PurchasedFlag != QLatin1String("0") && u.PurchasedFlag != QLatin1String("1"))) {
        Log(QStringLiteral("0E refused: a field is empty or not usable"));
        return reply("03");
    }
    // The name is tested before the e-mail, so when both are in use the client hears "01".
    if (m_ctx.Db.FindUser(u.UserName)) return reply("01");
    if (m_ctx.Db.EmailUsed(u.Email)) return reply("02");
    if (!m_ctx.Db.AddUser(u, password)) {
        Log(QStringLiteral("0E: '%1' could not be stored").arg(u.UserName));
        return reply("03");
    }
    return reply("00");
}

QStringList TServerSession::UserTree(const TServerMessage& m)
{
    if (!MayActFor(m.Payload)) {
        Log(QStringLiteral("10 refused: '%1' is not this client's user").arg(m.Payload));
        return {};
    }
    return {Message(QStringLiteral("10"), ServerForms::UserEquipmentRecords(m_ctx.Db.EquipmentOf(m.Payload)))};
}

QList<TEquipmentRow> TServerSession::TopLevelRows() const
{
    // Every account the super user manages is listed, in registration order:
    // with its top-level rows, or, when it has none, with one row that
    // carries only its name and use state, as a join of the accounts with
    // their rows gives. Super user accounts without rows are left out; rows
    // whose owner has no account come last.
    QHash<QString, QList<TEquipmentRow>> byUser;
    // QHash keeps no order, so this list remembers in which order the owners first appeared.
    QStringList owners;
    for (const TEquipmentRow& r : m_ctx.Db.AllEquipment()) {
        // The same test as in TopLevelRecords: folders and boosters outside folders stay. The
        // name-only rows made below have no folder either and pass it too.
        if (!r.IsFolder() && !r.FolderClassify.isEmpty()) continue;
        if (!byUser.contains(r.UserName)) owners << r.UserName;
        byUser[r.UserName] << r;
    }
    QList<TEquipmentRow> out;
    for (const TServerUser& u : m_ctx.Db.AllUsers()) {
        // Taking the rows out here and the name out of owners leaves in both only what belongs to
        // no account. With rows of ann and zed and accounts ann and bob, the result is ann's rows,
        // one bare row for bob, then zed's rows.
        const QList<TEquipmentRow> rows = byUser.take(u.UserName);
        owners.removeOne(u.UserName);
        if (!rows.isEmpty()) {
            out << rows;
        } else if (!u.SuperUser) {
            TEquipmentRow r;
            r.UserName = u.UserName;
            r.UseState = u.UseState;
            out << r;
        }
    }
    for (const QString& owner : std::as_const(owners)) out << byUser.value(owner);
    return out;
}

QStringList TServerSession::AllUsersTree(const TServerMessage& m)
{
    // Being logged in is not enough here: the lists cover every account.
    if (!m_super) {
        Log(QStringLiteral("15 refused: only the super user loads every user's tree"));
        return {};
    }
    // "01" loads every row, "02" the top level only. The reply repeats the sub-code before the
    // records, so the client can tell the two lists apart; another sub-code gets no answer.
    const QString sub = m.Payload.left(2);
    if (sub == QLatin1String("01"))
        return {Message(QStringLiteral("15"), sub + ServerForms::UserEquipmentRecords(m_ctx.Db.AllEquipment()))};
    if (sub == QLatin1String("02")) return {Message(QStringLiteral("15"), sub + ServerForms::TopLevelRecords(TopLevelRows()))};
    Log(QStringLiteral("15 ignored: sub-code '%1'").arg(sub));
    return {};
}
