/*
 * Turns the router list file into TRouterLine values and back. Read() decodes the bytes, refuses
 * text that fails the character check, then splits it into lines and parses each one; Write()
 * first repeats that read on an existing file, then builds, encodes and commits the new text. A
 * line lacking a separator carries its raw text along, so a round trip keeps it. Typed fields need
 * RouterFieldsError() before they are stored, because the format has no escaping for its
 * separators.
 */
#include "routers/RouterFile.h"
#include "store/ClientConfig.h"
#include "store/ClientPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kNameEnd = QString::fromUtf16(RouterNameEnd);
const QString kHostEnd = QString::fromUtf16(RouterHostEnd);

// The first character is taken as the flag whatever it is, and only "1" means current.
// "1Gate#@*&gw1#@*%Hall" gives Current, Name "Gate", Host "gw1" and Describe "Hall";
// "0Gate#@*&gw1" gives name and host and keeps the line in Foreign.
TRouterLine parseLine(const QString& line)
{
    TRouterLine r;
    r.Current = line.startsWith(QLatin1Char('1'));
    const QString rest = line.mid(1);
    const qsizetype nameEnd = rest.indexOf(kNameEnd);
    // Searched from behind the name's end, so a host separator standing earlier in the line stays
    // part of the name.
    const qsizetype hostEnd = nameEnd < 0 ? -1 : rest.indexOf(kHostEnd, nameEnd + kNameEnd.size());
    if (nameEnd < 0) {
        r.Name = rest;
    } else if (hostEnd < 0) {
        r.Name = rest.left(nameEnd);
        r.Host = rest.mid(nameEnd + kNameEnd.size());
    } else {
        r.Name = rest.left(nameEnd);
        r.Host = rest.mid(nameEnd + kNameEnd.size(), hostEnd - nameEnd - kNameEnd.size());
        r.Describe = rest.mid(hostEnd + kHostEnd.size());
        return r;
    }
    // Reached just by lines missing a separator, so a set Foreign marks a line whose raw text is
    // to be kept.
    r.Foreign = line;
    return r;
}

}  // namespace

QString TRouterLine::ListText() const
{
    return Current ? Name + QStringLiteral(" √") : Name;
}

QString TRouterLine::InfoText() const
{
    return QCoreApplication::translate("TRouterLine", "Name:") + Name +
           QCoreApplication::translate("TRouterLine", "   Host:") + Host +
           QCoreApplication::translate("TRouterLine", "   Describe:") + Describe;
}

QString TRouterLine::FileText() const
{
    const QString flag = Current ? QStringLiteral("1") : QStringLiteral("0");
    // With the flag unchanged the raw line goes back as read, even with an odd flag character:
    // "xGate" stays "xGate" while not current and becomes "1Gate" once selected.
    if (Foreign) return Current == Foreign->startsWith(QLatin1Char('1')) ? *Foreign : flag + Foreign->mid(1);
    return flag + Name + kNameEnd + Host + kHostEnd + Describe;
}

QList<TRouterLine> ParseRouterText(const QString& text)
{
    QList<TRouterLine> lines;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (!line.isEmpty()) lines.append(parseLine(line.toString()));
    }
    return lines;
}

QString RouterText(const QList<TRouterLine>& lines)
{
    QString text;
    for (const TRouterLine& line : lines) text += line.FileText() + QStringLiteral("\r\n");
    return text;
}

QString RouterFieldsError(const QString& name, const QString& host, const QString& describe)
{
    // One whole sentence per field: a translation may place the field's word anywhere.
    const std::pair<const QString*, const char*> fields[] = {
        {&name, QT_TRANSLATE_NOOP("TRouterFile", "The name cannot begin or end with a blank.")},
        {&host, QT_TRANSLATE_NOOP("TRouterFile", "The host cannot begin or end with a blank.")},
        {&describe, QT_TRANSLATE_NOOP("TRouterFile", "The description cannot begin or end with a blank.")}};
    for (const auto& [field, blankError] : fields) {
        // A separator or line break inside a field would move the split when the line is parsed
        // again.
        if (field->contains(kNameEnd) || field->contains(kHostEnd) || field->contains(QLatin1Char('\n')) ||
            field->contains(QLatin1Char('\r')))
            return QCoreApplication::translate("TRouterFile",
                                               "Name, host and description cannot contain #@*&, #@*% or line breaks.");
        // Reading the file back trims the line, and a name typed with a
        // blank would no longer match itself.
        if (!field->isEmpty() && (field->front().isSpace() || field->back().isSpace()))
            return QCoreApplication::translate("TRouterFile", blankError);
    }
    return QString();
}

int RouterTextFaultLine(const QString& text)
{
    int line = 1;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // A newline moves the count on, so the returned number is the line holding the bad
        // character; empty text passes with 0.
        if (u == u'\n') ++line;
        // A control character or a byte the code page did not decode: the
        // file is no text of routers (binary data, UTF-16 read byte by byte).
        else if ((u < 0x20 && u != u'\t' && u != u'\r') || u == 0x7F || u == 0xFFFD)
            return line;
    }
    return 0;
}

int CurrentRouter(const QList<TRouterLine>& lines)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].Current) return i;
    return -1;
}

QList<TRouterLine> TRouterFile::Read(QString* error) const
{
    if (error) error->clear();
    QFile file(m_path);
    // A file that does not open gives an empty list and no error, the same result as an empty
    // file.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString text = m_codePage.Decode(file.readAll());
    if (const int line = RouterTextFaultLine(text)) {
        if (error)
            *error = QCoreApplication::translate("TRouterFile",
                                                 "The router list %1 cannot be read: line %2 is not text in the code "
                                                 "page %3. The file is left as it is.")
                         .arg(m_path)
                         .arg(line)
                         .arg(m_codePage.Name());
        return {};
    }
    return ParseRouterText(text);
}

QString TRouterFile::Write(const QList<TRouterLine>& lines) const
{
    // The list came from Read(), which shows an unreadable file as empty:
    // saving would replace routers the user never saw.
    const QFileInfo existing(m_path);
    QString readError;
    // The list read here is dropped and just the error matters, so an existing empty file can
    // still be written.
    if (existing.exists() && existing.isReadable()) Read(&readError);
    if (existing.exists() && (!existing.isReadable() || !readError.isEmpty()))
        return QCoreApplication::translate("TRouterFile", "The router list %1 cannot be read, so it is not replaced.")
            .arg(m_path);
    // Encoded before the save file is opened, so a character the code page lacks leaves the old
    // file untouched.
    const std::optional<QByteArray> bytes = m_codePage.Encode(RouterText(lines));
    if (!bytes)
        return QCoreApplication::translate("TRouterFile", "The router list has characters the code page %1 cannot carry.")
            .arg(m_codePage.Name());
    QSaveFile file(m_path);
    if (file.open(QIODevice::WriteOnly) && !existing.exists()) file.setPermissions(PrivateFilePermissions);
    // The order matters: a failed open or a short write stops before commit(), and the old file
    // stays in place.
    if (!file.isOpen() || file.write(*bytes) != bytes->size() || !file.commit())
        return QCoreApplication::translate("TRouterFile", "The router list could not be saved to %1: %2")
            .arg(m_path, file.errorString());
    return QString();
}

TRouterFile ProgramRouterFile(const QString& programDir, QString* codePageError)
{
    const QDir dir(programDir);
    TIniFile ini(dir.filePath(QStringLiteral("ClientConfig.ini")));
    const QString name = TClientConfig(ini).CodePage();
    const TCodePage codePage(name);
    // Also clears the caller's text when the name is known.
    if (codePageError) *codePageError = codePage.Known() ? QString() : TCodePage::UnknownNameMessage(name);
    return TRouterFile(dir.filePath(QStringLiteral("RouterFile.txt")), codePage);
}
