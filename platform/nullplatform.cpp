#include "nullplatform.h"

#include "motionsource.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QWidget>

#include <utility>

namespace {

Q_LOGGING_CATEGORY(platformLog, "ketang.platform")

// Once per job, at its first use.
void sayOnce(bool &said, const char *what)
{
    if (!std::exchange(said, true))
        qCInfo(platformLog).nospace() << "no X server (Qt platform \"" << QGuiApplication::platformName()
                                      << "\"): " << what;
}

} // namespace

void NullStacking::keepInFront(QWidget *, Layer)
{
    sayOnce(m_said, "windows are not kept in front of other programs");
}

void NullStacking::keepAbove(QWidget *, QWidget *)
{
    sayOnce(m_said, "windows are not kept in front of other programs");
}

void NullStacking::moveWindow(QWidget *window, QPoint topLeft)
{
    window->move(topLeft);
}

void NullStacking::settleWindow(QWidget *, QPoint)
{
}

quintptr NullKeyboardFocus::rememberActiveWindow()
{
    sayOnce(m_said, "the keyboard is not handed back to other programs");
    return 0;
}

void NullKeyboardFocus::activateWindow(quintptr)
{
    sayOnce(m_said, "the keyboard is not handed back to other programs");
}

void NullKeyboardFocus::takeKeyboard(QWidget *)
{
    sayOnce(m_said, "the keyboard is not handed back to other programs");
}

QPoint NullMouse::cursorPos()
{
    sayOnce(m_said, "the mouse is not followed outside the program's windows");
    return {};
}

bool NullMouse::leftButtonDown()
{
    sayOnce(m_said, "the mouse is not followed outside the program's windows");
    return false;
}

MotionSource *NullMouse::createMotionSource(QObject *parent)
{
    sayOnce(m_said, "the mouse is not followed outside the program's windows");
    return new MotionSource(parent);
}

void NullMouse::reportMovesOnce(QWidget *)
{
}

bool NullWindowPainting::hasCompositor()
{
    sayOnce(m_said, "translucent windows are shown without blending");
    return false;
}

void NullWindowPainting::keepContentsWhenCovered(QWidget *)
{
}

bool NullWindowPainting::paintAtOnce(QWidget *, const QRegion &, const std::function<void(QPainter &)> &)
{
    return false;
}

QImage NullScreenGrabber::grabScreen(QScreen *screen)
{
    sayOnce(m_said, "the screen is not grabbed, drawing starts on white");
    // Like a real grab: the screen's device pixels, with their ratio.
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    QImage image((screen ? screen->size() : QSize(1024, 768)) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

void NullScreenGrabber::prepareScreenGrab(QScreen *)
{
}

void NullDesktop::openWithDesktop(const QString &)
{
    sayOnce(m_said, "files are not opened and programs not started");
}

bool NullDesktop::startProgram(const QString &, const QStringList &)
{
    sayOnce(m_said, "files are not opened and programs not started");
    return false;
}

bool NullDesktop::execAppWait(const QString &, const QStringList &)
{
    sayOnce(m_said, "files are not opened and programs not started");
    return false;
}

void NullDesktop::beep()
{
}
