#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class EmoticonImage;
struct Services;

// The emoticon chooser: twelve pictures in a grid of four columns and three
// rows. A click throws the picture onto the screen and hides the chooser;
// its close button brings the launcher back.
class EmoticonChooser : public QWidget
{
    Q_OBJECT
public:
    explicit EmoticonChooser(Services &services);

    EmoticonImage *picture(const QString &name) const;
    // The common click routine of the twelve pictures.
    void throwEmoticon(QObject *Sender);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void onShown();
    void onClosed();
    void keepPlaced();

    Services &m_services;
    // Where the chooser stood before this showing and where the mouse was:
    // the rule is applied again once the window manager's frame is known.
    QPoint m_before;
    QPoint m_mouse;
    QTimer m_placing;
    QElapsedTimer m_sinceShow;
};
