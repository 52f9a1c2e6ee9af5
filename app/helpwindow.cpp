#include "helpwindow.h"

#include "platform/keyboardreturn.h"

#include "common/datafolder.h"
#include "common/placement.h"
#include "common/services.h"
#include "contactdetails.h"
#include "helppage.h"
#include "windowset.h"

#include "platform/platform.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

QFont songti(int pixelSize)
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A contact line as wide as its text, shortened with "…" where a long
// address would run under the logo; the whole text is its tooltip then.
void fitLine(QLabel *line, const QPoint &at, int right)
{
    line->move(at);
    line->adjustSize();
    if (line->geometry().right() < right)
        return;
    line->setToolTip(line->text());
    line->setText(line->fontMetrics().elidedText(line->text(), Qt::ElideRight, right - at.x() - 4));
    line->setFixedWidth(right - at.x());
}

} // namespace

HelpWindow::HelpWindow(Services &services)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_services(services)
{
    // Opened to be read and closed by its title bar: a managed window that
    // the window manager activates above the slideshow while it is open.
    new KeyboardReturn(this, services.keyboard);
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("使用帮助"));
    resize(710, 574);
    setFont(songti(19));
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setBackgroundRole(QPalette::Base);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
}

void HelpWindow::buildPage()
{
    // Built at the first showing: the screenshots are not needed at start.
    m_built = true;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("helpPage"));
    page->setFixedSize(helpPageSize());
    // The lines take their size from their text before the page is put in
    // the window: they must measure it in the window's font.
    page->setFont(font());
    page->setAutoFillBackground(true);
    for (const HelpElement &element : helpPageElements()) {
        QLabel *label = nullptr;
        switch (element.kind) {
        case HelpElement::Title:
        case HelpElement::TextLine:
            label = plainLabel(element.text, page);
            label->setFont(songti(20));
            label->adjustSize();
            break;
        case HelpElement::Picture: {
            label = new QLabel(page);
            label->setFixedSize(element.size);
            label->setScaledContents(true);
            const QPixmap shot(element.image);
            if (shot.isNull())
                label->setStyleSheet(QStringLiteral("background: #f2f2f2; border: 1px solid #d0d0d0;"));
            else
                label->setPixmap(shot);
            break;
        }
        }
        label->move(element.at);
    }

    m_contactButton = new QPushButton(QIcon(QStringLiteral(":/help/contact.png")), QStringLiteral("有事Q我"), page);
    m_contactButton->setObjectName(QStringLiteral("contactButton"));
    m_contactButton->setGeometry(514, 3, 170, 33);
    m_contactButton->setCursor(Qt::PointingHandCursor);
    m_contactButton->setDefault(true);
    connect(m_contactButton, &QPushButton::clicked, this, &HelpWindow::openContact);
    buildContactBlock(page);
    m_scroll->setWidget(page);
}

void HelpWindow::buildContactBlock(QWidget *page)
{
    // The logo stands at the right, clear of the lines, which take the width
    // of their text: an e-mail address or a web link can be long.
    auto *logo = new QLabel(page);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setPixmap(QPixmap(QStringLiteral(":/help/logo.png")));
    logo->setGeometry(kHelpPageWidth - 105 - 8, 2981, 105, 105);

    const ContactDetails details = ContactDetails::read();
    const QStringList lines = {
        details.credit.isEmpty() ? QStringLiteral("课堂助手：上课演示的好帮手") : details.credit,
        details.email.isEmpty() ? QStringLiteral("使用说明：数据文件夹中的 README.md") : QStringLiteral("电子邮件：") + details.email,
        details.phone.isEmpty() ? QStringLiteral("联系方式可填写在数据文件夹的 contact.ini 中") : QStringLiteral("电话：") + details.phone,
    };
    int y = 2990;
    for (int i = 0; i < lines.size(); ++i) {
        QLabel *line = plainLabel(lines.at(i), page);
        line->setObjectName(QStringLiteral("contactLine%1").arg(i + 1));
        fitLine(line, {26, y}, logo->x() - 8);
        y += line->height() + 1;
    }
    const bool haveWeb = !openableLink(details.web).isEmpty();
    m_webLink = plainLabel(haveWeb ? details.web : QStringLiteral("打开使用说明"), page);
    m_webLink->setObjectName(QStringLiteral("webLink"));
    fitLine(m_webLink, {28, y}, logo->x() - 8);
    m_webLink->setStyleSheet(QStringLiteral("color: red;"));
    m_webLink->setCursor(Qt::PointingHandCursor);
    m_webLink->installEventFilter(this);

    // Where the teacher's lists, settings and sounds are, to back them up.
    QLabel *folder = plainLabel(QStringLiteral("数据文件夹：") + QDir::toNativeSeparators(DataFolder::folder()), page);
    folder->setObjectName(QStringLiteral("dataFolderLine"));
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fitLine(folder, {28, 3100}, kHelpPageWidth - 8);
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_webLink && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        openWebLink();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void HelpWindow::showInFront()
{
    show();
    raise();
    m_services.keyboard.activateWindow(winId());
}

void HelpWindow::showEvent(QShowEvent *event)
{
    if (!m_built)
        buildPage();
    QWidget::showEvent(event);
    if (!event->spontaneous())
        onShown();
}

void HelpWindow::onShown()
{
    move(centredIn(size(), screenAreaUnderMouse(m_services.mouse)));
    m_services.stacking.keepAbove(this, nullptr);
    keepPointerAbove(m_services, this);
    m_scroll->verticalScrollBar()->setValue(0);
}

void HelpWindow::open(const QString &link)
{
    // A link from the settings opens only when it is a web or file address;
    // otherwise the program's own documentation does.
    const QUrl url = openableLink(link);
    m_services.desktop.openWithDesktop((url.isEmpty() ? localReadme() : url).toString());
}

void HelpWindow::openWebLink()
{
    open(ContactDetails::read().web);
}

void HelpWindow::openContact()
{
    open(ContactDetails::read().messenger);
}
