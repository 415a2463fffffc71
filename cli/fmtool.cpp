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
    const TFmToolResult r = RunFmTool(args, readLine);
    for (const QString& l : r.Out) out << l << '\n';
    out.flush();
    for (const QString& l : r.Err) err << l << '\n';
    return r.Status;
}
