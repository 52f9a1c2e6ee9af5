#include "closeddrawing.h"

ClosedDrawing::ClosedDrawing(std::chrono::milliseconds keptFor)
{
    m_expiry.setSingleShot(true);
    m_expiry.setInterval(keptFor);
    // Frees the ink (tens of megabytes on a large screen) when it can no
    // longer be asked for.
    connect(&m_expiry, &QTimer::timeout, this, &ClosedDrawing::forget);
}

void ClosedDrawing::keep(InkPages pages, Mode mode)
{
    m_pages = std::move(pages);
    m_mode = mode;
    m_expiry.start();
}

void ClosedDrawing::forget()
{
    m_expiry.stop();
    m_pages.reset();
}

std::optional<InkPages> ClosedDrawing::takeFor(Mode mode)
{
    std::optional<InkPages> taken;
    if (m_pages && m_mode == mode)
        taken = std::move(m_pages);
    forget();
    return taken;
}
