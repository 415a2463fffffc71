// RouterFile.txt as any tool may leave it: any bytes in any of the code
// pages are read into lines. Writing those lines and reading them again must
// give the same routers, and a line of fields the list accepts must come
// back exactly as it was stored.
#include "RouterFile.h"
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

bool sameLines(const QList<TRouterLine>& a, const QList<TRouterLine>& b)
{
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].Current != b[i].Current || a[i].Name != b[i].Name || a[i].Host != b[i].Host ||
            a[i].Describe != b[i].Describe || a[i].FileText() != b[i].FileText())
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    static QTemporaryDir dir;
    if (!dir.isValid()) std::abort();
    static const TCodePage pages[] = {TCodePage(QStringLiteral("Windows-1252")), TCodePage(QStringLiteral("UTF-8")),
                                      TCodePage(QStringLiteral("Latin1"))};
    const TRouterFile file(dir.filePath(QStringLiteral("RouterFile.txt")), pages[data[0] % 3]);
    {
        QFile out(file.Path());
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        out.write(reinterpret_cast<const char*>(data) + 1, qint64(size - 1));
    }

    QList<TRouterLine> lines = file.Read();
    for (const TRouterLine& line : lines)
        if (line.FileText().contains(QLatin1Char('\n'))) std::abort();
    // Whatever was read is written in the same code page and reads back the same.
    if (!file.Write(lines).isEmpty()) std::abort();
    if (!sameLines(file.Read(), lines)) std::abort();

    // Each line's fields as the list window would store them.
    for (TRouterLine& line : lines) {
        if (!RouterFieldsError(line.Name, line.Host, line.Describe).isEmpty()) continue;
        line.Foreign.reset();
        const QList<TRouterLine> back = ParseRouterText(line.FileText());
        if (back.size() != 1 || back[0].Foreign || !sameLines(back, {line})) std::abort();
    }
    return 0;
}
