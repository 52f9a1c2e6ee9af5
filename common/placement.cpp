#include "placement.h"

#include "platform/platform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QPoint nearMousePosition(const QRect &windowRect, const QPoint &mouse, const QSize &screen)
{
    int left = windowRect.left() > windowRect.width() ? mouse.x() - windowRect.width() : mouse.x();
    int top = windowRect.top() > windowRect.height() ? mouse.y() - 80 : mouse.y();
    if (left + windowRect.width() > screen.width())
        left = screen.width() - windowRect.width();
    if (top + windowRect.height() > screen.height())
        top = screen.height() - windowRect.height();
    return {left, top};
}

void placeNearMouse(QWidget *form)
{
    const QRect rect(form->pos(), form->frameGeometry().size());
    form->move(nearMousePosition(rect, Platform::instance().cursorPos(), screenSize()));
}

QSize screenSize()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}
