/*
 * Opens the client's SQLite file and gives callers one shared query over it. TdmNet's constructor
 * makes the connection and the query, then DataModuleCreate opens and probes the file and copies
 * known NormalParam rows into the shared settings; a failure to open is reported, and its text is
 * kept for later Open calls. TSqliteQuery reads a whole result into memory, where readers walk it
 * with Eof, Next and the Field methods. Changes gather per column after Edit or Append and reach
 * the table only in Post, which then reads the stored row back.
 */
#include "store/NetD.h"

#include "protocol/HexText.h"
#include "protocol/OrbelError.h"
#include "protocol/PublicU.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <atomic>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// Numbers the connections, because Qt keeps them by name and adding a second one under the same
// name would replace the first.
std::atomic<quint64> g_connectionSerial{0};

QString ErrorText(const QSqlError& error)
{
    const QString db = error.databaseText().trimmed();
    return db.isEmpty() ? error.text().trimmed() : db;
}

// Identifiers cannot be bound as parameters, so they go into the statement text in double quotes
// with inner quotes doubled: a"b becomes "a""b".
QString QuoteIdentifier(QString name)
{
    name.replace(u'"', QStringLiteral("\"\""));
    return u'"' + name + u'"';
}

// The integer conversion of a column's text: an optional sign and decimal
// digits, blanks around allowed.
qint64 TextToInteger(const QString& text)
{
    const QString t = text.trimmed();
    // Empty text and a lone sign fail here, as no digit follows start. A number beyond 64 bits
    // passes the digit loop, but toLongLong then clears ok, so it ends in the same TConvertError.
    qsizetype start = (!t.isEmpty() && (t[0] == u'+' || t[0] == u'-')) ? 1 : 0;
    bool ok = start < t.size();
    for (qsizetype i = start; ok && i < t.size(); ++i)
        ok = t[i] >= u'0' && t[i] <= u'9';
    qint64 value = 0;
    if (ok)
        value = t.toLongLong(&ok, 10);
    if (!ok)
        throw TConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

// NULL reads as empty text, so FieldAsInteger on a NULL column throws TConvertError instead of
// giving 0.
QString ValueText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

// The logo key: one byte as two hex digits (blanks around them allowed).
quint8 LogoKeyValue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() != 2 || !HexText::IsHex(t))
        throw TConvertError(QStringLiteral("'%1' is not one byte of two hex digits").arg(text));
    // Both characters have passed the hex check, so the conversion's success flag is not asked
    // for; "1F" gives 31.
    return static_cast<quint8>(t.toUInt(nullptr, 16));
}

}  // namespace

// The shared query. A select is read completely when it is opened (the
// tables are small and every reader walks to the end), so changing a row
// never disturbs a statement still reading the same table. For the plain
// "select * from T [where ...| order by ...]" form the row ids are selected
// too, which makes the result editable: Post() writes the row back with a
// bound UPDATE or INSERT. Moving, reopening or closing drops unposted
// changes.
class TSqliteQuery final : public TLocalQuery {
public:
    explicit TSqliteQuery(TdmNet& owner, const QSqlDatabase& db, const QString& openError)
        : m_owner(owner), m_db(db), m_openError(openError)
    {
    }

    void Open(const QString& sql) override;
    bool Eof() const override { return !m_active || m_pos >= m_rows.size(); }
    void Next() override;
    QString FieldAsString(const QString& column) const override;
    qint64 FieldAsInteger(const QString& column) const override;
    void Edit() override;
    void Append() override;
    void SetFieldText(const QString& column, const QString& value) override;
    void Post() override;
    void Close() override;
    QString DatabaseName() const override;

private:
    // In Insert there is no row for the new values yet: m_pos still points at the old position
    // until PostInsert has stored them.
    enum class State { Browse, Edit, Insert };
    // One row held in memory. The values run parallel to m_columns; rowid stays 0 when the result
    // is read-only.
    struct Row {
        qint64 rowid = 0;
        std::vector<QVariant> values;
    };

    qsizetype ColumnIndex(const QString& column) const;
    void CheckEditable() const;
    // Chooses the name under which the table's row id can be selected: one
    // of SQLite's three aliases that no declared column hides.
    std::optional<QString> RowidName(const QString& table) const;
    Row FetchRow(qint64 rowid) const;
    void PostEdit();
    void PostInsert();

    // These refer to the owner and its Impl instead of copying: the connection is opened and
    // openError filled after the query is made, and Open() must see both. The Impl has to outlive
    // the query.
    TdmNet& m_owner;
    const QSqlDatabase& m_db;
    const QString& m_openError;

    bool m_active = false;
    QStringList m_columns;
    std::vector<Row> m_rows;
    size_t m_pos = 0;
    QString m_table;     // empty: the result cannot be changed
    QString m_rowidName;
    State m_state = State::Browse;
    std::vector<std::optional<QString>> m_pending;  // per column, while editing
};

struct TdmNet::Impl {
    QString path;
    TErrorHandler onError;
    QString connectionName;
    QSqlDatabase db;
    QString openError;
    std::unique_ptr<TSqliteQuery> query;

    void OpenDatabase();
};

void TSqliteQuery::Open(const QString& sql)
{
    // Closing first means that a statement that fails leaves the query closed, not showing the
    // previous result.
    Close();
    if (!m_owner.IsOpen())
        throw TDataError(m_openError.isEmpty() ? QCoreApplication::translate("TdmNet", "The local database is not open") : m_openError);

    // Group 1 is the table, group 2 the optional where or order by part with its leading blank.
    // "select * from T where A = 1" therefore runs as select rowid, * from "T" where A = 1, while
    // "select * from A, B" does not match and stays read-only.
    static const QRegularExpression plainSelect(
        QStringLiteral(R"(^\s*select\s+\*\s+from\s+([A-Za-z_][A-Za-z0-9_]*)((?:\s+(?:where|order\s+by)\b.*)?)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);

    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    QString table;
    QString rowidName;
    bool withRowid = false;
    const QRegularExpressionMatch m = plainSelect.match(sql);
    if (m.hasMatch()) {
        table = m.captured(1);
        if (const std::optional<QString> name = RowidName(table)) {
            rowidName = *name;
            // A failure here is not reported. It leaves withRowid false, so the statement is run
            // again as written and any error text concerns the caller's own SQL.
            withRowid = q.exec(QStringLiteral("select %1, * from %2%3")
                                   .arg(rowidName, QuoteIdentifier(table), m.captured(2)));
        }
    }
    // Anything else (and a table without row ids, such as a view) is run as
    // written and can only be read.
    if (!withRowid && !q.exec(sql))
        throw TDataError(ErrorText(q.lastError()));

    const QSqlRecord record = q.record();
    // The added row id sits in result column 0 and is kept out of m_columns, so callers never see
    // it as a field and one index serves both m_columns and Row::values.
    const int first = withRowid ? 1 : 0;
    for (int i = first; i < record.count(); ++i)
        m_columns << record.fieldName(i);
    while (q.next()) {
        Row row;
        if (withRowid)
            row.rowid = q.value(0).toLongLong();
        row.values.reserve(static_cast<size_t>(m_columns.size()));
        for (int i = first; i < record.count(); ++i)
            row.values.push_back(q.value(i));
        m_rows.push_back(std::move(row));
    }
    // next() returns false at the end and on an error alike, so the error is asked for here.
    // Throwing before m_active is set keeps a partly read result from being used.
    if (q.lastError().isValid())
        throw TDataError(ErrorText(q.lastError()));

    m_active = true;
    m_pos = 0;
    if (withRowid) {
        m_table = table;
        m_rowidName = rowidName;
    }
}

std::optional<QString> TSqliteQuery::RowidName(const QString& table) const
{
    QSqlQuery info(m_db);
    QStringList declared;
    if (info.exec(QStringLiteral("pragma table_info(%1)").arg(QuoteIdentifier(table))))
        while (info.next())
            declared << info.value(1).toString();
    // A declared column of the same name would be selected instead of the row id. A table with its
    // own RowId column gets _rowid_; one that declares all three names gets none, and its result
    // is read-only.
    for (const char* alias : {"rowid", "_rowid_", "oid"}) {
        const QString name = QString::fromLatin1(alias);
        if (!declared.contains(name, Qt::CaseInsensitive))
            return name;
    }
    return std::nullopt;
}

void TSqliteQuery::Next()
{
    m_state = State::Browse;
    m_pending.clear();
    if (!Eof())
        ++m_pos;
}

qsizetype TSqliteQuery::ColumnIndex(const QString& column) const
{
    // When a result holds two columns of the same name, the first one is found.
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    throw TDataError(QStringLiteral("Field '%1' not found").arg(column));
}

QString TSqliteQuery::FieldAsString(const QString& column) const
{
    if (!m_active)
        throw TDataError(QStringLiteral("The query is closed"));
    // The order of the tests matters. A pending value comes first, so a caller reads back what it
    // has set; an unset column of a new row is empty. Only then is m_pos used, since during an
    // insert it may lie on an unrelated row or past the end.
    const size_t index = static_cast<size_t>(ColumnIndex(column));
    if (m_state != State::Browse && m_pending[index])
        return *m_pending[index];
    if (m_state == State::Insert)
        return QString();
    if (Eof())
        throw TDataError(QStringLiteral("There is no current row"));
    return ValueText(m_rows[m_pos].values[index]);
}

qint64 TSqliteQuery::FieldAsInteger(const QString& column) const
{
    return TextToInteger(FieldAsString(column));
}

void TSqliteQuery::CheckEditable() const
{
    if (!m_active)
        throw TDataError(QStringLiteral("The query is closed"));
    if (m_table.isEmpty())
        throw TDataError(QStringLiteral("The result of this statement cannot be changed"));
}

void TSqliteQuery::Edit()
{
    CheckEditable();
    // A second Edit, or one during an insert, keeps the values already set and the state as it is.
    if (m_state != State::Browse)
        return;
    if (Eof())
        throw TDataError(QStringLiteral("There is no current row"));
    m_state = State::Edit;
    m_pending.assign(static_cast<size_t>(m_columns.size()), std::nullopt);
}

void TSqliteQuery::Append()
{
    CheckEditable();
    // No current row is needed, so this works on an empty table too. Calling it while editing
    // discards the values set so far.
    m_state = State::Insert;
    m_pending.assign(static_cast<size_t>(m_columns.size()), std::nullopt);
}

void TSqliteQuery::SetFieldText(const QString& column, const QString& value)
{
    if (m_state == State::Browse)
        throw TDataError(QStringLiteral("The query is not in edit or insert mode"));
    m_pending[static_cast<size_t>(ColumnIndex(column))] = value;
}

void TSqliteQuery::Post()
{
    if (m_state == State::Browse)
        throw TDataError(QStringLiteral("The query is not in edit or insert mode"));
    if (m_state == State::Edit)
        PostEdit();
    else
        PostInsert();
    // Reached only when the write and the read-back succeeded. After an exception the state and
    // the pending values remain, until Next, Close or another Open drops them.
    m_state = State::Browse;
    m_pending.clear();
}

// Reads the row again because SQLite may store something other than the text that was bound: "007"
// in an INTEGER column becomes 7, and columns left out of an insert take their defaults.
TSqliteQuery::Row TSqliteQuery::FetchRow(qint64 rowid) const
{
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("select %1, * from %2 where %1 = ?").arg(m_rowidName, QuoteIdentifier(m_table)));
    q.addBindValue(rowid);
    if (!q.exec())
        throw TDataError(ErrorText(q.lastError()));
    if (!q.next())
        throw TDataError(QStringLiteral("The stored row of %1 cannot be read back").arg(m_table));
    Row row;
    row.rowid = rowid;
    // Result column 0 is the row id again, so m_columns[0] is found in column 1.
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        row.values.push_back(q.value(static_cast<int>(i + 1)));
    return row;
}

void TSqliteQuery::PostEdit()
{
    // Only the columns that were set are named, so the others keep what the table holds now, even
    // if it changed after Open. Setting just SetValue gives update "NormalParam" set "SetValue" =
    // ? where rowid = ?.
    QStringList assignments;
    QVariantList values;
    for (size_t i = 0; i < m_pending.size(); ++i) {
        if (!m_pending[i])
            continue;
        assignments << QuoteIdentifier(m_columns[static_cast<qsizetype>(i)]) + QStringLiteral(" = ?");
        values << *m_pending[i];
    }
    if (assignments.isEmpty())
        return;
    Row& row = m_rows[m_pos];
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("update %1 set %2 where %3 = ?")
                  .arg(QuoteIdentifier(m_table), assignments.join(QStringLiteral(", ")), m_rowidName));
    for (const QVariant& v : values)
        q.addBindValue(v);
    // Placeholders are filled by position, so the row id is bound last, after the values in the
    // order of their assignments.
    q.addBindValue(row.rowid);
    if (!q.exec())
        throw TDataError(ErrorText(q.lastError()));
    // The rows in memory are a snapshot. An update that matches no row is no error to SQLite, so a
    // row deleted since Open shows only in this count.
    if (q.numRowsAffected() != 1)
        throw TDataError(QStringLiteral("The row to change no longer exists in %1").arg(m_table));
    row = FetchRow(row.rowid);
}

void TSqliteQuery::PostInsert()
{
    QStringList names;
    QVariantList values;
    for (size_t i = 0; i < m_pending.size(); ++i) {
        if (!m_pending[i])
            continue;
        names << QuoteIdentifier(m_columns[static_cast<qsizetype>(i)]);
        values << *m_pending[i];
    }
    QSqlQuery q(m_db);
    // SQLite does not accept an empty column list, so an append with nothing set needs this form
    // of its own.
    if (names.isEmpty()) {
        q.prepare(QStringLiteral("insert into %1 default values").arg(QuoteIdentifier(m_table)));
    } else {
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        q.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(QuoteIdentifier(m_table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        for (const QVariant& v : values)
            q.addBindValue(v);
    }
    if (!q.exec())
        throw TDataError(ErrorText(q.lastError()));
    // After an append the new row is the current one, so the caller can read
    // back what was stored.
    m_rows.push_back(FetchRow(q.lastInsertId().toLongLong()));
    // The new row goes to the end whatever the statement's order by says. A loop that appends
    // while walking the rows therefore skips the ones it has not reached and ends at the following
    // Next().
    m_pos = m_rows.size() - 1;
}

// Resets every field that Open, Edit and Append set, so Eof() is true afterwards. It is also valid
// on a query that was never opened.
void TSqliteQuery::Close()
{
    m_active = false;
    m_columns.clear();
    m_rows.clear();
    m_pos = 0;
    m_table.clear();
    m_rowidName.clear();
    m_state = State::Browse;
    m_pending.clear();
}

// A relative path is resolved against the working directory at each call.
QString TSqliteQuery::DatabaseName() const { return QFileInfo(m_owner.Path()).absoluteFilePath(); }

void TdmNet::Impl::OpenDatabase()
{
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw TDataError(QCoreApplication::translate("TdmNet", "Cannot open the database %1: the SQLite driver is not available").arg(absolutePath));

    // mode=rw opens an existing file only: a missing one is reported, not
    // created, and there is no gap between a check and the open.
    QUrl url = QUrl::fromLocalFile(absolutePath);
    url.setQuery(QStringLiteral("mode=rw"));
    // Full encoding keeps a '?', '#' or '%' in a folder name from being read as URI syntax.
    // Without the connect option below, SQLite would take the whole URI as a plain file name.
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    if (!db.open())
        throw TDataError(QCoreApplication::translate("TdmNet", "Cannot open the database %1: %2").arg(absolutePath, ErrorText(db.lastError())));

    // SQLite reads the file only when first used. Read it now, so a file that
    // is not a database (a foreign or truncated file) is reported here and
    // the connection is dropped before anything could write to it.
    bool readable = false;
    QString probeError;
    {
        // The block ends the probe before db.close(), so no statement is open on the connection
        // then. The count gives one row even for a database without tables, so an empty database
        // passes.
        QSqlQuery probe(db);
        readable = probe.exec(QStringLiteral("select count(*) from sqlite_master")) && probe.next();
        if (!readable)
            probeError = ErrorText(probe.lastError());
    }
    if (!readable) {
        db.close();
        throw TDataError(QCoreApplication::translate("TdmNet", "Cannot open the database %1: %2").arg(absolutePath, probeError));
    }
}

TdmNet::TdmNet(QString path, TErrorHandler onError) : d(std::make_unique<Impl>())
{
    // The order matters: the query takes references to db and openError, and DataModuleCreate uses
    // the path, the handler, the connection and the query, so it comes last.
    d->path = std::move(path);
    d->onError = std::move(onError);
    d->connectionName = QStringLiteral("orbel_localdata_%1").arg(++g_connectionSerial);
    d->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->connectionName);
    d->query = std::make_unique<TSqliteQuery>(*this, d->db, d->openError);
    DataModuleCreate();
}

TdmNet::~TdmNet()
{
    // removeDatabase expects that nothing uses the connection any more. The query goes first, then
    // the connection is closed and our handle to it emptied, and only then is the name removed.
    d->query.reset();
    d->db.close();
    d->db = QSqlDatabase();
    QSqlDatabase::removeDatabase(d->connectionName);
}

// All callers get the same object: an Open by one discards the rows another is still walking, so
// uses of it must not be nested.
TLocalQuery& TdmNet::qryLocal() { return *d->query; }

const QString& TdmNet::Path() const { return d->path; }

bool TdmNet::IsOpen() const { return d->openError.isEmpty() && d->db.isOpen(); }

// Opens the database and loads the settings. Items other than the four named below are skipped, a
// missing item leaves its setting unchanged, and with duplicates the last row wins. When a row
// fails, the reading stops there, but settings taken from earlier rows stay.
void TdmNet::DataModuleCreate()
{
    TLocalQuery& q = qryLocal();
    try {
        try {
            d->OpenDatabase();
        } catch (const TDataError& e) {
            // Later readers get the same text when they run their statements.
            d->openError = e.Message();
            throw;
        }
        TSettingsState& settings = Public().Settings;
        const QString table = QStringLiteral("NormalParam");
        const QString keyColumn = QStringLiteral("SetItem");
        q.Close();
        try {
            q.Open(QStringLiteral("select * from NormalParam"));
        } catch (const TAppError&) {
            // Row 0 stands for the statement itself, as the rows are counted from 1.
            RethrowAtRow(q, table, 0, QString(), QString());
        }
        for (int row = 1; !q.Eof(); ++row) {
            // Declared outside the try so the handler can pass it on; it is still empty when
            // reading the key column itself failed.
            QString item;
            try {
                item = q.FieldAsString(keyColumn);
                if (item == QLatin1String("SoftWareVerNumber"))
                    settings.SoftWareVerNumber = q.FieldAsString(QStringLiteral("SetValue"));
                else if (item == QLatin1String("ServerPortStr"))
                    settings.ServerPortStr = q.FieldAsString(QStringLiteral("SetValue"));
                else if (item == QLatin1String("CanvasSelect"))
                    settings.CanvasSelect = static_cast<quint8>(q.FieldAsInteger(QStringLiteral("SetValue")));
                else if (item == QLatin1String("LogoKey"))
                    settings.LogoKey = LogoKeyValue(q.FieldAsString(QStringLiteral("SetValue")));
            } catch (const TAppError&) {
                RethrowAtRow(q, table, row, keyColumn, item);
            }
            q.Next();
        }
        q.Close();
    } catch (const TAppError& e) {
        // Closed before the error is reported, so the handler finds the shared query without
        // leftover rows.
        q.Close();
        if (d->onError)
            d->onError(e.Message());
        else
            std::fprintf(stderr, "%s\n", e.what());
    }
}
