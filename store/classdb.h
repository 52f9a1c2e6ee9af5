#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <stdexcept>

// A database failure, with a message fit for the user's error box and, where
// the database gave one, its own reason (for a message around it).
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message, const QString &reason = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_reason(reason.isEmpty() ? message : reason) {}
    QString message() const { return m_message; }
    QString reason() const { return m_reason; }

private:
    QString m_message;
    QString m_reason;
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

// Runs `action`, whose calls into the class database may throw DbError, and
// hands a refusal to `report` (an empty `report` keeps it quiet). Returns
// whether the action went through. For an error box with the refusal's own
// message, use the overload in common/messages.h.
bool runDbAction(const std::function<void()> &action, const std::function<void(const DbError &error)> &report);
