#include "nullplatform.h"

#include "motionsource.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QWidget>

#include <utility>

namespace {

Q_LOGGING_CATEGORY(platformLog, "ketang.platform")

// What each job leaves undone.
constexpr char kNotInFront[] = "windows are not kept in front of other programs";
constexpr char kKeyboardStays[] = "the keyboard is not handed back to other programs";
constexpr char kMouseUnknown[] = "the mouse is not followed outside the program's windows";
constexpr char kNoBlending[] = "translucent windows are shown without blending";
constexpr char kNoGrab[] = "the screen is not grabbed, drawing starts on white";
constexpr char kNothingStarted[] = "files are not opened, programs not started, the bell not rung";

// Once per job, at its first use.
void sayOnce(bool &said, const char *what)
{
    // std::exchange sets the flag and returns its old value, so only the first call logs; the
    // platform name is read at that moment.
    if (!std::exchange(said, true))
        qCInfo(platformLog).noquote().nospace() << "no X server (Qt platform \"" << QGuiApplication::platformName()
                                                << "\"): " << what;
}

} // namespace

void NullStacking::keepInFront(QWidget *, Layer)
{
    sayOnce(m_said, kNotInFront);
}

void NullStacking::keepAbove(QWidget *, QWidget *)
{
    sayOnce(m_said, kNotInFront);
}

void NullStacking::moveWindow(QWidget *window, QPoint topLeft)
{
    // Qt's own move is the only one here, so pos() is already right and settleWindow has nothing
    // to finish.
    window->move(topLeft);
}

void NullStacking::settleWindow(QWidget *, QPoint)
{
}

quintptr NullKeyboardFocus::rememberActiveWindow()
{
    sayOnce(m_said, kKeyboardStays);
    // 0 means no window is known, and it is what activateWindow later receives.
    return 0;
}

void NullKeyboardFocus::activateWindow(quintptr)
{
    sayOnce(m_said, kKeyboardStays);
}

void NullKeyboardFocus::takeKeyboard(QWidget *)
{
    sayOnce(m_said, kKeyboardStays);
}

QPoint NullMouse::cursorPos()
{
    sayOnce(m_said, kMouseUnknown);
    return {};
}

bool NullMouse::leftButtonDown()
{
    sayOnce(m_said, kMouseUnknown);
    return false;
}

MotionSource *NullMouse::createMotionSource(QObject *parent)
{
    sayOnce(m_said, kMouseUnknown);
    // A plain source, owned by `parent` through QObject, rather than nullptr.
    return new MotionSource(parent);
}

void NullMouse::reportMovesOnce(QWidget *)
{
}

bool NullWindowPainting::hasCompositor()
{
    sayOnce(m_said, kNoBlending);
    return false;
}

void NullWindowPainting::keepContentsWhenCovered(QWidget *)
{
}

bool NullWindowPainting::paintAtOnce(QWidget *, const QRegion &, const std::function<void(QPainter &)> &)
{
    // False tells the caller to repaint through Qt.
    return false;
}

QImage NullScreenGrabber::grabScreen(QScreen *screen)
{
    sayOnce(m_said, kNoGrab);
    // Like a real grab: the screen's device pixels, with their ratio.
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    // A 1920x1080 screen at ratio 2 gives a 3840x2160 image; with no screen the image is 1024x768
    // at ratio 1.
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
    sayOnce(m_said, kNothingStarted);
}

bool NullDesktop::startProgram(const QString &, const QStringList &)
{
    sayOnce(m_said, kNothingStarted);
    return false;
}

bool NullDesktop::execAppWait(const QString &, const QStringList &)
{
    sayOnce(m_said, kNothingStarted);
    return false;
}

void NullDesktop::beep()
{
    sayOnce(m_said, kNothingStarted);
}
