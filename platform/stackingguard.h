#pragma once

#include "platform.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QPointer>

#include <chrono>

class QWidget;

// Keeps our windows above every other program's, also above a focused
// full-screen slideshow. Window managers stack such a slideshow above their
// "keep above" windows (openbox, metacity), so ours bypass the window
// manager and are raised again whenever the server reports another window
// stacked over them. Nothing runs while nothing on the screen moves.
class StackingGuard : public QAbstractNativeEventFilter
{
public:
    static StackingGuard &instance();

    // Before the window is first shown.
    void add(QWidget *window, Platform::Layer layer);
    // Puts a kept window at the top of its layer and restacks.
    void bringToTop(QWidget *window);
    bool keeps(QWidget *window) const;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // How many times our windows were raised again (for the benchmark).
    int raises() const { return m_raises; }
    // When they were last raised again (steady clock, i.e. CLOCK_MONOTONIC).
    std::chrono::steady_clock::time_point lastRaise() const { return m_lastRaise; }

private:
    struct Kept {
        QPointer<QWidget> window;
        Platform::Layer layer;
    };

    void watchRoot();
    void raiseAll();
    int indexOf(quintptr id) const;
    void moveToTop(int index);
    static bool belongsToUs(quintptr id);

    quintptr m_root = 0;
    QList<Kept> m_kept; // bottom to top
    int m_raises = 0;
    std::chrono::steady_clock::time_point m_lastRaise;
};
