#include "drawingrules.h"

#include "common/inifile.h"

#include <QFont>
#include <QPainter>

std::optional<int> penWidthFromText(const QString &text)
{
    if (text.isEmpty())
        return 8;
    const std::optional<int> width = IniFile::parseInteger(text);
    if (!width)
        return std::nullopt;
    // A minus sign can only be pasted; a negative pen is drawn as the thinnest.
    return std::max(*width, 0);
}

bool widthKeyAllowed(QChar key)
{
    return key == QChar(8) || key == QChar(13) || (key >= QLatin1Char('0') && key <= QLatin1Char('9'));
}

bool isClosePress(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return button == Qt::RightButton && buttons == Qt::RightButton && held == Qt::NoModifier;
}

QRect eraserSquare(QPoint mouse)
{
    return QRect(mouse - QPoint(12, 12), QSize(24, 24));
}

QRect cornersRect(QPoint a, QPoint b)
{
    // Not QRect::normalized(), which moves the corners of a rectangle
    // dragged up and to the left by one pixel.
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QFont committedTextFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("SimSun")});
    font.setPixelSize(42 * 96 / 72);
    font.setBold(true);
    return font;
}

QImage magnifierSnapshot(const QImage &screen)
{
    // Margins and screen keep the screen's pixel density: the glass shows
    // the screen's own pixels enlarged, not a copy at logical resolution.
    const qreal ratio = screen.devicePixelRatio();
    const int marginX = qRound(magnifierMarginX * ratio);
    const int marginY = qRound(magnifierMarginY * ratio);
    QImage snapshot(screen.width() + 2 * marginX, screen.height() + 2 * marginY, QImage::Format_RGB32);
    // One even grey for the margins: the window lies mostly off the screen
    // whenever it shows them.
    snapshot.fill(QColor(0x80, 0x80, 0x80));
    {
        QPainter painter(&snapshot);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        QImage plain = screen;
        plain.setDevicePixelRatio(1.0);
        painter.drawImage(marginX, marginY, plain);
    }
    snapshot.setDevicePixelRatio(ratio);
    return snapshot;
}

QPoint magnifierWindowPos(QPoint mouse, QSize window)
{
    return mouse - QPoint(window.width() / 2, window.height() / 2);
}

QRect magnifierSource(QPoint mouse, QSize window, int factor)
{
    const int w = window.width();
    const int h = window.height();
    return QRect(w + mouse.x() - (w / 2) / factor, h + mouse.y() - (h / 2) / factor, w / factor, h / factor);
}
