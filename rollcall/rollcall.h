#pragma once

#include <QObject>
#include <QRect>
#include <QTimer>

class ClassDb;
enum class Announcement;
struct Services;

// The record that a random roll call picks among `count` records: uniform
// over 0 .. count - 1, from a generator seeded afresh for every pick, so
// that no two runs of the program call the same order; 0 when there is none.
int randomRecordIndex(int count);

// The name that a random roll call calls from the current class: any of
// them alike; with the fair roll call on, one of those not yet called in
// this round, which then counts as called (a new round starts once everyone
// was called). Empty for an empty class. Throws DbError.
QString pickName(ClassDb &db);

// The announcements on the desktop: the random roll call (a 3-2-1-0 count,
// then a name), a chosen name, and the encouragement phrases with their
// sounds. Only one of them is under way at a time.
class RollCall : public QObject
{
    Q_OBJECT
public:
    explicit RollCall(Services &services, QObject *parent = nullptr);

    // The random roll call's count (500 ms) and name (600 ms) timers.
    QTimer countTimer;
    QTimer nameTimer;
    // The count still to show: 3, 2, 1, 0, then -1 when the name is due.
    int count() const { return m_count; }
    void setCount(int count) { m_count = count; }

    void startRandomRollCall();
    void countTick();
    void nameTick();
    void callName(const QString &name);
    void sayPhrase(const QString &phrase);

signals:
    // The launcher must be visible in front of the announcement.
    void launcherToFront();

private:
    void announce(Announcement kind, const QString &text);

    Services &m_services;
    int m_count = 0;
    // Where the random roll call under way writes its count and its name.
    QRect m_screen;
    // An announcement or a sound is under way: the roll-call ticks and the
    // commands wait for it instead of starting another one inside its pause.
    bool m_announcing = false;
};
