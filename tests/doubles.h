#pragma once

// Stand-ins for the window system, the voice and the sound player that only
// write down what they were asked to do.

#include "common/sound.h"
#include "common/speech.h"
#include "platform/motionsource.h"
#include "platform/paintatonce.h"
#include "platform/platform.h"
#include "platform/windowsystem.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QWidget>

// A window system without a window system (tests on the offscreen
// platform): every job in one object that writes down what it was asked.
// Nothing is stacked, grabbed or started, and the mouse stays where the test
// put it.
class RecordingWindowSystem : public WindowSystem,
                              public Stacking,
                              public KeyboardFocus,
                              public Mouse,
                              public WindowPainting,
                              public ScreenGrabber,
                              public Desktop
{
public:
    Stacking &stacking() override { return *this; }
    KeyboardFocus &keyboard() override { return *this; }
    Mouse &mouse() override { return *this; }
    WindowPainting &painting() override { return *this; }
    ScreenGrabber &screenGrabber() override { return *this; }
    Desktop &desktop() override { return *this; }

    void keepInFront(QWidget *window, Layer = Layer::Floating) override { keptInFront << window; }
    void keepAbove(QWidget *window, QWidget *owner) override { owners[window] = owner; }
    void moveWindow(QWidget *window, QPoint topLeft) override { window->move(topLeft); }
    void settleWindow(QWidget *, QPoint) override {}

    quintptr rememberActiveWindow() override { return activeWindow; }
    void activateWindow(quintptr window) override { restored << window; }
    void takeKeyboard(QWidget *) override {}

    QPoint cursorPos() override
    {
        ++cursorReads;
        return cursor;
    }
    bool leftButtonDown() override { return leftDown; }
    // Sources that the test moves with moveMouse().
    MotionSource *createMotionSource(QObject *parent) override
    {
        auto *source = new MotionSource(parent);
        motionSources.removeAll(nullptr);
        motionSources << source;
        return source;
    }
    void reportMovesOnce(QWidget *) override {}
    // Puts the mouse at `to` and tells every source of motions.
    void moveMouse(QPoint to)
    {
        cursor = to;
        for (MotionSource *source : std::as_const(motionSources)) {
            if (source)
                source->report();
        }
    }

    bool hasCompositor() override { return compositor; }
    void keepContentsWhenCovered(QWidget *) override {}
    // As the program paints on X11.
    bool paintAtOnce(QWidget *window, const QRegion &area, const std::function<void(QPainter &)> &paint) override
    {
        return paintIntoBackingStore(window, area, paint);
    }

    QImage grabScreen(QScreen *screen) override
    {
        // Like a real grab: the screen's device pixels, with their ratio.
        const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
        QImage image((screen ? screen->size() : QSize(1024, 768)) * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        return image;
    }
    void prepareScreenGrab(QScreen *) override {}

    void openWithDesktop(const QString &fileOrUrl) override { opened << fileOrUrl; }
    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        started << QStringList{program, arguments.join(' ')}.join(' ').trimmed();
        return true;
    }
    bool execAppWait(const QString &program, const QStringList &arguments) override
    {
        return startProgram(program, arguments);
    }
    void beep() override { ++beeps; }

    QPoint cursor;
    int cursorReads = 0;
    bool leftDown = false;
    bool compositor = false;
    int beeps = 0;
    QStringList opened;
    QStringList started;
    QHash<QWidget *, QPointer<QWidget>> owners;
    QList<QPointer<QWidget>> keptInFront;
    quintptr activeWindow = 0;
    QList<quintptr> restored;
    QList<QPointer<MotionSource>> motionSources;
};

// A voice that only writes down what it was asked to say.
class RecordingVoice : public Voice
{
public:
    using Voice::Voice;
    void checkChineseVoice() override
    {
        if (answer == ChineseVoice::Unknown)
            emit chineseVoiceUnknown();
        else
            emit chineseVoiceChecked(answer == ChineseVoice::Found);
    }
    void chooseChineseVoice() override { ++choices; }
    void speak(const QString &text) override { spoken << text; }

    ChineseVoice answer = ChineseVoice::Found;
    int choices = 0;
    QStringList spoken;
};

// A player that only writes down what it was asked to play.
class RecordingPlayer : public SoundPlayer
{
public:
    using SoundPlayer::SoundPlayer;
    void close() override { m_open.clear(); }
    bool open(const QString &fileName) override { m_open = fileName; return wavLengthMs(fileName) >= 0; }
    int length() const override { return m_open.isEmpty() ? 0 : qMax(0, wavLengthMs(m_open)); }
    void play() override { played << m_open; }

    QStringList played;

private:
    QString m_open;
};
