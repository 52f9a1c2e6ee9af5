#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class EmoticonImage;
class EmoticonWindow;
struct Services;

// The emoticon chooser: twelve pictures in a grid of four columns and three
// rows. A click throws the picture onto the screen and hides the chooser;
// its close button brings the launcher back.
class EmoticonChooser : public QWidget
{
    Q_OBJECT
public:
    explicit EmoticonChooser(Services &services);

    // The window that shows the chosen emoticon on the screen.
    void setThrownWindow(EmoticonWindow *window) { m_thrown = window; }

    EmoticonImage *picture(const QString &name) const;
    // The common click routine of the twelve pictures.
    void throwEmoticon(EmoticonImage *chosen);

signals:
    // Closed without a choice; the launcher comes back.
    void finished();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void onShown();
    void onClosed();
    void keepPlaced();

    Services &m_services;
    EmoticonWindow *m_thrown = nullptr;
    // Where the chooser stood before this showing and where the mouse was:
    // the rule is applied again once the window manager's frame is known.
    QPoint m_before;
    QPoint m_mouse;
    QTimer m_placing;
    QElapsedTimer m_sinceShow;
};
