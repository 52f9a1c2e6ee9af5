/*
 * Shows a note label over its parent overlay: showFor sets the text, sizes the label to fit it,
 * places it at the bottom and starts a single-shot timer that hides it again.
 */
#include "overlaynote.h"

OverlayNote::OverlayNote(QWidget *overlay)
    : QLabel(overlay)
{
    setObjectName(QStringLiteral("overlayNote"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("QLabel { color: white; background: rgba(40, 40, 40, 200);"
                                 " border-radius: 4px; padding: 3px 10px; }"));
    QFont small = font();
    small.setPixelSize(14);
    setFont(small);
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void OverlayNote::showFor(const QString &text, int milliseconds)
{
    setText(text);
    adjustSize();
    placeAtBottom();
    show();
    raise();
    // Starting the timer again while it runs restarts it, so a new note gets its full time rather
    // than what was left of the previous one.
    m_hideTimer.start(milliseconds);
}

void OverlayNote::placeAtBottom()
{
    const QWidget *overlay = parentWidget();
    // Centred across the parent and 6 pixels above its bottom edge; the place is worked out only
    // when a note is shown.
    move((overlay->width() - width()) / 2, overlay->height() - height() - 6);
}
