#include "ServerOptions.h"
#include <QDir>
#include <QFileInfo>

QString TServerOptions::EffectiveOutboxPath() const
{
    if (!OutboxPath.isEmpty()) return OutboxPath;
    const QFileInfo db(DbPath);
    return db.dir().filePath(QStringLiteral("orbelsim-outbox.txt"));
}

QString ServerUsage()
{
    return QStringLiteral(
        "usage: orbelsim server [--port 5212] [--db FILE] [--seed demo] [--print-accounts] [--dict FILE]\n"
        "                       [--outbox FILE] [--online-ms N] [--notice-ms N] [--tick-ms N] [--toggle-ms N]\n"
        "                       [--drop-after N] [--fragment] [--garbage] [--delay MS] [--refuse-relogin]\n"
        "  --port N    listen on 127.0.0.1:N; 0 takes any free port. The first line of standard\n"
        "              output is the port listened on.\n"
        "  The statements of a \"*05\" message are split at every \";@\" and run one by one;\n"
        "  one that is refused or fails stops none of the others.\n");
}

bool ParseServerOptions(const QStringList& args, TServerOptions& o, QString& error)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](QString& out) {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("%1 needs a value").arg(a);
                return false;
            }
            out = args[++i];
            return true;
        };
        auto number = [&](int& out, int min, int max) {
            QString text;
            if (!value(text)) return false;
            bool ok = false;
            const int n = text.toInt(&ok);
            if (!ok || n < min || n > max) {
                error = QStringLiteral("%1: '%2' is not a number from %3 to %4").arg(a, text).arg(min).arg(max);
                return false;
            }
            out = n;
            return true;
        };
        if (a == QLatin1String("--port")) {
            int port = 0;
            if (!number(port, 0, 65535)) return false;
            o.Port = quint16(port);
        } else if (a == QLatin1String("--db")) {
            if (!value(o.DbPath)) return false;
        } else if (a == QLatin1String("--seed")) {
            QString what;
            if (!value(what)) return false;
            if (what != QLatin1String("demo")) {
                error = QStringLiteral("--seed: only 'demo' is known");
                return false;
            }
            o.SeedDemo = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.Help = true;
        } else if (a == QLatin1String("--print-accounts")) {
            o.PrintAccounts = true;
        } else if (a == QLatin1String("--dict")) {
            if (!value(o.DictPath)) return false;
        } else if (a == QLatin1String("--outbox")) {
            if (!value(o.OutboxPath)) return false;
        } else if (a == QLatin1String("--online-ms")) {
            if (!number(o.OnlineMs, 0, 86400000)) return false;
        } else if (a == QLatin1String("--notice-ms")) {
            if (!number(o.NoticeMs, 0, 86400000)) return false;
        } else if (a == QLatin1String("--tick-ms")) {
            if (!number(o.TickMs, 0, 86400000)) return false;
        } else if (a == QLatin1String("--toggle-ms")) {
            if (!number(o.ToggleMs, 0, 86400000)) return false;
        } else if (a == QLatin1String("--drop-after")) {
            if (!number(o.Faults.DropAfter, 0, 1000000000)) return false;
        } else if (a == QLatin1String("--fragment")) {
            o.Faults.Fragment = true;
        } else if (a == QLatin1String("--garbage")) {
            o.Faults.Garbage = true;
        } else if (a == QLatin1String("--delay")) {
            if (!number(o.Faults.DelayMs, 0, 600000)) return false;
        } else if (a == QLatin1String("--refuse-relogin")) {
            o.Faults.RefuseRelogin = true;
        } else {
            error = QStringLiteral("unknown argument '%1'").arg(a);
            return false;
        }
    }
    return true;
}
