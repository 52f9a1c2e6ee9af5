#include "announcer.h"

#include "announcewindow.h"

#include "common/placement.h"
#include "common/pause.h"
#include "common/services.h"
#include "common/speech.h"
#include "platform/platform.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QTransform>
#include <QWidget>

AnnouncementPlan announcementPlan(Announcement kind, QSize screen)
{
    const int wh = screen.width() / 2;
    const int hh = screen.height() / 2;
    switch (kind) {
    case Announcement::CountDigit: {
        const QPoint at(wh, hh - 200);
        return {at, 250, deskRect(at.x(), at.y(), at.x() + 2000, at.y() + 400), false, 0, QRect(), true};
    }
    case Announcement::RandomName:
    case Announcement::ChosenName: {
        const QPoint at(wh - 350, hh - 200);
        return {at, 160, deskRect(at.x(), at.y(), at.x() + 2200, at.y() + 400), true, 3000,
                deskRect(at.x(), at.y(), at.x() + 2200, at.y() + 800), false};
    }
    case Announcement::Phrase: {
        const QPoint at(wh - 400, hh - 200);
        return {at, 120, deskRect(at.x(), at.y(), at.x() + 2200, at.y() + 400), true, 2000,
                deskRect(at.x(), at.y(), at.x() + 2200, at.y() + 800), false};
    }
    }
    return {};
}

QRect deskRect(int x, int y, int x1, int y1)
{
    return QRect(QPoint(x, y), QPoint(x1 - 1, y1 - 1));
}

QFont announcementFont(const QString &face, int pointSize)
{
    QFont font(face);
    font.setBold(true);
    font.setPixelSize(qMax(1, qRound(pointSize * 96.0 / 72.0)));
    // A family list takes only installed family names: an alias such as
    // "Times New Roman" would be passed over for the CJK face, whose taller
    // ascent puts every text far below its place. So the face is resolved
    // first (to Liberation Serif, which has its metrics), and its ascent is
    // the distance from the cell's top to the baseline, internal leading
    // included, as in the face itself.
    const QString resolved = QFontInfo(font).family();
    // The face has no Chinese glyphs. The system's own fallback may pick a
    // CJK face without a bold weight, so bold CJK faces are named next.
    font.setFamilies({resolved, QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    return font;
}

QPainterPath announcementPath(const QString &text, const QFont &font)
{
    QPainterPath path;
    path.addText(QPointF(0, QFontMetrics(font).ascent()), font, text);
    return path;
}

QPainterPath announcementPathOnScreen(const QPainterPath &path, QPoint at, const QRect &screen)
{
    const QRectF inked = path.boundingRect();
    if (inked.isEmpty())
        return path;
    // Room for the outline's pen and the window's whole pixels on every side.
    const QRectF room = QRectF(screen).adjusted(2, 2, -2, -2);
    const qreal scale = qMin<qreal>(1.0, qMin(room.width() / inked.width(), room.height() / inked.height()));
    const QRectF onScreen = QRectF(inked.topLeft() * scale, inked.size() * scale).translated(at);
    const qreal dx = onScreen.right() > room.right() ? room.right() - onScreen.right()
                   : onScreen.left() < room.left() ? room.left() - onScreen.left() : 0.0;
    const qreal dy = onScreen.bottom() > room.bottom() ? room.bottom() - onScreen.bottom()
                   : onScreen.top() < room.top() ? room.top() - onScreen.top() : 0.0;
    if (scale == 1.0 && dx == 0.0 && dy == 0.0)
        return path;
    QTransform transform;
    transform.translate(dx, dy);
    transform.scale(scale, scale);
    return transform.map(path);
}

QRect announcementWindowRect(const QPainterPath &path, QPoint at, const QRect &screen)
{
    const QRectF bounds = path.boundingRect();
    if (bounds.isEmpty())
        return {};
    // One pixel on every side for the outline's pen.
    return bounds.toAlignedRect().adjusted(-1, -1, 1, 1).translated(at).intersected(screen);
}

QImage announcementPicture(const QPainterPath &path, QPoint at, const QRect &window, bool antialiased)
{
    QImage picture(window.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.translate(at - window.topLeft());
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.fillPath(path, QColor::fromRgb(kAnnouncementFill));
    // A one-pixel outline stays crisp: smoothed, it would be a pale blur.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.strokePath(path, QPen(QColor::fromRgb(kAnnouncementOutline), 1));
    return picture;
}

void writeOnDesktop(const Services &services, const QString &text, const QString &face, int x, int y, int pointSize)
{
    const QPoint at(x, y);
    const QRect screen = screenAreaAt(at);
    const QPainterPath path = announcementPathOnScreen(announcementPath(text, announcementFont(face, pointSize)), at, screen);
    const QRect window = announcementWindowRect(path, at, screen);
    if (window.isEmpty())
        return;
    // Anti-aliased edges need a compositing manager to blend them with what
    // lies below; without one they would show dark, so the text is drawn with
    // hard edges and the window's shape is exactly the text.
    const bool blended = services.painting.hasCompositor();
    auto *announcement = new AnnounceWindow(services, announcementPicture(path, at, window, blended), window, at);
    announcement->setObjectName(QStringLiteral("announcement"));
    announcement->setAccessibleName(text);
    announcement->show();
}

void clearDesktopArea(int x, int y, int x1, int y1)
{
    const QRect cleared = deskRect(x, y, x1, y1);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        if (auto *announcement = qobject_cast<AnnounceWindow *>(widget); announcement && !announcement->erase(cleared))
            delete announcement;
    }
}

namespace {

void clearDesk(const QRect &rect)
{
    clearDesktopArea(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
}

} // namespace

void announce(Announcement kind, const QString &text, const Services &services,
              const std::function<void()> &launcherToFront, const QRect &where)
{
    // Written on the screen the teacher is working on, at the same places
    // there as on a screen of its own.
    const QRect screen = where.isNull() ? screenAreaUnderMouse(services.mouse) : where;
    AnnouncementPlan plan = announcementPlan(kind, screen.size());
    plan.at += screen.topLeft();
    plan.preClear.translate(screen.topLeft());
    if (!plan.postClear.isNull())
        plan.postClear.translate(screen.topLeft());
    if (plan.launcherFirst && launcherToFront)
        launcherToFront();
    clearDesk(plan.preClear);
    // Lets the server take the cleared text away before the new one comes up.
    pauseFor(10);
    writeOnDesktop(services, text, kAnnouncementFace, plan.at.x(), plan.at.y(), plan.pointSize);
    if (plan.speak && !text.isEmpty())
        services.voice.speak(text);
    if (plan.displayMs > 0)
        pauseFor(plan.displayMs);
    if (!plan.postClear.isNull())
        clearDesk(plan.postClear);
    if (!plan.launcherFirst && launcherToFront)
        launcherToFront();
}
