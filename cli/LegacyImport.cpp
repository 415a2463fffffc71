/*
 * Carries an Access file's rows through memory into an SQLite dictionary. readLegacy fills one row
 * list per table in LocalCatalogue order, and writeTables and the final report find a table's rows
 * by that same index. ImportLegacyDictionary works on a side file, which checkLoads must accept
 * before a rename puts it in the target's place. A failing step throws TFail, which the single
 * catch turns into the result's Error.
 */
#include "LegacyImport.h"
#include "CodePage.h"
#include "LocalCatalogue.h"
#include "NetD.h"
#include "OrbelError.h"
#include "ParamDictionary.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <cstdio>
#include <memory>
#include <vector>

#include <mdbtools.h>

namespace {

using TRows = QList<QStringList>;

class TFail : public TAppError {
public:
    using TAppError::TAppError;
};

// The Jet and ACE files begin with this signature after four bytes.
bool looksLikeAccess(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(20);
    // The size test comes first, so a file shorter than 20 bytes is refused before its bytes are
    // indexed. The names are compared at bytes 4 to 19, with their closing zero byte.
    return head.size() == 20 && head[0] == 0 &&
           (head.mid(4, 16) == QByteArray("Standard Jet DB\0", 16) || head.mid(4, 16) == QByteArray("Standard ACE DB\0", 16));
}

// Deleters for unique_ptr, which skips them for a null pointer. In readLegacy each table is
// declared after the handle it belongs to, so it is freed first, also when an exception leaves the
// function.
struct TMdbClose {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TTableFree {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

// Every catalogue table of the old file, read whole.
std::vector<TRows> readLegacy(const QString& path, const QString& codePage)
{
    // mdbtools converts the old file's texts from this encoding to UTF-8.
    qputenv("MDB_JET3_CHARSET", TCodePage(codePage).Name().toLatin1());
    // Both variables are set before mdb_open, so the handle is opened with them in place. The
    // fromUtf8 below relies on this one.
    qputenv("MDB_ICONV", "UTF-8");
    std::unique_ptr<MdbHandle, TMdbClose> mdb(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    if (!mdb || !mdb_read_catalog(mdb.get(), MDB_TABLE))
        throw TFail(QStringLiteral("%1 is not an Access file").arg(path));
    std::vector<TRows> all;
    for (const TCatalogueTable& t : LocalCatalogue) {
        QByteArray name(t.Name);
        std::unique_ptr<MdbTableDef, TTableFree> table(mdb_read_table_by_name(mdb.get(), name.data(), MDB_TABLE));
        if (!table || !mdb_read_columns(table.get()))
            throw TFail(QStringLiteral("%1 has no table %2").arg(path, QLatin1String(t.Name)));
        // The filled copies share one block until data() detaches them, which gives each column
        // its own buffer. mdbtools keeps these raw pointers, so the vector must not be resized or
        // its arrays reassigned while rows are fetched.
        std::vector<QByteArray> values(t.Columns.size(), QByteArray(MDB_BIND_SIZE, '\0'));
        for (size_t c = 0; c < t.Columns.size(); ++c) {
            QByteArray column(t.Columns[c]);
            // Binding by name keeps the values in the order of t.Columns, whatever the column
            // order in the old file.
            if (mdb_bind_column_by_name(table.get(), column.data(), values[c].data(), nullptr) == -1)
                throw TFail(QStringLiteral("table %1 of %2 has no column %3")
                                .arg(QLatin1String(t.Name), path, QLatin1String(t.Columns[c])));
        }
        TRows rows;
        mdb_rewind_table(table.get());
        while (mdb_fetch_row(table.get())) {
            QStringList row;
            // Reads up to the first zero byte, so the unused rest of the buffer stays out of the
            // text.
            for (const QByteArray& v : values) row << QString::fromUtf8(v.constData());
            rows << row;
        }
        all.push_back(std::move(rows));
    }
    return all;
}

// Writes the rows into the file at `path` (a copy of the target), one
// transaction for all tables.
void writeTables(const QString& path, const std::vector<TRows>& all)
{
    // A fresh name for each call keeps the connection apart from others in the process. The inner
    // block ends the life of db and its queries before removeDatabase, which expects no remaining
    // users of the connection.
    const QString connection = QStringLiteral("import-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READWRITE"));
        // Callers pass the error by value, taken before rollback and close run, so the message
        // still tells of the first failure.
        auto fail = [&](const QString& what, const QSqlError& e) {
            db.rollback();
            db.close();
            return TFail(QStringLiteral("%1: %2").arg(what, e.text()));
        };
        if (!db.open() || !db.transaction()) throw fail(QStringLiteral("cannot write %1").arg(path), db.lastError());
        const auto& tables = LocalCatalogue;
        for (size_t i = 0; i < tables.size(); ++i) {
            const TCatalogueTable& t = tables[i];
            const QString name = QLatin1String(t.Name);
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("DELETE FROM ") + name)) throw fail(QStringLiteral("table %1").arg(name), q.lastError());
            QStringList cols, marks;
            for (const char* c : t.Columns) {
                cols << QLatin1String(c);
                marks << QStringLiteral("?");
            }
            // Prepared once per table and executed for each row; three columns give VALUES
            // (?,?,?).
            if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(name, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))))
                throw fail(QStringLiteral("table %1").arg(name), q.lastError());
            // ParameterHint.KeyNum is read as an integer; every other column as text.
            const int integerColumn = name == QLatin1String("ParameterHint") ? int(cols.indexOf(QLatin1String("KeyNum"))) : -1;
            for (const QStringList& row : all[i]) {
                for (int c = 0; c < row.size(); ++c) {
                    bool isNumber = false;
                    // With integerColumn at -1 no column matches and all values are bound as text.
                    // In KeyNum, "12" is bound as the integer 12, while "" or "x" fails to parse
                    // and stays text.
                    const qlonglong n = c == integerColumn ? row[c].toLongLong(&isNumber) : 0;
                    q.bindValue(c, isNumber ? QVariant(n) : QVariant(row[c]));
                }
                if (!q.exec()) throw fail(QStringLiteral("table %1").arg(name), q.lastError());
            }
        }
        if (!db.commit()) throw fail(QStringLiteral("cannot write %1").arg(path), db.lastError());
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// The converted file loads as the client loads it.
void checkLoads(const QString& path)
{
    // The constructor reports through the callback instead of throwing, so the message is tested
    // before the connection is used.
    QString failure;
    TdmNet dm(path, [&](const QString& e) { failure = e; });
    if (!failure.isEmpty()) throw TFail(failure);
    TDictionaries dict;
    try {
        dict.Load(dm.qryLocal());
    } catch (const TAppError& e) {
        throw TFail(QStringLiteral("the converted dictionary does not load: %1").arg(e.Message()));
    }
}

}  // namespace

TLegacyImport ImportLegacyDictionary(const QString& legacyPath, const QString& targetPath, const QString& codePage)
{
    TLegacyImport result;
    // Beside the target, so the later rename stays within one directory: "a.db" is built as
    // "a.db.import".
    const QString part = targetPath + QStringLiteral(".import");
    try {
        if (!TCodePage(codePage).Known()) throw TFail(TCodePage::UnknownNameMessage(codePage));
        if (!QFileInfo(legacyPath).isFile()) throw TFail(QStringLiteral("no file %1").arg(legacyPath));
        if (!looksLikeAccess(legacyPath)) throw TFail(QStringLiteral("%1 is not an Access file").arg(legacyPath));
        if (!QFileInfo(targetPath).isFile()) throw TFail(QStringLiteral("no dictionary at %1").arg(targetPath));
        const std::vector<TRows> all = readLegacy(legacyPath, codePage);
        // The target's own tables and columns stay; only the catalogue's rows are replaced.
        QFile::remove(part);
        // QFile::copy refuses to overwrite, so a side file left from an earlier run has to be
        // removed first.
        if (!QFile::copy(targetPath, part)) throw TFail(QStringLiteral("cannot write %1").arg(part));
        writeTables(part, all);
        checkLoads(part);
        // The POSIX rename replaces an existing target in one step; QFile::rename would refuse
        // because the target exists.
        if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(targetPath).constData()) != 0)
            throw TFail(QStringLiteral("cannot replace %1").arg(targetPath));
        // Filled only after the rename, so a failed import returns an empty report.
        for (size_t i = 0; i < all.size(); ++i)
            result.Report << QStringLiteral("%1: %2 rows").arg(QLatin1String(LocalCatalogue[i].Name)).arg(all[i].size());
    } catch (const TAppError& e) {
        QFile::remove(part);
        result.Error = e.Message();
    }
    return result;
}
