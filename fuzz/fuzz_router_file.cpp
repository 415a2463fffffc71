// RouterFile.txt as any tool may leave it: any bytes in any of the code
// pages are read into lines. Writing those lines and reading them again must
// give the same routers, and a line of fields the list accepts must come
// back exactly as it was stored. A text with bytes no router list holds is
// refused when the file is read, and the file is never replaced.
#include "routers/RouterFile.h"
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
    static const TCodePage pages[] = {TCodePage(QStringLiteral("Windows-1252")), TCodePage(QStringLiteral("UTF-8")),
                                      TCodePage(QStringLiteral("Latin1"))};
    const TCodePage& page = pages[data[0] % 3];
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));

    QList<TRouterLine> lines = ParseRouterText(page.Decode(bytes));
    for (const TRouterLine& line : lines)
        if (line.FileText().contains(QLatin1Char('\n'))) std::abort();
    // What was read is written again in the same code page and reads back the same.
    const std::optional<QByteArray> written = page.Encode(RouterText(lines));
    if (!written || !sameLines(ParseRouterText(page.Decode(*written)), lines)) std::abort();

    // Through the file itself (temporary file and rename) for one input in eight.
    if (data[0] / 3 % 8 == 0) {
        static QTemporaryDir dir;
        if (!dir.isValid()) std::abort();
        const TRouterFile file(dir.filePath(QStringLiteral("RouterFile.txt")), page);
        if (!file.Write(lines).isEmpty()) std::abort();
        // A text that is no router list is refused when read, never shown.
        // (What was written is judged: a flag character is not written back.)
        QString error;
        const QList<TRouterLine> back = file.Read(&error);
        if (RouterTextFaultLine(page.Decode(*written)) ? error.isEmpty() || !back.isEmpty() || file.Write({}).isEmpty()
                                      : !error.isEmpty() || !sameLines(back, lines))
            std::abort();
        QFile::remove(file.Path());
    }

    // Each line's fields as the list window would store them.
    for (TRouterLine& line : lines) {
        if (!RouterFieldsError(line.Name, line.Host, line.Describe).isEmpty()) continue;
        line.Foreign.reset();
        const QList<TRouterLine> back = ParseRouterText(line.FileText());
        if (back.size() != 1 || back[0].Foreign || !sameLines(back, {line})) std::abort();
    }
    return 0;
}
