#include "rollcall.h"

#include "announcer.h"

#include "common/datafolder.h"
#include "common/messages.h"
#include "common/pause.h"
#include "common/placement.h"
#include "common/services.h"
#include "common/sound.h"
#include "store/classdb.h"
#include "store/names.h"
#include "store/phrases.h"
#include "store/round.h"

#include <QRandomGenerator>

int randomRecordIndex(int count)
{
    if (count <= 0)
        return 0;
    QRandomGenerator generator(QRandomGenerator::system()->generate());
    return int(generator.bounded(quint32(count)));
}

QString pickName(ClassDb &db)
{
    if (!fairRollCallOn(db)) {
        const QStringList names = readNames(db);
        return names.value(randomRecordIndex(int(names.size())));
    }
    // Drawing each name uniformly among those still due gives every round
    // an order of its own, and a name added during a round is simply due.
    QList<NameRecord> due = namesNotYetCalled(db);
    if (due.isEmpty()) {
        startNewRound(db);
        due = namesNotYetCalled(db);
    }
    if (due.isEmpty())
        return {};
    const NameRecord chosen = due.at(randomRecordIndex(int(due.size())));
    markCalled(db, chosen.id);
    return chosen.name;
}

RollCall::RollCall(Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
    countTimer.setInterval(500);
    nameTimer.setInterval(600);
    connect(&countTimer, &QTimer::timeout, this, &RollCall::countTick);
    connect(&nameTimer, &QTimer::timeout, this, &RollCall::nameTick);
}

void RollCall::announce(Announcement kind, const QString &text)
{
    // The count and the name of one roll call stay on the screen where it
    // started, wherever the mouse goes meanwhile.
    const bool partOfRollCall = kind == Announcement::CountDigit || kind == Announcement::RandomName;
    ::announce(kind, text, m_services, [this] { emit launcherToFront(); }, partOfRollCall ? m_screen : QRect());
}

void RollCall::startRandomRollCall()
{
    m_count = 3;
    m_screen = screenAreaUnderMouse(m_services.mouse);
    try {
        // Only checked here: the name is read when it is due.
        readNames(m_services.db);
    } catch (const DbError &error) {
        showError(nullptr, error.message());
        return;
    }
    // Started again during a count, the timers keep their phase: the count
    // simply goes back to "3" at the next tick.
    if (!countTimer.isActive())
        countTimer.start();
    if (!nameTimer.isActive())
        nameTimer.start();
}

void RollCall::countTick()
{
    if (m_count < 0)
        return;
    // A tick that falls into another announcement's display comes again
    // later; the count goes on from where it was.
    ReentryGuard guard(m_announcing);
    if (!guard)
        return;
    announce(Announcement::CountDigit, QString::number(m_count));
    --m_count;
}

void RollCall::nameTick()
{
    if (m_count != -1)
        return;
    // The name stays for three seconds while the timers run on; this tick
    // must not announce a second name meanwhile.
    ReentryGuard guard(m_announcing);
    if (!guard)
        return;
    countTimer.stop();
    QString name;
    try {
        name = pickName(m_services.db);
    } catch (const DbError &error) {
        nameTimer.stop();
        showError(nullptr, error.message());
        return;
    }
    announce(Announcement::RandomName, name);
    nameTimer.stop();
}

void RollCall::callName(const QString &name)
{
    ReentryGuard guard(m_announcing);
    if (!guard)
        return;
    try {
        if (fairRollCallOn(m_services.db))
            markCalledByName(m_services.db, name);
    } catch (const DbError &) {
        // The name is called all the same; at worst it is due once more.
    }
    announce(Announcement::ChosenName, name);
}

void RollCall::sayPhrase(const QString &phrase)
{
    ReentryGuard guard(m_announcing);
    if (!guard)
        return;
    QString sound;
    try {
        sound = soundForPhrase(m_services.db, phrase);
    } catch (const DbError &error) {
        showError(nullptr, error.message());
        return;
    }
    if (sound != kNoSound) {
        const QString file = DataFolder::soundFile(sound);
        if (!file.isEmpty())
            playAndWait(m_services.sound, file);
    }
    announce(Announcement::Phrase, phrase);
}
