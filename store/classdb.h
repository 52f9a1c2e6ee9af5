#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <stdexcept>

// A database failure, with a message fit for the user's error box.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The class database: an SQLite file holding the name list (table name), the
// countdown presets (daoji) and the encouragement phrases (guli).
class ClassDb
{
public:
    explicit ClassDb(const QString &connectionName = QStringLiteral("ketang"));
    ~ClassDb();
    ClassDb(const ClassDb &) = delete;
    ClassDb &operator=(const ClassDb &) = delete;

    // Opens an existing database file; never creates one. Throws DbError
    // when the file is missing, unreadable or not a class database.
    void open(const QString &path);
    bool isOpen() const;
    QSqlDatabase database() const;
    QString path() const { return m_path; }

    // Whether the file holds several classes. A database of the first
    // layout is brought up to date when it is opened; one that cannot be
    // written stays as it is and works with its one list.
    bool hasClasses() const { return m_hasClasses; }
    // Why the database could not be brought up to date, once: empty after
    // the first call and whenever there is nothing to say.
    QString takeNotice();

    // Writes a new database with the schema and the sample records. Throws
    // DbError when the file exists already or cannot be written.
    static void createNew(const QString &path);

private:
    void bringUpToDate();

    QString m_connectionName;
    QString m_path;
    bool m_hasClasses = false;
    QString m_notice;
};

// The statements the program issues are written in the desktop database's
// dialect; this turns the few that SQLite does not take into its own.
QString toSqlite(const QString &statement);

// One statement and, after open(), its whole result held in memory, with a
// current record like a client-side cursor.
class Query
{
public:
    explicit Query(ClassDb &db) : m_db(db) {}

    void close();
    void setSql(const QString &sql) { m_sql = sql; }
    QString sql() const { return m_sql; }
    // Runs the statement and keeps its rows; throws DbError.
    void open();
    // Runs a statement that returns no rows; throws DbError.
    void execSql();

    bool isActive() const { return m_active; }
    int recordCount() const { return int(m_rows.size()); }
    int recNo() const { return m_current; } // 0-based; recordCount() when past the end
    bool eof() const { return m_current >= recordCount(); }
    void first() { m_current = 0; }
    void next() { if (m_current < recordCount()) ++m_current; }
    void moveBy(int distance);

    // Fields of the current record; an invalid QVariant past the end.
    QVariant field(int index) const;
    QVariant field(const QString &name) const;
    QSqlRecord record() const;

    // Moves to the first record, in result order, whose field starts with
    // `prefix`; stays put and returns false when there is none.
    bool locatePrefix(const QString &fieldName, const QString &prefix);

private:
    ClassDb &m_db;
    QString m_sql;
    QList<QSqlRecord> m_rows;
    int m_current = 0;
    bool m_active = false;
};

// Close the query, replace its statement, open it (positioned on the first record).
void openQuery(Query &query, const QString &statement);
// Close the query, replace its statement, execute it.
void execQuery(Query &query, const QString &statement);
