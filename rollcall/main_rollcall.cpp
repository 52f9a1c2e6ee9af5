// The launcher's roll call and encouragement commands.
#include "announcer.h"
#include "phrasesettingswindow.h"
#include "rollcall.h"

#include "app/datafolder.h"
#include "app/launcherwindow.h"
#include "app/menucaption.h"
#include "app/myfunction.h"
#include "app/pause.h"
#include "app/services.h"
#include "app/shared.h"
#include "app/sound.h"
#include "app/windowset.h"

#include <QRandomGenerator>

namespace {

const QString kNamesSql = QStringLiteral("select * from name");
const QString kPhrasesSql = QStringLiteral("select* from guli");
const QString kNoSound = QStringLiteral("无");

} // namespace

int randomRecordIndex(int count)
{
    if (count <= 0)
        return 0;
    QRandomGenerator generator(QRandomGenerator::system()->generate());
    return int(generator.bounded(quint32(count)));
}

void LauncherWindow::startRandomRollCall()
{
    m = 3;
    try {
        openQuery(query, kNamesSql);
    } catch (const DbError &error) {
        showError(this, error.message());
        return;
    }
    // Started again during a count, the timers keep their phase: the count
    // simply goes back to "3" at the next tick.
    if (!countTimer.isActive())
        countTimer.start();
    if (!nameTimer.isActive())
        nameTimer.start();
}

void LauncherWindow::countTick()
{
    if (m < 0)
        return;
    // A tick that falls into another announcement's display comes again
    // later; the count goes on from where it was.
    ReentryGuard guard(m_announcing);
    if (!guard)
        return;
    announce(Announcement::CountDigit, QString::number(m), m_services.voice, this);
    --m;
}

void LauncherWindow::nameTick()
{
    if (m != -1)
        return;
    // The name stays for three seconds while the timers run on; this tick
    // must not announce a second name meanwhile.
    ReentryGuard guard(m_announcing);
    if (!guard)
        return;
    countTimer.stop();
    try {
        // A count that brought a hidden launcher back rebuilt its menus on
        // this query; the name must still come from the name list.
        if (!query.isActive() || query.sql() != kNamesSql)
            openQuery(query, kNamesSql);
    } catch (const DbError &error) {
        nameTimer.stop();
        showError(this, error.message());
        return;
    }
    query.first();
    const int chosen = randomRecordIndex(query.recordCount());
    if (chosen > 0)
        query.moveBy(chosen);
    const QString name = query.field(0).toString();
    announce(Announcement::RandomName, name, m_services.voice, this);
    nameTimer.stop();
}

void LauncherWindow::callChosenName(QAction *sender)
{
    ReentryGuard guard(m_announcing);
    if (!guard)
        return;
    announce(Announcement::ChosenName, caption(sender), m_services.voice, this);
}

void LauncherWindow::choosePhrase(QAction *sender)
{
    if (sender->objectName() == QLatin1String("glseft")) {
        glset_Frm->show();
        hide();
        return;
    }
    ReentryGuard guard(m_announcing);
    if (!guard)
        return;
    const QString phrase = caption(sender);
    try {
        openQuery(query, kPhrasesSql);
    } catch (const DbError &error) {
        showError(this, error.message());
        return;
    }
    // The first phrase that begins with the caption gives the sound; with
    // none the first row does.
    query.locatePrefix(QStringLiteral("鼓励词"), phrase);
    const QString sound = query.field(QStringLiteral("音乐")).toString();
    if (sound != kNoSound) {
        const QString file = DataFolder::soundFile(sound);
        if (!file.isEmpty())
            playAndWait(m_services.sound, file);
    }
    announce(Announcement::Phrase, phrase, m_services.voice, this);
}
