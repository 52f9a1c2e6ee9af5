#include "emoticonchooser.h"

#include "emoticonwindow.h"
#include "chooserplacement.h"
#include "emoticonimage.h"

#include "app/launcherwindow.h"
#include "app/myfunction.h"
#include "app/services.h"
#include "app/shared.h"
#include "app/windowset.h"
#include "platform/platform.h"
#include "pointer/pointerwindow.h"

#include <QCloseEvent>
#include <QShowEvent>

namespace {

struct Cell
{
    const char *name;
    QRect rect;
};

// Four columns of a quarter and three rows of a third of the 336 x 210
// client area, inside a one-pixel border.
constexpr Cell cells[] = {
    {"png_img1", {1, 1, 83, 69}},    {"png_img2", {84, 1, 84, 69}},
    {"png_img3", {168, 1, 83, 69}},  {"gif_img1", {251, 1, 84, 69}},
    {"png_img4", {1, 70, 83, 69}},   {"gif_img2", {84, 70, 84, 69}},
    {"gif_img3", {168, 70, 83, 69}}, {"gif_img4", {251, 70, 84, 69}},
    {"png_img5", {1, 139, 83, 70}},  {"png_img6", {84, 139, 84, 70}},
    {"gif_img5", {168, 139, 83, 70}}, {"gif_img6", {251, 139, 84, 70}},
};

} // namespace

EmoticonChooser::EmoticonChooser(Services &services)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::WindowStaysOnTopHint)
    , m_services(services)
{
    setObjectName(QStringLiteral("bq_frm"));
    setWindowTitle(QStringLiteral("表情选择"));
    setFixedSize(336, 210);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    move(0, 0);
    for (const Cell &cell : cells) {
        auto *image = new EmoticonImage(QString::fromLatin1(cell.name), cell.rect, this);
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
    m_mouse = m_services.platform.cursorPos();
    move(chooserPosition(frameGeometry(), m_mouse, screenSize()));
    m_services.platform.keepAbove(JB_Frm, this);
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
    const QPoint wanted = chooserPosition(QRect(m_before, frame.size()), m_mouse, screenSize());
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
    Main_Frm->show();
}

void EmoticonChooser::throwEmoticon(QObject *Sender)
{
    // A display still up starts over with the new picture and direction.
    if (bqshow_Frm->isVisible())
        bqshow_Frm->hide();
    isgif = Sender->objectName().startsWith(QLatin1String("gif"), Qt::CaseSensitive);
    if (EmoticonImage *chosen = picture(Sender->objectName()))
        bqshow_Frm->assignPicture(chosen->resourcePath());
    bqshow_Frm->show();
    // Hidden, not closed: the launcher stays away until the glide is over.
    hide();
}
