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
    , m_sequence([&db = services.db] { return pickName(db); }, [this] { return m_announcing; })
{
    connect(&m_sequence, &RollCallSequence::digitDue, this, &RollCall::showDigit);
    connect(&m_sequence, &RollCallSequence::nameDue, this, &RollCall::showRandomName);
    connect(&m_sequence, &RollCallSequence::failed, this, [](const QString &message) { showError(nullptr, message); });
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
    // A count under way goes back to "3" even when the names cannot be read.
    m_sequence.rewind();
    m_screen = screenAreaUnderMouse(m_services.mouse);
    // Only checked here: the name is read when it is due.
    if (!runDbAction(nullptr, [this] { readNames(m_services.db); }))
        return;
    m_sequence.start();
}

void RollCall::showDigit(int digit)
{
    // The sequence holds its ticks back while another announcement is up.
    ReentryGuard guard(m_announcing);
    announce(Announcement::CountDigit, QString::number(digit));
}

void RollCall::showRandomName(const QString &name)
{
    // The name stays for three seconds while the ticks run on; they must
    // not announce a second name meanwhile.
    ReentryGuard guard(m_announcing);
    announce(Announcement::RandomName, name);
}

void RollCall::callName(const QString &name)
{
    ReentryGuard guard(m_announcing);
    if (!guard)
        return;
    // The name is called all the same; at worst it is due once more.
    runDbAction([this, &name] {
        if (fairRollCallOn(m_services.db))
            markCalledByName(m_services.db, name);
    }, {});
    announce(Announcement::ChosenName, name);
}

void RollCall::sayPhrase(const QString &phrase)
{
    ReentryGuard guard(m_announcing);
    if (!guard)
        return;
    QString sound;
    if (!runDbAction(nullptr, [&] { sound = soundForPhrase(m_services.db, phrase); }))
        return;
    if (sound != kNoSound) {
        const QString file = DataFolder::soundFile(sound);
        if (!file.isEmpty())
            playAndWait(m_services.sound, file);
    }
    announce(Announcement::Phrase, phrase);
}
