/*
 * Gives a command-line mode its option parsing, help output, messages and start-up checks. Options
 * are added through Parser() before TryParse runs, and Number reads values only after it, since
 * the parser holds none earlier. Failures come back as false, with the reason in `error` or
 * already printed by Say, and the usage methods return the exit status instead of ending the
 * process.
 */
#include "peers/common/PeerCommand.h"
#include "store/NetD.h"
#include "protocol/OrbelError.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include <QCoreApplication>

TPeerCommand::TPeerCommand(const char* mode, QString synopsis, QString notes)
    : m_mode(QLatin1String(mode)), m_synopsis(std::move(synopsis)), m_notes(std::move(notes))
{
    // Only long options: "-x" is never read as a bundle of letters.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Prints this help.")});
}

bool TPeerCommand::TryParse(const QStringList& args, QString& error)
{
    // parse() takes the first entry for the program name and skips it, so without this filler the
    // first real argument would be lost.
    if (!m_parser.parse(QStringList{QStringLiteral("orbelsim")} + args)) {
        error = m_parser.errorText();
        return false;
    }
    // parse() accepts stray words as positional arguments, so they are refused here.
    if (!m_parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("unknown argument '%1'").arg(m_parser.positionalArguments().constFirst());
        return false;
    }
    return true;
}

int TPeerCommand::ShowHelp() const
{
    std::fputs(Help().toLocal8Bit().constData(), stdout);
    return 0;
}

int TPeerCommand::RefuseUsage(const QString& error) const
{
    Say(stderr, error);
    std::fputs(Help().toLocal8Bit().constData(), stderr);
    return 2;
}

QString TPeerCommand::Help() const
{
    // QCommandLineParser's own first line names the program without the mode.
    QString options = m_parser.helpText();
    options = options.mid(options.indexOf(QLatin1String("Options:")));
    return m_synopsis + QLatin1Char('\n') + options + m_notes;
}

bool TPeerCommand::Number(const QString& option, qint64 low, qint64 high, qint64& out, QString& error) const
{
    const QString text = m_parser.value(option);
    bool ok = false;
    const qint64 n = text.toLongLong(&ok, 10);
    // Both bounds are allowed and `out` stays untouched on failure: with 0 to 65535, "70000" fails
    // on range, "0x10" and an empty value on conversion.
    if (!ok || n < low || n > high) {
        error = QStringLiteral("--%1 takes a whole number from %2 to %3, not '%4'").arg(option).arg(low).arg(high).arg(text);
        return false;
    }
    out = n;
    return true;
}

void TPeerCommand::Say(std::FILE* to, const QString& line) const
{
    std::fprintf(to, "orbelsim %s: %s\n", m_mode.toLocal8Bit().constData(), line.toLocal8Bit().constData());
    std::fflush(to);
}

bool TPeerCommand::LoadDictionary(const QString& path) const
{
    QStringList errors;
    // The callback writes into `errors`, which is declared first so that it outlives db.
    TdmNet db(path, [&](const QString& e) { errors << e; });
    if (!db.IsOpen() || !errors.isEmpty()) {
        Say(stderr, QStringLiteral("cannot open %1: %2").arg(path, errors.join(QStringLiteral("; "))));
        return false;
    }
    try {
        Public().Dict.Load(db.qryLocal());
    } catch (const TAppError& e) {
        Say(stderr, QStringLiteral("cannot load the dictionary from %1: %2").arg(path, e.Message()));
        return false;
    }
    return true;
}

bool TPeerCommand::HaveApplication() const
{
    if (QCoreApplication::instance()) return true;
    Say(stderr, QStringLiteral("needs an application object"));
    return false;
}
