/*
 * Closes screen-covering windows whose screen goes away or changes size, and afterwards moves any
 * other window lying partly off the screens back inside. Each screen's last area is kept, so
 * covers on the old area close before the new one is stored. Every change restarts one 50 ms
 * single-shot timer, so a burst of signals leads to a single bringWindowsBack().
 */
#include "screenwatcher.h"

#include "placement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

ScreenWatcher::ScreenWatcher(const QList<QWidget *> &covers, const QList<QWidget *> &keptWhileHidden, QObject *parent)
    : QObject(parent)
{
    for (QWidget *cover : covers)
        m_covers << cover;
    for (QWidget *window : keptWhileHidden)
        m_keptWhileHidden << window;
    m_settle.setSingleShot(true);
    m_settle.setInterval(50);
    connect(&m_settle, &QTimer::timeout, this, &ScreenWatcher::bringWindowsBack);
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        watch(screen);
        m_settle.start();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen *screen) {
        // take() both drops the removed screen from the table and hands its last area to
        // screenGone().
        screenGone(m_areas.take(screen));
    });
}

void ScreenWatcher::watch(QScreen *screen)
{
    m_areas.insert(screen, screen->geometry());
    connect(screen, &QScreen::geometryChanged, this, [this, screen](const QRect &area) {
        // A picture of the screen as it was no longer fits it.
        screenGone(m_areas.value(screen));
        // Stored only after screenGone(), which needs the area from before the change.
        m_areas.insert(screen, area);
    });
}

void ScreenWatcher::screenGone(const QRect &area)
{
    // At once, before a window manager moves a cover onto another screen
    // with the picture of this one.
    closeCoversOn(area);
    m_settle.start();
}

void ScreenWatcher::closeCoversOn(const QRect &area)
{
    for (const QPointer<QWidget> &cover : m_covers) {
        if (cover && cover->isVisible() && cover->frameGeometry().intersects(area))
            cover->close();
    }
}

void ScreenWatcher::bringWindowsBack()
{
    // With no screen there is nowhere to bring windows; they stay put until a screen is added,
    // which restarts the timer.
    if (QGuiApplication::screens().isEmpty())
        return;
    for (const QPointer<QWidget> &cover : m_covers) {
        if (cover && cover->isVisible() && !isOnScreens(cover->frameGeometry()))
            cover->close();
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // Covers are only ever closed, never moved; hidden windows are skipped unless listed as
        // kept while hidden.
        if (!window->isWindow() || m_covers.contains(window))
            continue;
        if (!window->isVisible() && !m_keptWhileHidden.contains(window))
            continue;
        const QRect frame = window->frameGeometry();
        if (!isOnScreens(frame))
            window->move(keptInside(frame, screenAreaOf(frame)));
    }
}
