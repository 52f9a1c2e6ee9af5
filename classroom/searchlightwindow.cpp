#include "searchlightwindow.h"

#include "searchlightgeometry.h"

#include "common/placement.h"
#include "common/services.h"
#include "platform/platform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QWheelEvent>
#include <QWindow>

SearchlightWindow::SearchlightWindow(Services &services)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_mouseWatcher(services.mouse)
    , m_services(services)
    , m_circle(designedCircleBounds)
    , m_band(designedBandBounds)
{
    services.stacking.keepInFront(this, Stacking::Layer::Cover);
    setObjectName(QStringLiteral("searchlight"));
    setWindowTitle(QStringLiteral("探照灯"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_mouseWatcher, &MouseWatcher::moved, this, &SearchlightWindow::followMouseTo);
}

QRegion SearchlightWindow::hole() const
{
    const QRect &bounds = m_round ? m_circle : m_band;
    if (bounds.size() != m_holeSize || m_round != m_holeRound)
        return holeOf(bounds, m_round);
    return m_holeAtOrigin.translated(bounds.topLeft());
}

void SearchlightWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        onShown();
}

void SearchlightWindow::onShown()
{
    setGeometry(screenAreaUnderMouse(m_services.mouse));
    m_band.setLeft(0);
    m_band.setWidth(width());
    m_cutFor = QRect(); // the window may have a new size
    cutHole();
    m_mouseWatcher.start();
    if (!m_cursorHidden) {
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
        m_cursorHidden = true;
    }
    // Escape must reach the window, but the slideshow keeps the focus: a
    // keyboard grab leaves nothing to give back.
    raise();
    QTimer::singleShot(0, this, [this] { grabEscape(40); });
    // Qt hands grabbed keys to whichever of our windows it thinks has the
    // focus; Escape must end the searchlight all the same.
    qApp->installEventFilter(this);
}

bool SearchlightWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && isVisible()
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SearchlightWindow::grabEscape(int triesLeft)
{
    // The server refuses a grab until the window is on the screen.
    QWindow *handle = windowHandle();
    if (!isVisible() || !handle || handle->setKeyboardGrabEnabled(true) || triesLeft <= 0)
        return;
    QTimer::singleShot(20, this, [this, triesLeft] { grabEscape(triesLeft - 1); });
}

bool SearchlightWindow::followMouse()
{
    return followMouseTo(m_services.mouse.cursorPos());
}

void SearchlightWindow::setFollowingMouse(bool follow)
{
    if (follow)
        m_mouseWatcher.start();
    else
        m_mouseWatcher.stop();
}

bool SearchlightWindow::followMouseTo(QPoint globalMouse)
{
    const QPoint mouse = globalMouse - geometry().topLeft();
    QRect &shape = m_round ? m_circle : m_band;
    const QPoint corner = m_round ? mouse : QPoint(m_band.left(), mouse.y());
    if (shape.topLeft() == corner)
        return false;
    shape.moveTopLeft(corner);
    cutHole();
    return true;
}

void SearchlightWindow::cutHole()
{
    // A hole in the window's shape shows the screen beneath and lets clicks
    // through without a compositing manager.
    const QRect &bounds = m_round ? m_circle : m_band;
    if (bounds.size() != m_holeSize || m_round != m_holeRound) {
        m_holeSize = bounds.size();
        m_holeRound = m_round;
        m_holeAtOrigin = holeOf(QRect(QPoint(0, 0), m_holeSize), m_round);
        m_cutFor = QRect();
    }
    if (bounds == m_cutFor)
        return;
    m_cutFor = bounds;
    setMask(QRegion(rect()) - hole());
}

void SearchlightWindow::paintEvent(QPaintEvent *event)
{
    // The outline of the shape is as black as the rest; only the hole is
    // different, and the window's shape leaves it out.
    QPainter(this).fillRect(event->rect(), Qt::black);
}

void SearchlightWindow::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const Qt::MouseButtons buttons = event->buttons();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool wasRound = m_round;
    // The corners of the circle's bounds belong to the shape too.
    if (m_round && m_circle.contains(at))
        circlePressed(buttons, modifiers);
    else if (!m_round && m_band.contains(at))
        bandPressed(buttons, modifiers);
    else
        darknessPressed(buttons, modifiers);
    // The other shape comes up where the mouse is, although the mouse has
    // not moved.
    if (isVisible() && m_round != wasRound)
        followMouseTo(event->globalPosition().toPoint());
}

void SearchlightWindow::circlePressed(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    if (pressCloses(buttons, modifiers)) {
        close();
        return;
    }
    m_round = false;
    cutHole();
    update();
}

void SearchlightWindow::bandPressed(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    if (pressCloses(buttons, modifiers)) {
        close();
        return;
    }
    m_round = true;
    cutHole();
    update();
}

void SearchlightWindow::darknessPressed(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    if (pressCloses(buttons, modifiers))
        close();
}

void SearchlightWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
}

void SearchlightWindow::wheelEvent(QWheelEvent *event)
{
    // One notch is 120; a fine-grained wheel adds up to whole notches.
    m_wheelAngle += event->angleDelta().y();
    for (; m_wheelAngle >= 120; m_wheelAngle -= 120)
        wheelTurnedUp();
    for (; m_wheelAngle <= -120; m_wheelAngle += 120)
        wheelTurnedDown();
}

void SearchlightWindow::wheelTurnedDown()
{
    QRect &shape = m_round ? m_circle : m_band;
    shape = wheelDown(shape, m_round);
    cutHole();
}

void SearchlightWindow::wheelTurnedUp()
{
    QRect &shape = m_round ? m_circle : m_band;
    shape = wheelUp(shape, height());
    cutHole();
}

void SearchlightWindow::closeEvent(QCloseEvent *event)
{
    onClosed();
    event->accept();
}

void SearchlightWindow::onClosed()
{
    m_mouseWatcher.stop();
    qApp->removeEventFilter(this);
    if (QWindow *handle = windowHandle())
        handle->setKeyboardGrabEnabled(false);
    if (m_cursorHidden) {
        QGuiApplication::restoreOverrideCursor();
        m_cursorHidden = false;
    }
    emit finished();
}
