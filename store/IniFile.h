#pragma once
// The initialisation-file object: a faithful reader and writer of INI files
// that other tools wrote or will read (plain "key=value" lines under
// "[Section]" headers). QSettings is not used: it turns values with commas
// into lists and escapes characters on write.
//
// Encodings: UTF-8 with or without a byte-order mark (a line that is not
// UTF-8 is read as ANSI), and UTF-16 little or big endian by its byte-order
// mark, as Windows editors and tools save it. A write stores the file in the
// encoding it had, mark included.
//
// Reading: the file is read once, when the object is made, and reads are
// answered from memory (the file is ours for the run). Section and key names
// compare case-insensitively, as the Windows profile API does; blanks around
// names and values are dropped; everything else in a value is data (commas,
// quotes, '=', ';'). Lines starting with ';' or '#' are comments. Lines
// before the first section belong to no section. Only the first section of a
// name is used, and its first key of a name.
//
// Writing: every write goes to disk at once, atomically (a crash leaves the
// old file or the new one, never half of one). A write re-reads the file
// first, so a change another tool made meanwhile is kept, then replaces the
// value of the first matching key in place or adds the key at the end of its
// section (the section is added at the end of the file when missing). Every
// other byte of the file stays as it was: comments, blank lines, order, line
// ends, the encoding. A missing file is created by the
// first write, never by reading, for its user alone. A failed write throws
// TAppError and leaves both the file and the object as they were.
//
// A file that cannot be read, or is no INI text (binary data, UTF-16
// without a byte-order mark), when the object is made reads as empty (the
// defaults) and ReadError() says why, naming it. It is never written over:
// writes then change the values in memory only, for the run. A file that
// turns unreadable later makes a write throw.
#include <QByteArray>
#include <QString>
#include <vector>

class TIniFile {
public:
    explicit TIniFile(QString fileName);

    const QString& FileName() const { return m_fileName; }
    // Empty when the file was read or is missing; else "<file> cannot be
    // read: <why>".
    const QString& ReadError() const { return m_readError; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal with an optional sign, or hexadecimal with a "0x" prefix, as
    // files written by Windows tools may hold.
    // Anything else, or a value outside the int range, gives the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // True for any non-zero integer; a value that is not an integer gives the
    // default.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    // Line breaks cannot be stored in this format: each CR or LF in a value
    // is written as a blank. Throws TAppError when the file cannot be written.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);  // "1" / "0"

private:
    struct Line {
        QByteArray text;  // without its line end
        QByteArray eol;   // "\r\n", "\n" or empty (last line without one)
    };
    // How the file is stored; a write keeps it. Plain is UTF-8 or the ANSI
    // code page line by line, as DecodeLine reads it.
    enum class Encoding { Plain, Utf8Bom, Utf16LE, Utf16BE };
    struct Content {
        Encoding encoding = Encoding::Plain;
        std::vector<Line> lines;  // text in UTF-8 for the UTF-16 encodings
        QString fault;            // why the bytes are no INI text; no lines then
    };

    static Content Parse(const QByteArray& bytes);
    QByteArray Serialize(const Content& content) const;
    // Index of the value line of section/key, or -1.
    static int FindKey(const Content& content, const QString& section, const QString& key);
    static bool ReadRaw(const QString& fileName, QByteArray& bytes, QString& error);

    QString m_fileName;
    QString m_readError;
    Content m_content;
};
