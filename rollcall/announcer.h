#pragma once

#include <functional>

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

struct Services;
class QWidget;

// The four kinds of announcement; they differ only in the values of
// announcementPlan().
enum class Announcement { CountDigit, RandomName, ChosenName, Phrase };

// Where and how long one announcement shows. Rectangles are screen pixels.
struct AnnouncementPlan
{
    QPoint at;        // top left corner of the text cell
    int pointSize;    // points at 96 dots per inch
    QRect preClear;   // cleared before the text is written
    bool speak;
    int displayMs;    // 0: the text stays until something clears it
    QRect postClear;  // null: nothing is cleared afterwards
    bool launcherFirst; // the launcher comes to the front before the text, not after
};

AnnouncementPlan announcementPlan(Announcement kind, QSize screen);

// The rectangle of clearDesktopArea(x, y, x1, y1): right and bottom are outside it.
QRect deskRect(int x, int y, int x1, int y1);

// The announcement font: bold, sized in points at 96 dpi whatever the
// screen's own resolution, so that the sizes mean the same everywhere.
QFont announcementFont(const QString &face, int pointSize);

// The outlines of `text` with the top left corner of its text cell at (0, 0).
// Glyphs the face lacks (Chinese) come from the system's fallback fonts.
QPainterPath announcementPath(const QString &text, const QFont &font);

// `path` (written at `at`) as it fits inside `screen`: unchanged while it
// fits, else moved back inside, and made smaller only when it is larger than
// the screen, so that a long name is read whole.
QPainterPath announcementPathOnScreen(const QPainterPath &path, QPoint at, const QRect &screen);

// The screen rectangle an announcement window needs for a text whose
// outlines are `path`, written at `at`: the outlines with room for the pen,
// cut to the screen (a long name runs off the screen; nothing is moved to
// make it fit). Empty when nothing of the text would be seen.
QRect announcementWindowRect(const QPainterPath &path, QPoint at, const QRect &screen);

// The text as the screen shows it inside `window` (screen coordinates): red
// glyphs with a crisp 1 px dark-blue outline, transparent elsewhere. The
// fill's edges are smoothed only when `antialiased`; without, every pixel is
// either text or fully transparent, which is all that a server without a
// compositing manager can show.
QImage announcementPicture(const QPainterPath &path, QPoint at, const QRect &window, bool antialiased);

inline constexpr QRgb kAnnouncementFill = 0xFFFF0000;    // red
inline constexpr QRgb kAnnouncementOutline = 0xFF0000A0; // RGB(0, 0, 160)
inline const QString kAnnouncementFace = QStringLiteral("Times New Roman");

// Writes `text` onto the desktop with its text cell's top left corner at
// (x, y): a window of its own above all others that takes no focus and lets
// every click through. It stays until a clearDesktopArea() covers it.
void writeOnDesktop(const Services &services, const QString &text, const QString &face, int x, int y, int pointSize);
// Removes what the announcements show inside the rectangle from (x, y) to
// (x1, y1), right and bottom outside it. The parts of a text outside the
// rectangle stay, as on a screen that repaints only that rectangle, unless
// the rectangle holds the place where that text was put: then all of it goes.
void clearDesktopArea(int x, int y, int x1, int y1);

// The one sequence every announcement follows: pre-clear, a short pause,
// the text, the voice, the display time, the post-clear, and the launcher
// visible in front.
// `screen`: the area of the screen to write on; the screen under the mouse
// when it is null.
void announce(Announcement kind, const QString &text, const Services &services,
              const std::function<void()> &launcherToFront, const QRect &screen = {});
