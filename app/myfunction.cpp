/*
 * Small helpers shared by the windows: placing a window next to the mouse, snapping dragged
 * windows to the screen edges, trimming text, the program's message boxes and the primary screen's
 * size.
 */
#include "myfunction.h"

#include "platform/platform.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

QPoint nearMousePosition(const QRect &windowRect, const QPoint &mouse, const QSize &screen)
{
    // Example: a 200-wide window last at x 500 opens at the mouse's x minus 200; one last at x 100
    // opens at the mouse's x.
    int left = windowRect.left() > windowRect.width() ? mouse.x() - windowRect.width() : mouse.x();
    // Upward, the shift is a fixed 80 pixels rather than the window's height.
    int top = windowRect.top() > windowRect.height() ? mouse.y() - 80 : mouse.y();
    // Only the right and bottom edges are pulled back inside the screen; a negative left or top
    // stays.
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

QPoint snapToEdges(const QPoint &target)
{
    // Each axis snaps on its own: (15, 300) becomes (0, 300).
    return {target.x() < 20 ? 0 : target.x(), target.y() < 20 ? 0 : target.y()};
}

QString removeBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Any character up to U+0020 counts as blank at the ends, but inside only plain spaces go, so
    // a tab between words stays.
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    QString result = text.mid(begin, end - begin);
    result.remove(QLatin1Char(' '));
    return result;
}

void showMessage(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("课堂助手"), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

void showError(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("课堂助手"), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

QSize screenSize()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen, 1024 by 768 is assumed.
    return screen ? screen->size() : QSize(1024, 768);
}
