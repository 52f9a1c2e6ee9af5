#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

class QScreen;
class QWidget;

// A projector is plugged in or out while the program runs: no window of ours
// may be left where no screen shows it. Windows that cover a screen with a
// picture of it close when that screen goes or changes its size; every other
// window is brought onto the nearest screen that is left.
class ScreenWatcher : public QObject
{
    Q_OBJECT
public:
    // `covers`: the full-screen windows showing what was on their screen.
    // `keptWhileHidden`: windows that come back where they were put, so
    // they are brought back even while hidden (the launcher).
    ScreenWatcher(const QList<QWidget *> &covers, const QList<QWidget *> &keptWhileHidden, QObject *parent = nullptr);

    // Brings every window that lies off the screens back onto one.
    void bringWindowsBack();

private:
    void watch(QScreen *screen);
    void screenGone(const QRect &area);
    void closeCoversOn(const QRect &area);

    QList<QPointer<QWidget>> m_covers;
    QList<QPointer<QWidget>> m_keptWhileHidden;
    // Each screen's area as it was before its latest change.
    QHash<QScreen *, QRect> m_areas;
    // Several signals of one change are handled once, after Qt and the
    // window manager have taken it in.
    QTimer m_settle;
};
