#include "FmTool.h"
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const auto readLine = [](QString& line) {
        std::string s;
        if (!std::getline(std::cin, s)) return false;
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
    const TFmToolResult r = RunFmTool(args, readLine, streams);
    for (const QString& l : r.Out) out << l << '\n';
    out.flush();
    for (const QString& l : r.Err) err << l << '\n';
    return r.Status;
}
