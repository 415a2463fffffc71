#include "store/IniFile.h"

#include "store/ClientPaths.h"
#include "protocol/OrbelError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <limits>

namespace {

const QByteArray kBom("\xEF\xBB\xBF");
const QByteArray kBomUtf16LE("\xFF\xFE");
const QByteArray kBomUtf16BE("\xFE\xFF");

enum class LineKind { Blank, Comment, Section, Key, Other };

struct Classified {
    LineKind kind = LineKind::Other;
    QString name;   // section or key name, trimmed
    QString value;  // key lines: the value, trimmed
};

// Files written by Windows tools are often in the ANSI code page rather than
// UTF-8; a line that is not valid UTF-8 is read byte for byte instead, so it
// still parses and its names and values stay recognisable.
QString DecodeLine(const QByteArray& bytes)
{
    // Stateless makes each line stand alone: a sequence cut off at the end of the line counts as
    // an error at once instead of waiting for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

// The tests run in order, so ';a=1' is a comment and '[x=1]' a section. A line such as '=5', with
// nothing before the '=', stays Other: lookups skip it, yet a write keeps it.
Classified Classify(const QByteArray& bytes)
{
    Classified c;
    const QString text = DecodeLine(bytes).trimmed();
    if (text.isEmpty()) {
        c.kind = LineKind::Blank;
    } else if (text.startsWith(u';') || text.startsWith(u'#')) {
        c.kind = LineKind::Comment;
    } else if (text.startsWith(u'[')) {
        c.kind = LineKind::Section;
        const qsizetype close = text.indexOf(u']');
        // Text after the ']' is ignored, and a header without one still counts: both '[Main] x'
        // and '[Main' give 'Main'.
        c.name = (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
    } else {
        // The first '=' splits the line, so 'Path=a=b' has the name 'Path' and the value 'a=b'.
        const qsizetype eq = text.indexOf(u'=');
        if (eq > 0) {
            c.name = text.left(eq).trimmed();
            if (!c.name.isEmpty()) {
                c.kind = LineKind::Key;
                c.value = text.mid(eq + 1).trimmed();
            }
        }
    }
    return c;
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsAsciiDigit(QChar ch) { return ch >= u'0' && ch <= u'9'; }

bool IsAsciiHexDigit(QChar ch)
{
    return IsAsciiDigit(ch) || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
}

// Leaves result untouched on failure. '0x1F' gives 31 and '+7' gives 7; '-0x10', '12 km' and an
// empty text fail, and so does '0xFFFFFFFF', whose 4294967295 is beyond the int range.
bool ParseIniInteger(const QString& raw, int& result)
{
    const QString text = raw.trimmed();
    bool ok = false;
    qlonglong value = 0;
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        const QString digits = text.mid(2);
        // The digits are checked here because toLongLong also takes a sign, which would let '0x-5'
        // through.
        for (QChar ch : digits)
            if (!IsAsciiHexDigit(ch))
                return false;
        value = digits.toLongLong(&ok, 16);
    } else {
        qsizetype start = 0;
        if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-'))
            start = 1;
        if (start >= text.size())
            return false;
        for (qsizetype i = start; i < text.size(); ++i)
            if (!IsAsciiDigit(text[i]))
                return false;
        value = text.toLongLong(&ok, 10);
    }
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    result = static_cast<int>(value);
    return true;
}

// Why `text` (the file's lines in UTF-8 or the ANSI code page) is no INI
// text, or empty. `raw` is the file as stored. A control character other
// than the blanks and line ends does not occur in a settings file: binary
// data, or UTF-16 without a byte-order mark, which is read byte by byte.
QString TextFault(const QByteArray& raw, const QByteArray& text)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < text.size() && at < 0; ++i) {
        const auto b = quint8(text[i]);
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1A) || b == 0x7F)
            at = i;
    }
    if (at < 0)
        return QString();
    // Text of one byte per character in UTF-16 has a zero in every other byte.
    qsizetype zeros[2] = {0, 0};
    for (qsizetype i = 0; i < raw.size(); ++i)
        zeros[i % 2] += raw[i] == '\0' ? 1 : 0;
    const qsizetype half = raw.size() / 2;
    if (half > 0 && (zeros[0] == 0) != (zeros[1] == 0) && qMax(zeros[0], zeros[1]) * 2 >= half)
        return QCoreApplication::translate(
            "TIniFile", "it is UTF-16 text without a byte-order mark (save it as UTF-8, or as UTF-16 with its mark)");
    // By line, as an editor shows it, whatever the encoding.
    return QCoreApplication::translate("TIniFile", "it is not a text file (control character %1 in line %2)")
        .arg(QStringLiteral("0x") + QString::number(quint8(text[at]), 16).rightJustified(2, QLatin1Char('0')).toUpper(),
             QString::number(text.left(at).count('\n') + 1));
}

// The line end new lines get: the file's own, LF for a new file. A template
// because the line type is private to TIniFile.
template <typename LineT>
QByteArray DefaultEolOf(const std::vector<LineT>& lines)
{
    // The first line that has an end speaks for the whole file; a single unfinished line has none,
    // so LF is used.
    for (const LineT& line : lines)
        if (!line.eol.isEmpty())
            return line.eol;
    return QByteArrayLiteral("\n");
}
}  // namespace

TIniFile::TIniFile(QString fileName) : m_fileName(std::move(fileName))
{
    QByteArray bytes;
    QString error;
    // An unreadable file reads as empty (defaults), and writes keep to memory
    // instead of replacing what we could not read.
    if (!ReadRaw(m_fileName, bytes, error)) {
        m_readError = QCoreApplication::translate("TIniFile", "%1 cannot be read: %2").arg(m_fileName, error);
        return;
    }
    Content content = Parse(bytes);
    if (!content.fault.isEmpty())
        m_readError = QCoreApplication::translate("TIniFile", "%1 cannot be read: %2").arg(m_fileName, content.fault);
    else
        m_content = std::move(content);
}

bool TIniFile::ReadRaw(const QString& fileName, QByteArray& bytes, QString& error)
{
    bytes.clear();
    QFileInfo info(fileName);
    // A link whose target is gone does not exist for QFileInfo but is still a link. It goes on to
    // the open, which fails, so a write does not take it for a new file.
    if (!info.exists() && !info.isSymLink())
        return true;  // missing: empty
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    bytes = file.readAll();
    // readAll returns what it got even when the read broke off, so only the error state tells a
    // short read from a whole file.
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    return true;
}

TIniFile::Content TIniFile::Parse(const QByteArray& input)
{
    Content content;
    QByteArray bytes = input;
    if (bytes.startsWith(kBom)) {
        content.encoding = Encoding::Utf8Bom;
        bytes.remove(0, kBom.size());
    } else if (bytes.startsWith(kBomUtf16LE) || bytes.startsWith(kBomUtf16BE)) {
        // Lines are kept as UTF-8 whatever the file holds, so one parser and
        // one writer serve every encoding; Serialize turns them back.
        const bool le = bytes.startsWith(kBomUtf16LE);
        content.encoding = le ? Encoding::Utf16LE : Encoding::Utf16BE;
        QStringDecoder utf16(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString text = utf16(QByteArrayView(bytes).sliced(2));
        bytes = text.toUtf8();
    }
    content.fault = TextFault(input, bytes);
    if (!content.fault.isEmpty())
        return content;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', pos);
        Line line;
        if (nl < 0) {
            line.text = bytes.mid(pos);
            pos = bytes.size();
        } else {
            line.text = bytes.mid(pos, nl - pos);
            line.eol = QByteArrayLiteral("\n");
            pos = nl + 1;
            if (line.text.endsWith('\r')) {
                line.text.chop(1);
                line.eol = QByteArrayLiteral("\r\n");
            }
        }
        content.lines.push_back(std::move(line));
    }
    return content;
}

QByteArray TIniFile::Serialize(const Content& content) const
{
    QByteArray out;
    for (const Line& line : content.lines) {
        out += line.text;
        out += line.eol;
    }
    switch (content.encoding) {
    case Encoding::Plain:
        return out;
    case Encoding::Utf8Bom:
        return kBom + out;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        const bool le = content.encoding == Encoding::Utf16LE;
        QStringEncoder utf16(le ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE,
                             QStringEncoder::Flag::Stateless);
        // The lines hold UTF-8 in this case, so the joined text is decoded and then encoded as a
        // whole. The encoder writes no mark itself, so it is put in front below.
        const QByteArray encoded = utf16(QString::fromUtf8(out));
        return (le ? kBomUtf16LE : kBomUtf16BE) + encoded;
    }
    }
    return out;
}

int TIniFile::FindKey(const Content& content, const QString& section, const QString& key)
{
    bool inSection = false;
    for (size_t i = 0; i < content.lines.size(); ++i) {
        const Classified c = Classify(content.lines[i].text);
        if (c.kind == LineKind::Section) {
            if (inSection)
                return -1;  // only the first section of that name counts
            inSection = SameName(c.name, section);
        } else if (inSection && c.kind == LineKind::Key && SameName(c.name, key)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const int index = FindKey(m_content, section, key);
    if (index < 0)
        return defaultValue;
    return Classify(m_content.lines[static_cast<size_t>(index)].text).value;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const int index = FindKey(m_content, section, key);
    if (index < 0)
        return defaultValue;
    int value = 0;
    if (!ParseIniInteger(Classify(m_content.lines[static_cast<size_t>(index)].text).value, value))
        return defaultValue;
    return value;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    // The default goes through as 1 or 0, so a missing key or a text such as 'true' gives it back
    // unchanged.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // A file that did not read when opened is left alone for the run (the
    // start-up said so once): the value holds in memory only.
    const bool memoryOnly = !m_readError.isEmpty();
    // Start from what is on disk now, so nothing another tool wrote is lost.
    QByteArray bytes;
    Content content;
    if (memoryOnly) {
        content = m_content;
    } else {
        QString error;
        if (!ReadRaw(m_fileName, bytes, error))
            throw TAppError(QCoreApplication::translate("TIniFile", "Unable to write to %1: %2").arg(m_fileName, error));
        content = Parse(bytes);
        // What could not be read is never written over.
        if (!content.fault.isEmpty())
            throw TAppError(
                QCoreApplication::translate("TIniFile", "Unable to write to %1: %2; the file is left as it is.").arg(m_fileName, content.fault));
    }

    QString clean = value;
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    const QByteArray valueBytes = clean.toUtf8();
    const QByteArray eol = DefaultEolOf(content.lines);

    const int index = FindKey(content, section, key);
    if (index >= 0) {
        // Keep the line's own spelling of the key and its spacing around '='.
        Line& line = content.lines[static_cast<size_t>(index)];
        const qsizetype eq = line.text.indexOf('=');
        qsizetype valueStart = eq + 1;
        while (valueStart < line.text.size() && (line.text[valueStart] == ' ' || line.text[valueStart] == '\t'))
            ++valueStart;
        line.text = line.text.left(valueStart) + valueBytes;
    } else {
        Line newLine{key.toUtf8() + '=' + valueBytes, eol};
        // Find the first section of that name and its last key line.
        int header = -1;
        int lastKey = -1;
        for (size_t i = 0; i < content.lines.size(); ++i) {
            const Classified c = Classify(content.lines[i].text);
            if (c.kind == LineKind::Section) {
                if (header >= 0)
                    break;
                if (SameName(c.name, section))
                    header = static_cast<int>(i);
            } else if (header >= 0 && c.kind == LineKind::Key) {
                lastKey = static_cast<int>(i);
            }
        }
        if (header >= 0) {
            const size_t after = static_cast<size_t>(lastKey >= 0 ? lastKey : header);
            if (content.lines[after].eol.isEmpty())
                content.lines[after].eol = eol;
            content.lines.insert(content.lines.begin() + static_cast<std::ptrdiff_t>(after + 1), newLine);
        } else {
            if (!content.lines.empty()) {
                if (content.lines.back().eol.isEmpty())
                    content.lines.back().eol = eol;
                if (Classify(content.lines.back().text).kind != LineKind::Blank)
                    content.lines.push_back(Line{QByteArray(), eol});
            }
            content.lines.push_back(Line{'[' + section.toUtf8() + ']', eol});
            content.lines.push_back(newLine);
        }
    }

    if (memoryOnly) {
        m_content = std::move(content);
        return;
    }
    const bool created = bytes.isEmpty() && !QFileInfo::exists(m_fileName);
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw TAppError(QCoreApplication::translate("TIniFile", "Unable to write to %1: %2").arg(m_fileName, file.errorString()));
    // It holds user and server names: not for the other users of the
    // machine, whatever the umask. An existing file keeps its permissions.
    if (created)
        file.setPermissions(PrivateFilePermissions);
    const QByteArray out = Serialize(content);
    if (file.write(out) != out.size() || !file.commit()) {
        const QString why = file.errorString();
        file.cancelWriting();
        throw TAppError(QCoreApplication::translate("TIniFile", "Unable to write to %1: %2").arg(m_fileName, why));
    }
    m_content = std::move(content);
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
