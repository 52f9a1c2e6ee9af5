#pragma once

#include <QObject>

class QWidget;
struct Services;

// The launcher's media commands: a file of the teacher's, and the
// demonstration movie. The movie player beside the program plays flash
// movies; the desktop opens everything else.
class MediaCommands : public QObject
{
    Q_OBJECT
public:
    // `dialogParent`: the window the file dialog comes up over.
    MediaCommands(Services &services, QWidget *dialogParent, QObject *parent = nullptr);

    // Asks for a file and opens it.
    void openMediaFile();
    // Plays the demonstration movie, when it is installed.
    void showDemonstration();

private:
    Services &m_services;
    QWidget *m_dialogParent;
};
