#include "gifplayer.h"

#include <QImageReader>

namespace {

// Pictures that ask for no delay at all are shown the way browsers show them.
int playableDelay(int stored)
{
    return stored <= 10 ? 100 : stored;
}

} // namespace

GifPlayer::GifPlayer(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &GifPlayer::advance);
}

void GifPlayer::clear()
{
    stop();
    m_frames.clear();
    m_delays.clear();
    m_current = 0;
    m_path.clear();
}

bool GifPlayer::load(const QString &path)
{
    clear();
    m_path = path;
    QImageReader reader(path);
    while (reader.canRead()) {
        const QImage frame = reader.read();
        if (frame.isNull())
            break;
        m_frames << frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        m_delays << playableDelay(reader.nextImageDelay());
    }
    return !m_frames.isEmpty();
}

void GifPlayer::start()
{
    if (m_frames.size() < 2 || isRunning())
        return;
    m_clock.start();
    m_due = m_delays.at(m_current);
    m_timer.start(int(m_due));
}

void GifPlayer::stop()
{
    m_timer.stop();
}

void GifPlayer::rewind()
{
    m_current = 0;
    if (isRunning()) {
        stop();
        start();
    }
}

void GifPlayer::advance()
{
    m_current = (m_current + 1) % m_frames.size();
    emit frameChanged(m_current);
    m_due += m_delays.at(m_current);
    scheduleNext();
}

void GifPlayer::scheduleNext()
{
    const qint64 now = m_clock.elapsed();
    // After a long stall (a blocking pause elsewhere) the animation resumes
    // from here instead of racing through the frames it missed.
    if (m_due < now - m_delays.at(m_current))
        m_due = now + m_delays.at(m_current);
    m_timer.start(int(qMax<qint64>(0, m_due - now)));
}
