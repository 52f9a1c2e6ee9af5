#include "startup.h"

#include "launcherwindow.h"

#include "common/datafolder.h"
#include "common/messages.h"
#include "common/services.h"
#include "common/speech.h"
#include "platform/platform.h"
#include "store/classdb.h"

#include <QFileInfo>

namespace {

// What opening the class database had to say.
struct Opening
{
    QString error{};
    QString notice{};
};

Opening openClassDatabase(ClassDb &db)
{
    Opening opening;
    if (runDbAction([&db] { db.open(DataFolder::database()); },
                    [&opening](const DbError &error) { opening.error = error.message(); }))
        opening.notice = db.takeNotice();
    return opening;
}

// The box waits for the run loop, so that it comes up over the apple.
void showLater(QWidget *launcher, void (*show)(QWidget *, const QString &), const QString &text)
{
    QMetaObject::invokeMethod(launcher, [launcher, show, text] { show(launcher, text); }, Qt::QueuedConnection);
}

void startVoiceCheck(Services &services, QWidget *launcher)
{
    Voice &voice = services.voice;
    QObject::connect(&voice, &Voice::chineseVoiceChecked, launcher, [&services, launcher](bool found) {
        if (found)
            return;
        showMessage(launcher, QStringLiteral("语音环境没有安装，将进行自动安装"));
        const QString installer = DataFolder::voiceInstaller();
        if (QFileInfo(installer).isFile())
            services.desktop.execAppWait(QStringLiteral("/bin/sh"), {installer});
    }, Qt::SingleShotConnection);
    // When the speech service cannot be asked (chineseVoiceUnknown), nothing
    // says the voice is missing: no box, no installer; the voice logs why.
    voice.checkChineseVoice();
    voice.chooseChineseVoice();
}

} // namespace

std::unique_ptr<WindowSet> startUp(Services &services, WindowSet::Building building)
{
    const Opening opening = openClassDatabase(services.db);
    auto windows = std::make_unique<WindowSet>(services, building);
    QWidget *launcher = windows->launcher();
    if (!opening.error.isEmpty()) {
        // The launcher comes up all the same; the error box follows at once.
        showLater(launcher, showError, opening.error);
        return windows;
    }
    if (!opening.notice.isEmpty())
        showLater(launcher, showMessage, opening.notice);
    startVoiceCheck(services, launcher);
    return windows;
}
