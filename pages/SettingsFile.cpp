/*
 * Turns a booster's settings into tab-separated UTF-8 text and back, compares two sets of them,
 * and checks one against the page of its equipment type. Reading goes strictly forward from the
 * magic line through the header and the rows to the end line; an error at any point is thrown with
 * its line number and turned into a message in ParseSettingsFile. Comparing and checking convert
 * between shown text and value bytes through the dictionary in Public(), while reading and writing
 * the file do without it.
 */
#include "pages/SettingsFile.h"
#include "pages/ControlName.h"
#include "protocol/HexText.h"
#include "protocol/OrbelError.h"
#include "pages/PageDef.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include "protocol/ValueFormat.h"
#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#ifndef ORBEL_VERSION
// Must be a string literal, because SettingsClientVersion passes it to QStringLiteral.
#define ORBEL_VERSION "0"
#endif

namespace {
// The messages of reading and checking a settings file, for the user.
struct TSettingsText {
    Q_DECLARE_TR_FUNCTIONS(SettingsFile)
};


const QString kMagic = QStringLiteral("# Orbel booster settings");
const QString kRowsStart = QStringLiteral("[settings]");
const QString kEnd = QStringLiteral("[end]");
const QString kSet = QStringLiteral("set");
const QString kRead = QStringLiteral("read");
// The quoted UTC is plain text to Qt and sets no time zone, so writing converts to UTC first and
// reading marks the result as UTC afterwards.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'");
constexpr int kFormat = 1;
// Far above any page (a few hundred codes): a larger file is not ours.
constexpr qsizetype kMaxBytes = 1 << 20;

// The header keys, in the order written.
const QString kFormatKey = QStringLiteral("Format");
const QString kTypeKey = QStringLiteral("EquipmentType");
const QString kModelKey = QStringLiteral("Model");
const QString kNameKey = QStringLiteral("BoosterName");
const QString kIdKey = QStringLiteral("IdCode");
const QString kVersionKey = QStringLiteral("ClientVersion");
const QString kSavedKey = QStringLiteral("Saved");

class TLineError : public TAppError {
public:
    // The reason goes in last, so a percent sign in it is not taken for a placeholder.
    TLineError(int line, const QString& why) : TAppError(TSettingsText::tr("line %1: %2").arg(line).arg(why)) {}
};

// The inverse of EscapeSettingsField: \x09 becomes a tab and a doubled backslash a single one. Raw
// control characters are refused because the writer never leaves one in a field.
QString Unescape(const QString& field, int line)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) throw TLineError(line, TSettingsText::tr("a control character inside a field"));
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (i + 1 < field.size() && field[i + 1] == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
            ++i;
            continue;
        }
        quint64 v = 0;
        // Four characters are needed from the backslash on, so for a field of just \x09 the test
        // is 0 + 3 < 4. The step of 3 and the loop's own step then pass over all of them.
        if (i + 3 < field.size() && field[i + 1] == QLatin1Char('x') && HexText::TryValue(QStringView(field).mid(i + 2, 2), v)) {
            out += QChar(char16_t(v));
            i += 3;
            continue;
        }
        throw TLineError(line, TSettingsText::tr("a backslash that is neither \\\\ nor \\xNN"));
    }
    return out;
}

// The name of a UTF-16 encoding the bytes are in, empty for any other.
// Text of ours never holds a NUL byte: NULs on one side of the byte pairs
// are the high bytes of UTF-16 characters.
QString Utf16Encoding(const QByteArray& b)
{
    if (b.startsWith("\xFF\xFE")) return TSettingsText::tr("UTF-16LE text with a byte-order mark");
    if (b.startsWith("\xFE\xFF")) return TSettingsText::tr("UTF-16BE text with a byte-order mark");
    // Looks at 4096 bytes at most and drops an odd last one, so that even and odd positions always
    // form whole pairs.
    const qsizetype n = qMin<qsizetype>(b.size(), 4096) & ~qsizetype(1);
    qsizetype even = 0, odd = 0;
    for (qsizetype i = 0; i < n; ++i)
        if (b[i] == '\0') ++(i % 2 ? odd : even);
    const qsizetype pairs = n / 2;
    // A quarter of the pairs must have a NUL on one side, and that side more than four times as
    // many as the other. Eight ASCII letters in UTF-16LE give odd = 8, even = 0 and pairs = 8: 32
    // >= 8 and 8 > 0. Text without NULs fails the first test.
    if (pairs > 0 && odd * 4 >= pairs && odd > 4 * even) return TSettingsText::tr("UTF-16LE text without a byte-order mark");
    if (pairs > 0 && even * 4 >= pairs && even > 4 * odd) return TSettingsText::tr("UTF-16BE text without a byte-order mark");
    return QString();
}

// What a row's value bytes read as on the page; a null text when they do
// not read (the code not in the dictionary, a value its type refuses).
QString ReadBytes(const TSettingsRow& row)
{
    const TParameterRecord* rec = Public().Dict.Record(row.Code);
    if (!rec || row.ValueHex.isEmpty()) return QString();
    try {
        quint8 alert = 0;
        const QString text = FromAscToNormal(Public().Dict, *rec, row.Code, row.ValueHex, alert);
        // A value that reads as empty text is made non-null, since a null result means that the
        // bytes do not read.
        return text.isNull() ? QStringLiteral("") : text;
    } catch (const TAppError&) {
        return QString();
    }
}

bool SameHex(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The codes a page shows, and those it can set (primary controls and tab
// copies; the nine-character copies only display).
void PageCodes(const TControlDef& c, QSet<QString>& shown, QSet<QString>& settable, QSet<QString>& edits)
{
    const TControlName name = ParseControlName(c.Name);
    // Only names that carry a four-digit hex code count, and longer copies are left out. The
    // children are visited below whether or not this control counted.
    if (name.Prefix != TNamePrefix::Other && name.Code.size() == 4 && c.Name.size() <= 9 && HexText::IsHex(name.Code)) {
        const QString code = name.Code.toUpper();
        shown.insert(code);
        const bool sets = !name.DisplayCopy && ((c.Kind == TControlKind::Edit && !c.ReadOnly) ||
                                                (c.Kind == TControlKind::Combo && !c.Simple) || c.Kind == TControlKind::Check);
        if (sets) settable.insert(code);
        // Kept apart from settable because only edits have their typed text checked against the
        // range hints.
        if (sets && c.Kind == TControlKind::Edit) edits.insert(code);
    }
    for (const TControlDef& k : c.Children) PageCodes(k, shown, settable, edits);
}

}  // namespace

QString SettingsClientVersion() { return QStringLiteral(ORBEL_VERSION); }

// Keeps tabs and line breaks out of the fields, which the reader relies on when it splits by line
// and by tab. The backslash is doubled so that text which already looks like an escape comes back
// unchanged.
QString EscapeSettingsField(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QLatin1String("\\x") + HexText::Byte(quint8(c.unicode()));
        else
            out += c;
    }
    return out;
}

QByteArray WriteSettingsFile(const TSettingsFile& file)
{
    QStringList lines;
    lines << kMagic
          << QStringLiteral("# One setting per line below [settings]: code, set or read, name, value shown, value bytes (hex),")
          << QStringLiteral("# separated by tabs. \"read\" values are kept for the record; only \"set\" values are applied.");
    auto header = [&](const QString& key, const QString& value) {
        // No blank after the colon of an empty value: editors strip it anyway.
        lines << key + QLatin1Char(':') + (value.isEmpty() ? QString() : QLatin1Char(' ') + EscapeSettingsField(value));
    };
    header(kFormatKey, QString::number(kFormat));
    header(kTypeKey, file.EquipmentType);
    header(kModelKey, file.Model);
    header(kNameKey, file.BoosterName);
    header(kIdKey, file.IdCode);
    header(kVersionKey, file.ClientVersion);
    header(kSavedKey, file.Saved.toUTC().toString(kTimeFormat));
    lines << kRowsStart;
    // Code and value bytes are written unescaped, as the reader takes both as bare hex digits.
    for (const TSettingsRow& r : file.Rows)
        lines << QStringList{r.Code, r.Settable ? kSet : kRead, EscapeSettingsField(r.Name),
                             EscapeSettingsField(r.Text), r.ValueHex}
                     .join(QLatin1Char('\t'));
    // The row count lets the reader notice lines that were lost or added in between.
    lines << kEnd + QLatin1Char(' ') + QString::number(file.Rows.size());
    // The final line break matters: the reader takes a last line without one, unless it is the end
    // line, as a sign of a truncated file.
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

// On failure the file is left empty and error holds the message; on success error is not touched.
bool ParseSettingsFile(const QByteArray& bytes, TSettingsFile& file, QString& error)
{
    file = TSettingsFile();
    try {
        if (bytes.size() > kMaxBytes) throw TLineError(1, TSettingsText::tr("the file is too large to be a settings file"));
        // Read as UTF-8, such a file breaks at its first line end and looks
        // cut short: say what it is instead.
        if (const QString utf16 = Utf16Encoding(bytes); !utf16.isEmpty())
            throw TLineError(1, TSettingsText::tr("the file is %1; settings files are UTF-8 (save it as UTF-8)").arg(utf16));
        QByteArray data = bytes;
        if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);  // a BOM left by an editor
        // Splitting before decoding is sound because the byte of a line break never occurs inside
        // a multi-byte UTF-8 character.
        QList<QByteArray> raw = data.split('\n');
        // A last line ends with "\n": the split leaves an empty piece after it.
        const bool endsWithBreak = !raw.isEmpty() && raw.last().isEmpty();
        if (endsWithBreak) raw.removeLast();
        // Every line the client writes ends with a break: one without it, and
        // not the end line, is where a copy or download stopped.
        if (!endsWithBreak && !raw.isEmpty() && !raw.last().startsWith("[end]"))
            throw TLineError(int(raw.size()), TSettingsText::tr("the file ends in the middle of this line: it was cut short"));
        QHash<QString, QString> header;
        QSet<QString> codes;
        enum { Magic, Header, Rows, Done } part = Magic;
        int count = -1, typeLine = 0;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const int line = int(i) + 1;
            QByteArray b = raw[i];
            if (b.endsWith('\r')) b.chop(1);  // written on Windows
            // A new stateless decoder for each line: a character cut off at the end of a line is
            // an error there and is not carried into the next.
            auto decode = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString text = decode(b);
            if (decode.hasError()) throw TLineError(line, TSettingsText::tr("the text is not UTF-8"));
            // Comes before the comment test, because the magic line itself begins with "#" and
            // would be skipped.
            if (part == Magic) {
                if (text != kMagic) throw TLineError(line, TSettingsText::tr("not an Orbel settings file (it must begin with \"%1\")").arg(kMagic));
                part = Header;
                continue;
            }
            if (text.trimmed().isEmpty() || text.startsWith(QLatin1Char('#'))) {
                // Blank lines may follow the end line, comments may not.
                if (part == Done && !text.trimmed().isEmpty()) throw TLineError(line, TSettingsText::tr("text after the [end] line"));
                continue;
            }
            if (part == Done) throw TLineError(line, TSettingsText::tr("text after the [end] line"));
            if (part == Header) {
                if (text == kRowsStart) {
                    // The header keys may come in any order, so completeness can only be judged
                    // here. Keys outside this list are accepted and then ignored.
                    for (const QString& key : {kFormatKey, kTypeKey, kModelKey, kNameKey, kIdKey, kVersionKey, kSavedKey})
                        if (!header.contains(key)) throw TLineError(line, TSettingsText::tr("the header has no %1 line").arg(key));
                    part = Rows;
                    continue;
                }
                const qsizetype colon = text.indexOf(QLatin1Char(':'));
                // Zero means an empty key, -1 no colon at all. Only the first colon separates, so
                // the ones in the saved time stay in the value.
                if (colon <= 0) throw TLineError(line, TSettingsText::tr("a header line must read \"Key: value\""));
                const QString key = text.left(colon);
                if (header.contains(key)) throw TLineError(line, TSettingsText::tr("%1 given twice").arg(key));
                // An editor may strip the blank after an empty value's colon.
                QString value = text.mid(colon + 1);
                // Removes just the one blank the writer adds; further leading blanks belong to the
                // value.
                if (value.startsWith(QLatin1Char(' '))) value.remove(0, 1);
                header.insert(key, Unescape(value, line));
                // Checked as soon as the line is read, so a file of another format is refused by
                // its number before its later lines are judged.
                if (key == kFormatKey && header[key] != QString::number(kFormat))
                    throw TLineError(line, TSettingsText::tr("format %1 is not known to this client (it reads format %2)")
                                               .arg(header[key])
                                               .arg(kFormat));
                if (key == kTypeKey) {
                    const QString& t = header[key];
                    if (t.size() != 2 || !HexText::IsHex(t)) throw TLineError(line, TSettingsText::tr("the equipment type must be two hex digits"));
                    typeLine = line;
                }
                if (key == kSavedKey) {
                    file.Saved = QDateTime::fromString(header[key], kTimeFormat);
                    if (!file.Saved.isValid()) throw TLineError(line, TSettingsText::tr("the time must read like 2026-01-31 14:05:00 UTC"));
                    // Relabels the parsed clock time as UTC without shifting it; toUTC() would
                    // move it by the local offset.
                    file.Saved.setTimeSpec(Qt::UTC);
                }
                continue;
            }
            // Rows
            if (text.startsWith(kEnd)) {
                bool ok = false;
                count = text.mid(kEnd.size()).trimmed().toInt(&ok);
                // The blank is required, so "[end]12" is refused although its number converts.
                if (!ok || !text.mid(kEnd.size()).startsWith(QLatin1Char(' ')))
                    throw TLineError(line, TSettingsText::tr("the end line must read \"[end] N\", N the number of settings"));
                if (count != file.Rows.size())
                    throw TLineError(line, TSettingsText::tr("the end line counts %1 settings, the file holds %2").arg(count).arg(file.Rows.size()));
                part = Done;
                continue;
            }
            // Empty pieces are kept by the split, so a row with no name and no text still has five
            // fields.
            const QStringList f = text.split(QLatin1Char('\t'));
            if (f.size() != 5) throw TLineError(line, TSettingsText::tr("a setting has 5 fields separated by tabs, this line %1").arg(f.size()));
            TSettingsRow r;
            r.Line = line;
            // Upper case from here on: the duplicate test, FindSettingsRow and the lookups in
            // DiffSettings compare codes exactly.
            r.Code = f[0].toUpper();
            if (r.Code.size() != 4 || !HexText::IsHex(r.Code)) throw TLineError(line, TSettingsText::tr("the code must be four hex digits"));
            if (codes.contains(r.Code)) throw TLineError(line, TSettingsText::tr("code %1 given twice").arg(r.Code));
            codes.insert(r.Code);
            if (f[1] != kSet && f[1] != kRead) throw TLineError(line, TSettingsText::tr("the second field must be \"set\" or \"read\""));
            r.Settable = f[1] == kSet;
            r.Name = Unescape(f[2], line);
            r.Text = Unescape(f[3], line);
            r.ValueHex = f[4].toUpper();
            if (r.ValueHex.size() % 2 || !HexText::IsHex(r.ValueHex))
                throw TLineError(line, TSettingsText::tr("the value bytes must be hex digits in pairs"));
            file.Rows << r;
        }
        const int last = int(raw.size());
        // A first line that is not the magic line has already thrown, so this is reached only when
        // there were no lines at all.
        if (part == Magic) throw TLineError(1, TSettingsText::tr("the file is empty"));
        if (part != Done)
            throw TLineError(last, TSettingsText::tr("the file ends before its [end] line: it was cut short"));
        file.EquipmentType = header[kTypeKey].toUpper();
        file.TypeLine = typeLine;
        file.Model = header[kModelKey];
        file.BoosterName = header[kNameKey];
        file.IdCode = header[kIdKey];
        file.ClientVersion = header[kVersionKey];
    } catch (const TAppError& e) {
        // Also catches errors thrown by the helpers. The rows read so far are dropped, so a caller
        // never gets half a file.
        error = e.Message();
        file = TSettingsFile();
        return false;
    }
    return true;
}

// The code must be in upper case, as the reader stores it. The result points into file.Rows and
// holds only as long as that list is neither changed nor destroyed.
const TSettingsRow* FindSettingsRow(const TSettingsFile& file, const QString& code)
{
    for (const TSettingsRow& r : file.Rows)
        if (r.Code == code) return &r;
    return nullptr;
}

// Converts the shown text, not the stored bytes. An empty result means that the code is unknown or
// the text does not convert; callers use it as "cannot be sent".
QString SettingsSentBytes(const TSettingsRow& row)
{
    const TParameterRecord* rec = Public().Dict.Record(row.Code);
    if (!rec) return QString();
    try {
        return FromNormalToASC(Public().Dict, *rec, row.Code, row.Text);
    } catch (const TAppError&) {
        return QString();
    }
}

// Without bytes or a dictionary record there is nothing to contradict the text, so it counts as
// matching.
bool SettingsTextMatchesBytes(const TSettingsRow& row)
{
    if (row.ValueHex.isEmpty() || !Public().Dict.Record(row.Code)) return true;
    const QString sent = SettingsSentBytes(row);
    if (!sent.isEmpty() && SameHex(sent, row.ValueHex)) return true;
    // Either way round: a float's shown value converts to the nearest bytes,
    // not always to the reported ones; a scaled "18" sends what "18.0" does.
    const QString read = ReadBytes(row);
    // Bytes that do not read count as a mismatch only when the text itself converts.
    if (read.isNull()) return sent.isEmpty();  // nothing to judge the bytes by
    return read.trimmed() == row.Text.trimmed();
}

QStringList SettingsDisagreements(const TSettingsFile& file)
{
    QStringList out;
    // Describes the rows that fail SettingsTextMatchesBytes and skips the rest, so an empty list
    // means that no contradiction was found.
    for (const TSettingsRow& r : file.Rows) {
        if (SettingsTextMatchesBytes(r)) continue;
        const QString read = ReadBytes(r);
        QString line = TSettingsText::tr("line %1: %2: the value shown \"%3\" disagrees with its value bytes %4")
                           .arg(r.Line)
                           .arg(r.Code, EscapeSettingsField(r.Text), r.ValueHex);
        line += read.isNull() ? TSettingsText::tr(", which do not read as a value")
                              : TSettingsText::tr(", which read \"%1\"").arg(EscapeSettingsField(read.trimmed()));
        if (r.Settable) line += TSettingsText::tr("; Apply sends \"%1\"").arg(EscapeSettingsField(r.Text));
        out << line;
    }
    return out;
}

bool SameSettingValue(const TSettingsRow& a, const TSettingsRow& b)
{
    // Apply types the shown value into the page, whose set converts it: the
    // bytes of a hand-edited value are not what goes out.
    const QString sa = SettingsSentBytes(a), sb = SettingsSentBytes(b);
    if (!sa.isEmpty() && !sb.isEmpty()) return SameHex(sa, sb);
    if (!sa.isEmpty() || !sb.isEmpty()) return false;  // one of them could not be sent as the other
    // Neither row can be sent here, so the recorded bytes decide, and the texts only when one side
    // has no bytes.
    if (!a.ValueHex.isEmpty() && !b.ValueHex.isEmpty()) return SameHex(a.ValueHex, b.ValueHex);
    return a.Text == b.Text;
}

// Pairs the rows of two files by code. The result holds pointers into both, so left and right must
// outlive it, and their rows must not be changed while it is in use.
QList<TSettingsDiffRow> DiffSettings(const TSettingsFile& left, const TSettingsFile& right)
{
    QHash<QString, const TSettingsRow*> rightByCode;
    for (const TSettingsRow& r : right.Rows) rightByCode.insert(r.Code, &r);
    QList<TSettingsDiffRow> all;
    QSet<QString> seen;
    for (const TSettingsRow& l : left.Rows) {
        TSettingsDiffRow d{l.Code, l.Name, l.Settable, false, false, &l, rightByCode.value(l.Code)};
        // A code missing on the right counts as different; the test for it comes first and guards
        // the dereference.
        d.Differs = !d.Right || !SameSettingValue(l, *d.Right);
        d.Flagged = !SettingsTextMatchesBytes(l) || (d.Right && !SettingsTextMatchesBytes(*d.Right));
        // Settable on either side is enough, as the two files may mark the same code differently.
        if (d.Right) d.Settable = d.Settable || d.Right->Settable;
        seen.insert(l.Code);
        all << d;
    }
    // Codes found only on the right follow all those of the left file, with no left row to point
    // to.
    for (const TSettingsRow& r : right.Rows)
        if (!seen.contains(r.Code))
            all << TSettingsDiffRow{r.Code, r.Name, r.Settable, true, !SettingsTextMatchesBytes(r), nullptr, &r};
    // Two passes put the differing rows first and keep the order within each group: if only B of
    // A, B, C differs, the result is B, A, C.
    QList<TSettingsDiffRow> out;
    for (const TSettingsDiffRow& d : all)
        if (d.Differs) out << d;
    for (const TSettingsDiffRow& d : all)
        if (!d.Differs) out << d;
    return out;
}

// Gives at most one fault per row, since each check that fails moves on to the next row. An empty
// list means that no check failed.
QStringList CheckSettingsFile(const TSettingsFile& file)
{
    QStringList faults;
    bool ok = false;
    // The type is written in hex: "11" in the file is type 17.
    const int type = file.EquipmentType.toInt(&ok, 16);
    const TPageDef* page = ok ? PageForType(type) : nullptr;
    if (!page) {
        faults << TSettingsText::tr("line %1: equipment type %2 has no page").arg(file.TypeLine).arg(file.EquipmentType);
        // Without a page there are no codes to compare with, so the rows are not looked at.
        return faults;
    }
    QSet<QString> shown, settable, edits;
    PageCodes(page->Root, shown, settable, edits);
    const auto& dict = Public().Dict;
    for (const TSettingsRow& r : file.Rows) {
        const QString at = TSettingsText::tr("line %1: %2: ").arg(r.Line).arg(r.Code);
        if (!shown.contains(r.Code)) {
            faults << at + TSettingsText::tr("not on the page of type %1 (%2)").arg(file.EquipmentType, page->Model);
            continue;
        }
        const TParameterRecord* rec = dict.Record(r.Code);
        if (!rec) {
            faults << at + TSettingsText::tr("not in the dictionary");
            continue;
        }
        // Rows marked "read" are done here: they must be on the page and in the dictionary, but
        // their values are not judged.
        if (!r.Settable) continue;
        if (!settable.contains(r.Code)) {
            faults << at + TSettingsText::tr("marked \"set\", but the page only shows it");
            continue;
        }
        QString hint;
        // The page checks the range rules of what is typed into an edit box.
        if (edits.contains(r.Code) && AnalysisParameterHint(dict.lstParameterHint1, r.Code, quint8(type), r.Text, hint)) {
            faults << at + TSettingsText::tr("\"%1\" is outside its range: %2").arg(EscapeSettingsField(r.Text), hint);
            continue;
        }
        try {
            // Called only to see whether it throws; the converted bytes are dropped.
            FromNormalToASC(dict, *rec, r.Code, r.Text);
        } catch (const TAppError& e) {
            faults << at + TSettingsText::tr("\"%1\" does not convert: %2").arg(EscapeSettingsField(r.Text), e.Message());
        }
    }
    return faults;
}
