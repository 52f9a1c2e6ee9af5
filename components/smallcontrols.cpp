/*
 * Small controls: a framed colour swatch that emits clicked on a left release inside it, a pair of
 * auto-repeating arrow buttons that step a number in an associated line edit within bounds, and a
 * colour dialog shown with its own texts through a temporary translator. ColorChooser remembers
 * the last colour chosen and offers it as the starting colour next time.
 */
#include "smallcontrols.h"

#include "common/inifile.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QHash>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

ColorSwatch::ColorSwatch(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setCursor(Qt::PointingHandCursor);
}

void ColorSwatch::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // A disabled swatch keeps its colour but shows it faded.
    QColor fill = m_color;
    if (!isEnabled())
        fill.setAlpha(90);
    // The window brush goes under the fill so a faded colour blends with the palette rather than
    // with what was painted before.
    painter.fillRect(contentsRect(), palette().window());
    painter.fillRect(contentsRect(), fill);
    // The painter is ended before QFrame draws the sunken frame over the fill, since
    // QFrame::paintEvent opens its own painter on the same widget.
    painter.end();
    QFrame::paintEvent(event);
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

UpDownArrows::UpDownArrows(QLineEdit *associate, int minimum, int maximum, int position, QWidget *parent)
    : QWidget(parent)
    , m_associate(associate)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_position(position)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const auto &[arrow, delta] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
        auto *button = new QToolButton(this);
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setObjectName(delta > 0 ? QStringLiteral("up") : QStringLiteral("down"));
        connect(button, &QToolButton::clicked, this, [this, delta = delta] { step(delta); });
        layout->addWidget(button);
    }
}

void UpDownArrows::step(int delta)
{
    // Text that parses wins over the stored position and is clamped first. For example, with 0..10
    // a typed 15 becomes 10 and an up step stays at 10. Unparsable text steps from the last
    // position.
    if (const auto typed = IniFile::parseInteger(m_associate->text()))
        m_position = qBound(m_minimum, *typed, m_maximum);
    m_position = qBound(m_minimum, m_position + delta, m_maximum);
    m_associate->setText(QString::number(m_position));
}

namespace {

// Qt ships its dialogs in English; these are the texts of the colour dialog.
class ColorDialogTexts : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // Keys are the English source texts with their accelerator marks; OK and Cancel are listed
        // both with and without the & so either form is covered.
        static const QHash<QByteArray, QString> texts{
            {"Hu&e:", QStringLiteral("色调(&E):")}, {"&Sat:", QStringLiteral("饱和度(&S):")},
            {"&Val:", QStringLiteral("亮度(&V):")}, {"&Red:", QStringLiteral("红(&R):")},
            {"&Green:", QStringLiteral("绿(&G):")}, {"Bl&ue:", QStringLiteral("蓝(&U):")},
            {"A&lpha channel:", QStringLiteral("透明度(&L):")}, {"&HTML:", QStringLiteral("&HTML:")},
            {"&Basic colors", QStringLiteral("基本颜色(&B)")}, {"&Custom colors", QStringLiteral("自定义颜色(&C)")},
            {"&Add to Custom Colors", QStringLiteral("添加到自定义颜色(&A)")},
            {"&Pick Screen Color", QStringLiteral("从屏幕取色(&P)")},
            {"Select Color", QStringLiteral("颜色")},
            {"Cursor at %1, %2\nPress ESC to cancel", QStringLiteral("光标在 %1, %2\n按 Esc 取消")},
            {"OK", QStringLiteral("确定")}, {"&OK", QStringLiteral("确定")},
            {"Cancel", QStringLiteral("取消")}, {"&Cancel", QStringLiteral("取消")},
        };
        const QByteArray ctx(context);
        if (ctx != "QColorDialog" && ctx != "QPlatformTheme" && ctx != "QDialogButtonBox")
            return {};
        // An unknown text gives an empty string, which leaves Qt's own text in place.
        return texts.value(QByteArray(sourceText));
    }
    bool isEmpty() const override { return false; }
};

} // namespace

QColor chooseColor(QWidget *parent, const QColor &initial)
{
    ColorDialogTexts texts;
    // Installed only while the dialog is up: getColor runs modally and the translator lives on
    // this stack frame, so it is removed before returning.
    QCoreApplication::installTranslator(&texts);
    const QColor chosen = QColorDialog::getColor(initial, parent, QStringLiteral("颜色"),
                                                 QColorDialog::DontUseNativeDialog);
    QCoreApplication::removeTranslator(&texts);
    return chosen;
}

std::optional<QColor> ColorChooser::choose(QWidget *parent)
{
    const QColor chosen = chooseColor(parent, m_last);
    // A cancelled dialog gives an invalid colour, which leaves m_last as it was.
    if (!chosen.isValid())
        return std::nullopt;
    m_last = chosen;
    return chosen;
}
