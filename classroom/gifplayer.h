#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QObject>
#include <QTimer>

// An animated picture read once into memory and played in a loop at the
// delays stored in it. A late timer shortens the next wait instead of
// skipping frames, so every frame is shown.
class GifPlayer : public QObject
{
    Q_OBJECT
public:
    explicit GifPlayer(QObject *parent = nullptr);

    // Reads every frame of the file; false when it holds none.
    bool load(const QString &path);
    void clear();
    QString path() const { return m_path; }

    int frameCount() const { return int(m_frames.size()); }
    const QImage &frame(int index) const { return m_frames.at(index); }
    const QImage &currentFrame() const { return m_frames.at(m_current); }
    int currentFrameNumber() const { return m_current; }
    // The delay after a frame, in milliseconds.
    int delay(int index) const { return m_delays.at(index); }
    QSize size() const { return m_frames.isEmpty() ? QSize() : m_frames.first().size(); }

    // Runs from the frame shown now; stop() keeps that frame.
    void start();
    void stop();
    void rewind();
    bool isRunning() const { return m_timer.isActive(); }

signals:
    void frameChanged(int frame);

private:
    void advance();
    void scheduleNext();

    QString m_path;
    QList<QImage> m_frames;
    QList<int> m_delays;
    int m_current = 0;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_due = 0;
};
