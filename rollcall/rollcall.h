#pragma once

#include "rollcallsequence.h"

#include <QObject>
#include <QRect>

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

    void startRandomRollCall();
    void callName(const QString &name);
    void sayPhrase(const QString &phrase);

    // The random roll call's count and name: its timers run it, tests step
    // it by hand.
    RollCallSequence &sequence() { return m_sequence; }

signals:
    // The launcher must be visible in front of the announcement.
    void launcherToFront();

private:
    void announce(Announcement kind, const QString &text);
    void showDigit(int digit);
    void showRandomName(const QString &name);

    Services &m_services;
    RollCallSequence m_sequence;
    // Where the random roll call under way writes its count and its name.
    QRect m_screen;
    // An announcement or a sound is under way: the roll-call ticks and the
    // commands wait for it instead of starting another one inside its pause.
    bool m_announcing = false;
};
