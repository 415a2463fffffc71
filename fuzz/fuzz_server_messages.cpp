// libFuzzer target: bytes a client could send, fed to the server's message
// framing in pieces and then, message by message, to the session handlers on
// a private in-memory database. Nothing may crash, the framing buffer must
// stay bounded, and the accounts table must never change shape.
#include <sqlite3.h>
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "peers/server/MailOutbox.h"
#include "peers/server/ServerDatabase.h"
#include "peers/server/ServerMessage.h"
#include "peers/server/ServerSession.h"
#include "peers/server/StatementGuard.h"
#include "peers/server/UnitHost.h"
#include "peers/server/WireText.h"

namespace {

void fill(TServerDatabase& db)
{
    TServerUser ann;
    ann.UserName = QStringLiteral("ann");
    ann.Email = QStringLiteral("ann@example.com");
    db.AddUser(ann, QStringLiteral("pw"));
    TServerUser root;
    root.UserName = QStringLiteral("root");
    root.SuperUser = true;
    db.AddUser(root, QStringLiteral("pw"));
    TEquipmentRow folder;
    folder.UserName = QStringLiteral("ann");
    folder.FolderClassify = QStringLiteral("Shed");
    db.AddRow(folder);
    TEquipmentRow booster;
    booster.UserName = QStringLiteral("ann");
    booster.EquipmentCode = QStringLiteral("ANN001");
    booster.EquipmentName = QStringLiteral("Alpha");
    booster.EquipmentType = QStringLiteral("01");
    db.AddRow(booster);
}

// A number the server's own connection reads, past the statement checks.
long long count(TServerDatabase& db, const char* sql)
{
    long long n = -1;
    sqlite3_exec(
        db.Handle(), sql,
        [](void* out, int, char** values, char**) {
            *static_cast<long long*>(out) = values[0] ? std::atoll(values[0]) : -1;
            return 0;
        },
        &n, nullptr);
    return n;
}

constexpr char SchemaCount[] = "SELECT count(*) FROM sqlite_master";
constexpr char SuperCount[] = "SELECT count(*) FROM UserRegister WHERE SuperUser <> 0";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Qt's SQL plugins are found through the application object.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    // First byte: who is logged in before the input (nobody, a user, the
    // super user) and where the stream is cut into two reads.
    const int who = data[0] % 3;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const qsizetype cut = bytes.isEmpty() ? 0 : (data[0] * 7) % (bytes.size() + 1);

    TServerMessageParser parser(4096);
    QList<TServerMessage> messages;
    for (const QByteArray& piece : {bytes.left(cut), bytes.mid(cut)}) {
        QStringList rejected;
        messages += parser.Feed(WireDecode(piece), &rejected);
        if (parser.Buffered() > 4096 + 1) std::abort();
    }

    TServerDatabase db(QStringLiteral(":memory:"), 1);
    if (!db.IsOpen()) return 0;
    fill(db);
    TStatementGuard guard(db);
    const long long schema = count(db, SchemaCount);
    TUnitHost units;  // no units: the relay path answers nothing
    const TMailOutbox outbox(QStringLiteral("/dev/null"));
    TServerContext ctx{db, guard, units, outbox, {}, 500, {}};
    TServerSession session(ctx, QStringLiteral("fuzz"));
    if (who == 1) session.Handle({QStringLiteral("09"), 0x09, QStringLiteral("ann;@pw")});
    if (who == 2) session.Handle({QStringLiteral("09"), 0x09, QStringLiteral("root;@pw")});
    for (const TServerMessage& m : messages) {
        for (const QString& answer : session.Handle(m))
            if (!answer.startsWith(QLatin1Char('*')) || !answer.endsWith(QLatin1Char('*'))) std::abort();
    }
    // No message may change the schema or make a super user.
    if (count(db, SchemaCount) != schema || count(db, SuperCount) > 1) std::abort();
    return 0;
}
