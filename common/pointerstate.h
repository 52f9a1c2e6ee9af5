#pragma once

#include <QObject>

class Stacking;
class QWidget;

// The teaching pointer's pictures, in the order the menus and the settings
// dialog list them.
enum class PointerPicture { Bamboo, Pencil, BigArrow, Ruler, Finger };

// What the tools share about the teaching pointer: which picture it shows,
// which mode is on, and its window, which every window that comes up over
// the screen keeps above itself so that the picture stays visible.
class PointerState : public QObject
{
    Q_OBJECT
public:
    enum class Mode {
        // No pointer.
        Off,
        // The pointer stands in for the mouse pointer (also while the drawing
        // toolbar has taken it away for a moment).
        Cursor,
        // The doodle overlay is under the pointer.
        Doodle,
    };
    Q_ENUM(Mode)

    explicit PointerState(Stacking &stacking, QObject *parent = nullptr)
        : QObject(parent)
        , m_stacking(stacking)
    {
    }

    // The picture the pointer window shows at its next show.
    PointerPicture picture = PointerPicture::Bamboo;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);

    void setWindow(QWidget *window) { m_window = window; }
    QWidget *window() const { return m_window; }
    // Keeps the pointer window stacked above `owner` (nullptr: simply on top).
    void keepAbove(QWidget *owner);

signals:
    void modeChanged(PointerState::Mode mode);

private:
    Stacking &m_stacking;
    Mode m_mode = Mode::Off;
    QWidget *m_window = nullptr;
};
