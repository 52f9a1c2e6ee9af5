#include "textbox.h"

#include "drawingcanvas.h"
#include "drawingrules.h"
#include "drawingview.h"

#include <QKeyEvent>
#include <QLineEdit>

TextBox::TextBox(QLineEdit *edit, DrawingCanvas &canvas)
    : QObject(edit)
    , m_edit(edit)
    , m_canvas(canvas)
{
    m_edit->installEventFilter(this);
    m_edit->hide();
}

bool TextBox::isOpen() const
{
    return m_edit->isVisible();
}

void TextBox::open(QPoint at, const QColor &color)
{
    m_edit->move(at - pictureOffset(m_edit->parentWidget()));
    // The box shows the letters as large as they will be drawn. The face is
    // chosen here, not at start, so that it is read only when text is typed.
    QFont font = m_edit->font();
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(committedTextFont().pixelSize());
    m_edit->setFont(font);
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Text, color);
    m_edit->setPalette(palette);
    m_edit->show();
    m_edit->raise();
    m_edit->setFocus();
}

QRegion TextBox::commit(const QColor &color)
{
    const QPoint at = m_edit->pos() + pictureOffset(m_edit->parentWidget());
    const QRegion changed = m_canvas.drawText(at, m_edit->text(), committedTextFont(), color);
    discard();
    return changed;
}

void TextBox::discard()
{
    m_edit->clear();
    m_edit->hide();
}

bool TextBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit enterPressed();
            return true;
        }
        // Escape belongs to the box while it has the keyboard: it must not
        // reach the overlay and close it.
        if (key == Qt::Key_Escape)
            return true;
    }
    return QObject::eventFilter(watched, event);
}
