/*
 * Prepares and inspects test files without going through the code under test. RunOn and RowsOf
 * each open a short-lived SQLite connection under a fresh name and unregister it afterwards, so
 * they see only what is committed in the file. The writing helpers use fatal assertions, which end
 * the helper but not the calling test; the reading helpers return marker text on failure, which
 * then shows up in the caller's comparison.
 */
#pragma once
// Small helpers shared by the store tests: real files in a temporary folder.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

namespace storetest {

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Truncate matters when a shorter content replaces a longer one: no old tail may remain.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The permission bits of a file or folder, as ls shows them (0600).
inline int ModeOf(const QString& path)
{
    const QFileDevice::Permissions p = QFile::permissions(path);
    int mode = 0;
    // Octal values, or-ed together: owner read 0400 and owner write 0200 give 0600.
    const std::pair<QFileDevice::Permission, int> bits[] = {
        {QFileDevice::ReadOwner, 0400}, {QFileDevice::WriteOwner, 0200}, {QFileDevice::ExeOwner, 0100},
        {QFileDevice::ReadGroup, 040},  {QFileDevice::WriteGroup, 020},  {QFileDevice::ExeGroup, 010},
        {QFileDevice::ReadOther, 04},   {QFileDevice::WriteOther, 02},   {QFileDevice::ExeOther, 01}};
    for (const auto& [flag, bit] : bits)
        if (p & flag) mode |= bit;
    return mode;
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    // The marker keeps an unreadable file from passing as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

// Runs statements on a database file of its own connection (created when
// missing), each with its bound values.
struct Statement {
    QString sql;
    // Bound to the question marks of sql in order; empty when there are none.
    QVariantList values;
};

// Runs the list in order on one connection, so a begin and a commit in it enclose the statements
// between them. The first failure stops the rest.
inline void RunOn(const QString& file, const std::vector<Statement>& statements)
{
    static int serial = 0;
    // addDatabase replaces a connection that already has the name, so each call takes a new
    // number.
    const QString name = QStringLiteral("storetest_%1").arg(++serial);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        for (const Statement& s : statements) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.prepare(s.sql)) << s.sql.toStdString() << ": " << q.lastError().text().toStdString();
            for (const QVariant& v : s.values)
                q.addBindValue(v);
            ASSERT_TRUE(q.exec()) << s.sql.toStdString() << ": " << q.lastError().text().toStdString();
        }
        db.close();
    }
    // Qt requires that no QSqlDatabase or QSqlQuery still uses the connection when it is removed;
    // the block above has destroyed them by now.
    QSqlDatabase::removeDatabase(name);
}

// Every row of a select, columns joined by '|', NULL shown as <null>.
inline QStringList RowsOf(const QString& file, const QString& sql)
{
    static int serial = 0;
    // Its own prefix, because this counter and the one in RunOn both start at 1.
    const QString name = QStringLiteral("storetest_read_%1").arg(++serial);
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        // Has to be set before open. Read-only keeps a check from creating a missing file or
        // altering an existing one.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql)) {
                while (q.next()) {
                    QStringList cols;
                    for (int i = 0; i < q.record().count(); ++i)
                        cols << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
                    rows << cols.join(u'|');
                }
            } else {
                rows << QStringLiteral("<error> ") + q.lastError().text();
            }
        } else {
            rows << QStringLiteral("<cannot open>");
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// Makes the process's working directory another one for a scope.
class CurrentDirScope {
public:
    // The old path is saved in the initializer, before the body changes it.
    explicit CurrentDirScope(const QString& dir) : m_saved(QDir::currentPath()) { QDir::setCurrent(dir); }
    // Also runs when a fatal assertion leaves the test early, so later tests start in the original
    // directory.
    ~CurrentDirScope() { QDir::setCurrent(m_saved); }
    // A copy would restore the directory a second time, at the end of its own life.
    CurrentDirScope(const CurrentDirScope&) = delete;
    CurrentDirScope& operator=(const CurrentDirScope&) = delete;

private:
    QString m_saved;
};

}  // namespace storetest
