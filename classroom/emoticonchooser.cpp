#include "emoticonchooser.h"

#include "platform/keyboardreturn.h"
#include "emoticonwindow.h"
#include "chooserplacement.h"
#include "emoticonimage.h"

#include "common/placement.h"
#include "common/services.h"
#include "platform/platform.h"

#include <QCloseEvent>
#include <QShowEvent>

namespace {

struct Cell
{
    const char *name;
    const char *resource;
    bool animated;
    QRect rect;
};

// Four columns of a quarter and three rows of a third of the 336 x 210
// client area, inside a one-pixel border. The object names are for tests.
constexpr Cell cells[] = {
    {"thumbs-up", ":/emoticons/thumbs-up.png", false, {1, 1, 83, 69}},
    {"broad-grin", ":/emoticons/broad-grin.png", false, {84, 1, 84, 69}},
    {"contented", ":/emoticons/contented.png", false, {168, 1, 83, 69}},
    {"laughing", ":/emoticons/laughing.gif", true, {251, 1, 84, 69}},
    {"crying", ":/emoticons/crying.png", false, {1, 70, 83, 69}},
    {"cat", ":/emoticons/cat.gif", true, {84, 70, 84, 69}},
    {"panda", ":/emoticons/panda.gif", true, {168, 70, 83, 69}},
    {"sweat", ":/emoticons/sweat.gif", true, {251, 70, 84, 69}},
    {"thumbs-down", ":/emoticons/thumbs-down.png", false, {1, 139, 83, 70}},
    {"angry", ":/emoticons/angry.png", false, {84, 139, 84, 70}},
    {"signs", ":/emoticons/signs.gif", true, {168, 139, 83, 70}},
    {"blushing", ":/emoticons/blushing.gif", true, {251, 139, 84, 70}},
};

} // namespace

EmoticonChooser::EmoticonChooser(Services &services)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::WindowStaysOnTopHint)
    , m_services(services)
{
    new KeyboardReturn(this, services.keyboard);
    setObjectName(QStringLiteral("emoticonChooser"));
    setWindowTitle(QStringLiteral("表情选择"));
    setFixedSize(336, 210);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    move(0, 0);
    for (const Cell &cell : cells) {
        auto *image = new EmoticonImage(QString::fromLatin1(cell.resource), cell.animated, cell.rect, this);
        image->setObjectName(QString::fromLatin1(cell.name));
        connect(image, &EmoticonImage::clicked, this, [this, image] { throwEmoticon(image); });
    }
    m_placing.setInterval(20);
    connect(&m_placing, &QTimer::timeout, this, &EmoticonChooser::keepPlaced);
}

EmoticonImage *EmoticonChooser::picture(const QString &name) const
{
    return findChild<EmoticonImage *>(name, Qt::FindDirectChildrenOnly);
}

void EmoticonChooser::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        onShown();
}

void EmoticonChooser::onShown()
{
    // The rule looks at where the chooser stood before this showing.
    m_before = frameGeometry().topLeft();
    m_mouse = m_services.mouse.cursorPos();
    move(chooserPosition(frameGeometry(), m_mouse, screenAreaAt(m_mouse)));
    keepPointerAbove(m_services, this);
    m_sinceShow.start();
    m_placing.start();
}

void EmoticonChooser::keepPlaced()
{
    // Before its first showing nobody knows the size of the title bar, so
    // the window manager puts the client area where the frame should be,
    // and a chooser near the bottom would reach below the screen.
    if (!isVisible() || m_sinceShow.elapsed() > 1000) {
        m_placing.stop();
        return;
    }
    const QRect frame = frameGeometry();
    if (frame.size() == size())
        return;
    const QPoint wanted = chooserPosition(QRect(m_before, frame.size()), m_mouse, screenAreaAt(m_mouse));
    if (frame.topLeft() != wanted)
        move(wanted);
    else
        m_placing.stop(); // in place: from now on only the teacher moves it
}

void EmoticonChooser::closeEvent(QCloseEvent *event)
{
    onClosed();
    event->accept();
}

void EmoticonChooser::onClosed()
{
    emit finished();
}

void EmoticonChooser::throwEmoticon(EmoticonImage *chosen)
{
    // A display still up starts over with the new picture and direction.
    if (m_thrown->isVisible())
        m_thrown->hide();
    m_thrown->assignPicture(chosen->resourcePath(), chosen->isAnimated());
    m_thrown->show();
    // Hidden, not closed: the launcher stays away until the glide is over.
    hide();
}
