// The dictionary loader on a local database built from the input: each line
// is one row ("a".."k" picks the table, cells separated by tabs, "\N" is
// NULL), a line "-t" leaves table t out and "-tN" its column N. The file is
// opened as the client opens LocalData.mdb, the settings and the dictionary
// are loaded, and whatever got loaded is then asked what the windows ask:
// names, conversions of values both ways, replies, range rules. Nothing may
// crash; a refused load must name the file and the table.
#include "store/NetD.h"
#include "protocol/OrbelError.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include "protocol/ValueFormat.h"
#include "protocol/HexText.h"
#include "store/LocalCatalogue.h"
#include <sqlite3.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int tableOf(char c)
{
    const int t = c - 'a';
    return t >= 0 && t < int(LocalCatalogue.size()) ? t : -1;
}

void exec(sqlite3* db, const std::string& sql)
{
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
}

std::vector<std::string> split(const std::string& line, char sep)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = line.find(sep, from);
        parts.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

// Writes the database the input describes; a fresh file every run.
void build(const QString& path, const std::string& input)
{
    QFile::remove(path);
    const std::vector<std::string> lines = split(input, '\n');
    std::array<bool, LocalCatalogue.size()> present;
    present.fill(true);
    std::array<std::vector<bool>, LocalCatalogue.size()> columns;
    for (size_t t = 0; t < LocalCatalogue.size(); ++t) columns[t].assign(LocalCatalogue[t].Columns.size(), true);
    for (const std::string& l : lines) {
        if (l.size() < 2 || l[0] != '-') continue;
        const int t = tableOf(l[1]);
        if (t < 0) continue;
        if (l.size() == 2) {
            present[size_t(t)] = false;
        } else {
            const size_t c = size_t(l[2] - '0');
            if (c < columns[size_t(t)].size()) columns[size_t(t)][c] = false;
        }
    }

    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) std::abort();
    exec(db, "pragma journal_mode=off; pragma synchronous=off; begin");
    std::array<sqlite3_stmt*, LocalCatalogue.size()> insert{};
    std::array<std::vector<size_t>, LocalCatalogue.size()> kept;  // catalogue index of each created column
    for (size_t t = 0; t < LocalCatalogue.size(); ++t) {
        if (!present[t]) continue;
        std::string create = std::string("create table ") + LocalCatalogue[t].Name + " (";
        std::string marks;
        for (size_t c = 0; c < LocalCatalogue[t].Columns.size(); ++c) {
            if (!columns[t][c]) continue;
            if (!kept[t].empty()) {
                create += ", ";
                marks += ", ";
            }
            create += std::string(LocalCatalogue[t].Columns[c]) + " text";
            marks += "?";
            kept[t].push_back(c);
        }
        if (kept[t].empty()) {
            create += "Unused text";  // a table needs a column
            marks = "null";
        }
        exec(db, create + ")");
        const std::string sql = std::string("insert into ") + LocalCatalogue[t].Name + " values (" + marks + ")";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &insert[t], nullptr) != SQLITE_OK) std::abort();
    }
    for (const std::string& l : lines) {
        if (l.empty() || l[0] == '-') continue;
        const int t = tableOf(l[0]);
        if (t < 0 || !present[size_t(t)]) continue;
        const std::vector<std::string> cells = split(l.substr(1), '\t');
        sqlite3_stmt* s = insert[size_t(t)];
        for (size_t k = 0; k < kept[size_t(t)].size(); ++k) {
            const size_t c = kept[size_t(t)][k];
            if (c >= cells.size() || cells[c] == "\\N")
                sqlite3_bind_null(s, int(k + 1));
            else
                sqlite3_bind_text(s, int(k + 1), cells[c].data(), int(cells[c].size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(s) != SQLITE_DONE) std::abort();
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    for (sqlite3_stmt* s : insert) sqlite3_finalize(s);
    exec(db, "commit");
    sqlite3_close(db);
}

template <typename F>
void tolerant(F&& f)
{
    try {
        f();
    } catch (const TAppError&) {
        // Conversions raise for what does not convert; that is their answer.
    }
}

// Asks the loaded dictionary what the windows ask, with values from the input.
void useDictionary(const std::string& input)
{
    const TDictionaries& d = Public().Dict;
    const QString text = QString::fromUtf8(input.data(), qsizetype(qMin<size_t>(input.size(), 24)));
    const QString hex = HexText::FromBytes(QByteArray(input.data(), qsizetype(qMin<size_t>(input.size(), 8))));
    QString unit;  // a data unit of one object per parameter
    int asked = 0;
    for (auto it = d.lstParamProperty.cbegin(); it != d.lstParamProperty.cend() && asked < 64; ++it, ++asked) {
        const QString& code = it.key();
        const TParameterRecord& rec = it.value();
        (void)rec.NameForType(QStringLiteral("01"));
        quint8 alert = 0;
        tolerant([&] { (void)FromAscToNormal(d, rec, code, hex, alert); });
        tolerant([&] { (void)FromNormalToASC(d, rec, code, text); });
        tolerant([&] { (void)FromNormalToASC(d, rec, code, QStringLiteral("12.5")); });
        (void)DataTypeLabel(d, rec.DataType, code);
        if (code.size() == 4 && HexText::IsHex(code)) {
            const QString value = hex.left(8);
            unit += HexText::Byte(quint8(3 + value.size() / 2)) + code.mid(2, 2) + code.left(2) + value;
        }
    }
    TResolveStop stop;
    (void)ResolveCommPack(d, unit, QStringLiteral("01"), &stop);
    for (const QString& factor : d.lstProportionalNameParam) tolerant([&] { (void)GetDecimalPlaces(factor); });
    for (const auto& rule : d.lstParameterHint1) {
        const QString code = rule->ParameterCodeStr.left(4);
        QString hint;
        tolerant([&] { (void)AnalysisParameterHint(d.lstParameterHint1, code, rule->EquipmentType, text, hint); });
        tolerant([&] {
            (void)AnalysisParameterHint(d.lstParameterHint1, code, rule->EquipmentType, QStringLiteral("5"), hint);
        });
    }
    for (auto it = d.lstCodeNameParam.cbegin(); it != d.lstCodeNameParam.cend(); ++it) {
        tolerant([&] { (void)d.ParamNameToCode(it.key(), text); });
        tolerant([&] { (void)d.CodeToParamName(it.key(), 1); });
    }
    tolerant([&] { (void)d.NameToEquipmentType(text); });
    tolerant([&] { (void)d.EquipmentTypeToName(1); });
    (void)d.GetMapCommFlag(QStringLiteral("02"));
    (void)d.GetResponseFlag(QStringLiteral("00"));
    (void)d.GetUnit(QStringLiteral("61"));
    (void)d.GetCommError(QStringLiteral("1"));
    (void)CheckIPAddress(text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Qt's SQL plugins are found through the application object.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // On a memory file system where there is one: a file per run.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/fuzz_dictionary-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/fuzz_dictionary-XXXXXX"));
    if (!dir.isValid()) std::abort();
    const QString path = dir.filePath(QStringLiteral("LocalData.mdb"));
    const std::string input(reinterpret_cast<const char*>(data), size);
    build(path, input);

    ResetPublicState();
    const QString file = QFileInfo(path).absoluteFilePath();
    QStringList errors;
    TdmNet db(path, [&](const QString& e) { errors << e; });
    for (const QString& e : errors)
        if (!e.startsWith(file + QStringLiteral(": table NormalParam"))) std::abort();
    if (!db.IsOpen()) std::abort();
    try {
        Public().Dict.Load(db.qryLocal());
    } catch (const TAppError& e) {
        if (!e.Message().startsWith(file + QStringLiteral(": table "))) std::abort();
    }
    // The shared query is left closed for the next reader.
    if (!db.qryLocal().Eof()) std::abort();
    useDictionary(input);
    ResetPublicState();
    return 0;
}
