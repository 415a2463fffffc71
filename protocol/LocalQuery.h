#pragma once
// The operations the program needs from its local database: run a select and
// walk its rows, read a column, edit or append a row, close. The dictionary
// loader and the settings readers work on this interface only, so the
// protocol layer stays free of any database driver.
#include <QString>

class TLocalQuery {
public:
    virtual ~TLocalQuery() = default;

    // Runs the statement and moves to its first row. Throws TDataError.
    virtual void Open(const QString& sql) = 0;
    virtual bool Eof() const = 0;
    virtual void Next() = 0;
    // A column of the current row through its text conversion; a missing
    // column throws TDataError.
    virtual QString FieldAsString(const QString& column) const = 0;
    // A column of the current row through its integer conversion; a text that
    // is not an integer throws TConvertError.
    virtual qint64 FieldAsInteger(const QString& column) const = 0;

    // Row changes (the logo position setting): edit the current row or start a
    // new one, set columns, then store it. Throws TDataError.
    virtual void Edit() = 0;
    virtual void Append() = 0;
    virtual void SetFieldText(const QString& column, const QString& value) = 0;
    virtual void Post() = 0;

    virtual void Close() = 0;

    // The file the rows come from, for messages; empty when there is none.
    virtual QString DatabaseName() const { return QString(); }
};

// Raises the error being handled again, of the same kind, with the place it
// arose: the database file, the table and, when row > 0, the row (counted
// from 1 in table order) and its key. A reader of a table calls it from a
// catch block, so a broken database can be mended without guessing.
[[noreturn]] void RethrowAtRow(const TLocalQuery& q, const QString& table, int row, const QString& keyColumn,
                               const QString& key);
