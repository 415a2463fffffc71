#pragma once
// What the two modes of orbelsim share: the command line (QCommandLineParser
// with a usage line and "--help"), the one-line messages, and loading the
// dictionary. Uses protocol/ and store/ only.
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <cstdio>

class TPeerCommand {
public:
    // mode: "server" or "unit"; synopsis: the usage lines; notes: text after
    // the options.
    TPeerCommand(const char* mode, QString synopsis, QString notes = {});

    QCommandLineParser& Parser() { return m_parser; }
    const QCommandLineParser& Parser() const { return m_parser; }
    // Parses the arguments after the mode: false with a one-line error for
    // an unknown option, a missing value or a stray argument.
    bool TryParse(const QStringList& args, QString& error);
    bool HelpAsked() const { return m_parser.isSet(QStringLiteral("help")); }
    // The help on stdout: exit status 0.
    int ShowHelp() const;
    // The error and the help on stderr: exit status 2.
    int RefuseUsage(const QString& error) const;
    QString Help() const;

    // An option's value as a whole number from low to high.
    bool Number(const QString& option, qint64 low, qint64 high, qint64& out, QString& error) const;

    // "orbelsim MODE: line", flushed at once.
    void Say(std::FILE* to, const QString& line) const;
    // Loads the dictionary from path into the shared state; false after
    // saying why. Both modes take their parameter sets from it.
    bool LoadDictionary(const QString& path) const;
    // False after saying so when there is no application object to run on.
    bool HaveApplication() const;

private:
    QString m_mode;
    QString m_synopsis;
    QString m_notes;
    QCommandLineParser m_parser;
};
