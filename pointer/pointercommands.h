#pragma once

#include "common/pointerstate.h"

#include <QObject>

class PointerWindow;

// The launcher's pointer commands: the default pointer of the pointer hot
// spot and the pictures of the pointer menu, in the type (doodle or cursor)
// that the settings file says.
class PointerCommands : public QObject
{
    Q_OBJECT
public:
    PointerCommands(PointerState &state, PointerWindow &window, QObject *parent = nullptr);

    // In cursor type the hot spot switches the pointer on and off.
    void startDefaultPointer();
    // The hot spot's command in the type given rather than the settings'
    // (a request from the command line names the type).
    void startPointer(bool doodle);
    void choosePicture(PointerPicture picture);

signals:
    // The doodle overlay is wanted under the pointer.
    void doodleRequested();

private:
    void startDoodle();

    PointerState &m_state;
    PointerWindow &m_window;
};
