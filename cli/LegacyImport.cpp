#include "cli/LegacyImport.h"
#include "channels/CodePage.h"
#include "cli/LegacyRows.h"
#include "store/LocalCatalogue.h"
#include "store/NetD.h"
#include "protocol/OrbelError.h"
#include "protocol/ParamDictionary.h"
#include "cli/Printable.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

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

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= n;
    }
    return true;
}

// The reading process: every catalogue table of the old file through the
// library, written to `out` as a row stream, a table at a time. Returns its
// exit status.
int readerMain(const QByteArray& file, const QByteArray& charset, int out)
{
    // mdbtools converts the old file's texts from this encoding to UTF-8.
    ::setenv("MDB_JET3_CHARSET", charset.constData(), 1);
    ::setenv("MDB_ICONV", "UTF-8", 1);
    const QString path = QFile::decodeName(file);
    auto refuse = [out](const QString& message) { return writeAll(out, LegacyRows::Refused(message)) ? 0 : 1; };
    std::unique_ptr<MdbHandle, TMdbClose> mdb(mdb_open(file.constData(), MDB_NOFLAGS));
    if (!mdb || !mdb_read_catalog(mdb.get(), MDB_TABLE)) return refuse(QStringLiteral("%1 is not an Access file").arg(path));
    for (const TCatalogueTable& t : LocalCatalogue) {
        QByteArray name(t.Name);
        std::unique_ptr<MdbTableDef, TTableFree> table(mdb_read_table_by_name(mdb.get(), name.data(), MDB_TABLE));
        if (!table || !mdb_read_columns(table.get()))
            return refuse(QStringLiteral("%1 has no table %2").arg(path, QLatin1String(t.Name)));
        std::vector<QByteArray> values(t.Columns.size(), QByteArray(MDB_BIND_SIZE, '\0'));
        for (size_t c = 0; c < t.Columns.size(); ++c) {
            QByteArray column(t.Columns[c]);
            if (mdb_bind_column_by_name(table.get(), column.data(), values[c].data(), nullptr) == -1)
                return refuse(QStringLiteral("table %1 of %2 has no column %3")
                                  .arg(QLatin1String(t.Name), path, QLatin1String(t.Columns[c])));
        }
        QByteArray records = LegacyRows::Table(t.Name, table->num_rows);
        mdb_rewind_table(table.get());
        while (mdb_fetch_row(table.get())) {
            std::vector<QByteArray> cells;
            for (const QByteArray& v : values) cells.emplace_back(v.constData());  // up to the library's NUL
            records += LegacyRows::Row(cells);
        }
        if (!writeAll(out, records)) return 1;
    }
    return writeAll(out, LegacyRows::End()) ? 0 : 1;
}

// What the reading process left.
struct TReaderRun {
    QByteArray Stream;
    QByteArray Printed;  // what the library printed: its warnings
    bool EndedNormally = false;
};

// The library reads in a child process, so a damaged file that crashes it
// ends that process only. Its standard output and error are taken as the
// library's warnings; the rows come on a pipe of their own.
TReaderRun readInChild(const QString& path, const QString& codePage)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray charset = TCodePage(codePage).Name().toLatin1();
    int stream[2];
    int printed[2];
    if (::pipe2(stream, O_CLOEXEC) != 0) throw TFail(QStringLiteral("cannot read %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    if (::pipe2(printed, O_CLOEXEC) != 0) {
        const int e = errno;
        ::close(stream[0]);
        ::close(stream[1]);
        throw TFail(QStringLiteral("cannot read %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(e))));
    }
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(printed[1], STDOUT_FILENO);
        ::dup2(printed[1], STDERR_FILENO);
        ::_exit(readerMain(file, charset, stream[1]));
    }
    const int forkError = errno;
    ::close(stream[1]);
    ::close(printed[1]);
    if (pid < 0) {
        ::close(stream[0]);
        ::close(printed[0]);
        throw TFail(QStringLiteral("cannot read %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(forkError))));
    }
    TReaderRun run;
    // Both pipes are drained together: a child blocked on one while the
    // parent waits on the other would hang both.
    pollfd fds[2] = {{stream[0], POLLIN, 0}, {printed[0], POLLIN, 0}};
    QByteArray* into[2] = {&run.Stream, &run.Printed};
    constexpr qsizetype KeptPrinted = 64 * 1024;  // enough to quote; the rest is drained
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buf[65536];
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                if (i == 0 || into[i]->size() < KeptPrinted) into[i]->append(buf, n);
                continue;
            }
            ::close(fds[i].fd);
            fds[i].fd = -1;
            --open;
        }
    }
    for (const pollfd& f : fds)
        if (f.fd >= 0) ::close(f.fd);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.EndedNormally = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Every catalogue table of the old file, read whole; refused unless every
// table came as its definition says.
std::vector<TRows> readLegacy(const QString& path, const QString& codePage)
{
    const TReaderRun run = readInChild(path, codePage);
    const QString damaged = QStringLiteral("cannot read %1: the file is damaged").arg(path);
    if (!run.EndedNormally) throw TFail(damaged);
    LegacyRows::TRead read = LegacyRows::Read(run.Stream);
    // A file the reader refused (no Access file, a table missing) is named
    // so, whatever the library said on its way there.
    if (!read.Refusal.isEmpty()) throw TFail(read.Refusal);
    // Otherwise the library warns and goes on with what it could make of the file.
    for (const QByteArray& line : run.Printed.split('\n')) {
        const QString warning = QString::fromUtf8(line).trimmed();
        if (!warning.isEmpty())
            throw TFail(QStringLiteral("%1 (the Access library says \"%2\")").arg(damaged, Printable(warning)));
    }
    if (!read.Damage.isEmpty()) throw TFail(QStringLiteral("%1 (%2)").arg(damaged, read.Damage));
    return std::move(read.Tables);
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
