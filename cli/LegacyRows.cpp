/*
 * Builds the records of the row stream and reads a whole stream back into tables. Table, Row,
 * Refused and End each return one finished record. Read takes the records in turn with a cursor,
 * and the number of tables declared so far is its place in LocalCatalogue: a row belongs to the
 * table declared last. Row counts and codes are compared after the end record has been met. Damage
 * or a refusal empties the tables, so half-read rows do not reach the caller.
 */
#include "cli/LegacyRows.h"
#include "protocol/HexText.h"
#include "store/LocalCatalogue.h"
#include "cli/Printable.h"

#include <cstring>

namespace LegacyRows {

namespace {

// The columns that hold parameter codes, each four hex digits: the keys the
// dictionary's lookups are made by.
struct TCodeColumn {
    const char* Table;
    const char* Column;
};
// Each pair must name a column that its catalogue table has: badCode's search for the column stops
// at a match and at nothing else.
constexpr TCodeColumn CodeColumns[] = {{"ParamProperty", "ParamCode"}, {"CodeName", "Code"}};

// The stream, taken a line or a counted run of bytes at a time.
class TStreamCursor {
public:
    explicit TStreamCursor(const QByteArray& stream) : m_stream(stream) {}
    qsizetype Pos() const { return m_pos; }
    bool AtEnd() const { return m_pos == m_stream.size(); }
    // The next line without its "\n"; false when no "\n" follows.
    bool Line(QByteArray& line)
    {
        // With "end\n" at position 0 the break is at 3, the line is "end" and the position becomes
        // 4. Without a break the position stays where it was.
        const qsizetype at = m_stream.indexOf('\n', m_pos);
        if (at < 0) return false;
        line = m_stream.mid(m_pos, at - m_pos);
        m_pos = at + 1;
        return true;
    }
    // The next n bytes; false when fewer came.
    bool Bytes(quint64 n, QByteArray& bytes)
    {
        // Compared as unsigned before any cast: a count larger than what is left fails here, so
        // the casts below cannot turn negative or run past the end.
        if (n > quint64(m_stream.size() - m_pos)) return false;
        bytes = m_stream.mid(m_pos, qsizetype(n));
        m_pos += qsizetype(n);
        return true;
    }

private:
    const QByteArray& m_stream;
    qsizetype m_pos = 0;
};

// Decimal digits only, no sign, at most 18 of them (no overflow).
bool readCount(const QByteArray& text, quint64& n)
{
    if (text.isEmpty() || text.size() > 18) return false;
    n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + quint64(c - '0');
    }
    return true;
}

QByteArray number(quint64 n)
{
    return QByteArray::number(n);
}

// The first row whose code is not four hex digits, as a damage text; empty
// when every code is sound.
QString badCode(const std::vector<QList<QStringList>>& tables)
{
    // Relies on Read's earlier checks: there is one entry in tables for each catalogue table, in
    // the same order, and each row has as many cells as its table has columns.
    for (const TCodeColumn& code : CodeColumns) {
        for (size_t t = 0; t < LocalCatalogue.size(); ++t) {
            const TCatalogueTable& table = LocalCatalogue[t];
            if (std::strcmp(table.Name, code.Table) != 0) continue;
            qsizetype column = 0;
            while (std::strcmp(table.Columns[size_t(column)], code.Column) != 0) ++column;
            const QList<QStringList>& rows = tables[t];
            for (qsizetype r = 0; r < rows.size(); ++r) {
                const QString& text = rows[r][column];
                if (text.size() != 4 || !HexText::IsHex(text))
                    return QStringLiteral("table %1, row %2: the code \"%3\" is not four hex digits")
                        .arg(QLatin1String(table.Name))
                        .arg(r + 1)
                        .arg(Printable(text));
            }
        }
    }
    return {};
}

}  // namespace

QByteArray Table(const char* name, quint64 declaredRows)
{
    return QByteArray("table ") + name + ' ' + number(declaredRows) + '\n';
}

QByteArray Row(const std::vector<QByteArray>& cells)
{
    // The cells "ab" and "" give "row 2 0\nab". As the lengths come first, a cell may itself hold
    // spaces or line breaks.
    QByteArray head("row");
    QByteArray body;
    for (const QByteArray& c : cells) {
        head += ' ' + number(quint64(c.size()));
        body += c;
    }
    return head + '\n' + body;
}

QByteArray Refused(const QString& message)
{
    // Counted after the conversion, since the reader counts bytes: "é" is one QChar but two bytes.
    const QByteArray text = message.toUtf8();
    return QByteArray("refused ") + number(quint64(text.size())) + '\n' + text;
}

QByteArray End()
{
    return QByteArrayLiteral("end\n");
}

TRead Read(const QByteArray& stream)
{
    TRead r;
    auto damaged = [&r](const QString& why) {
        r.Tables.clear();
        r.Damage = why;
        return r;
    };
    TStreamCursor cursor(stream);
    std::vector<quint64> declared;
    auto stopped = [&] {
        return damaged(declared.empty() ? QStringLiteral("the reading stopped before the first table")
                                        : QStringLiteral("the reading stopped in table %1")
                                              .arg(QLatin1String(LocalCatalogue[declared.size() - 1].Name)));
    };
    for (;;) {
        // Kept from before the line is taken, so the message names the byte where the record
        // starts and not where its reading failed.
        const qsizetype at = cursor.Pos();
        const auto malformed = [&] { return damaged(QStringLiteral("the reading gave a malformed record at byte %1").arg(at)); };
        QByteArray line;
        if (!cursor.Line(line)) return stopped();
        const QList<QByteArray> words = line.split(' ');
        quint64 n = 0;
        if (words[0] == "table" && words.size() == 3) {
            // The size is tested first: once every table is declared,
            // LocalCatalogue[declared.size()] would lie past the end.
            if (declared.size() == LocalCatalogue.size() || words[1] != LocalCatalogue[declared.size()].Name ||
                !readCount(words[2], n))
                return malformed();
            declared.push_back(n);
            r.Tables.emplace_back();
        } else if (words[0] == "row" && !declared.empty()) {
            if (size_t(words.size() - 1) != LocalCatalogue[declared.size() - 1].Columns.size()) return malformed();
            QStringList row;
            for (qsizetype c = 1; c < words.size(); ++c) {
                QByteArray cell;
                if (!readCount(words[c], n)) return malformed();
                if (!cursor.Bytes(n, cell)) return stopped();
                row << QString::fromUtf8(cell);
            }
            r.Tables.back() << row;
        } else if (words[0] == "refused" && words.size() == 2) {
            QByteArray message;
            // An empty message is malformed, because an empty Refusal would make Sound() true.
            if (!readCount(words[1], n) || n == 0) return malformed();
            if (!cursor.Bytes(n, message)) return stopped();
            if (!cursor.AtEnd()) return malformed();
            r.Tables.clear();
            r.Refusal = QString::fromUtf8(message);
            return r;
        } else if (line == "end") {
            if (!cursor.AtEnd()) return malformed();
            if (declared.size() != LocalCatalogue.size())
                return damaged(QStringLiteral("the reading ended before table %1").arg(QLatin1String(LocalCatalogue[declared.size()].Name)));
            break;
        } else {
            return malformed();
        }
    }
    // The library stops quietly at a row it cannot place, or gives rows the
    // table does not have: the table's own count tells.
    for (size_t t = 0; t < declared.size(); ++t) {
        const quint64 got = quint64(r.Tables[t].size());
        if (got != declared[t])
            return damaged(QStringLiteral("table %1 has %2 rows by its definition, %3 were read")
                               .arg(QLatin1String(LocalCatalogue[t].Name))
                               .arg(declared[t])
                               .arg(got));
    }
    const QString code = badCode(r.Tables);
    if (!code.isEmpty()) return damaged(code);
    return r;
}

}  // namespace LegacyRows
