/*
 * Runs RunFmTool as a command-line program: it hands over the arguments, a reader of standard
 * input and writers that flush line by line, then prints the lines left in the result and returns
 * its status. With "logo-code" among the arguments a terminal's echo is off from before the first
 * read until main returns.
 */
#include "cli/FmTool.h"
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// A code typed at a terminal is not shown.
class TNoEcho {
public:
    TNoEcho()
    {
        // Input from a pipe or file changes nothing: m_active stays false and the destructor
        // restores nothing.
        if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &m_saved) != 0) return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        m_active = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~TNoEcho()
    {
        if (m_active) tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
    }
    bool Active() const { return m_active; }

private:
    termios m_saved{};
    bool m_active = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    std::unique_ptr<TNoEcho> noEcho;
    if (args.contains(QStringLiteral("logo-code"))) noEcho = std::make_unique<TNoEcho>();
    const auto readLine = [&noEcho](QString& line) {
        std::string s;
        const bool got = bool(std::getline(std::cin, s));
        if (noEcho && noEcho->Active()) std::fputs("\n", stderr);  // the Enter that was not echoed
        if (!got) return false;
        line = QString::fromStdString(s);
        return true;
    };
    TFmToolStreams streams;
    streams.Out = [&](const QString& l) {
        out << l << '\n';
        out.flush();
    };
    streams.Err = [&](const QString& l) {
        err << l << '\n';
        err.flush();
    };
    // Set at a terminal alone; prompts go to stderr and so stay out of redirected output.
    if (isatty(STDIN_FILENO)) streams.Prompt = streams.Err;
    const TFmToolResult r = RunFmTool(args, readLine, streams);
    for (const QString& l : r.Out) out << l << '\n';
    out.flush();
    for (const QString& l : r.Err) err << l << '\n';
    return r.Status;
}
