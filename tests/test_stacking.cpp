// Our windows over a focused full-screen slideshow of another program, under
// whichever window manager tools/test started: they stay visible above it,
// never keep its keyboard, and Escape through the real keyboard closes the
// windows that must hear it.

#include "testsupport.h"
#include "windowaccess.h"
#include "windowsetfixture.h"
#include "x11support.h"

#include "app/launcherwindow.h"
#include "classroom/countdownwindow.h"
#include "classroom/searchlightwindow.h"
#include "components/picturebutton.h"
#include "drawing/drawingoverlay.h"
#include "drawing/drawingtoolbar.h"
#include "drawing/drawingview.h"
#include "platform/platform.h"

#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

class Slideshow
{
public:
    Slideshow()
    {
        m_process.start(QStringLiteral(SLIDESHOW_PROGRAM), {QStringLiteral("--log"), logPath(), QStringLiteral("--raise-on-key")});
        QTRY_VERIFY_WITH_TIMEOUT(log().contains("focus-in"), 10000);
        QTest::qWait(300);
    }
    ~Slideshow()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    QString logPath() const { return m_dir.filePath(QStringLiteral("slides.log")); }
    QByteArray log() const
    {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    int pageDowns() const { return log().count("key Next"); }
    quint32 window() const
    {
        const QByteArray text = log();
        const int at = text.indexOf("window 0x");
        return at < 0 ? 0 : text.mid(at + 9, 10).split('\n').first().toUInt(nullptr, 16);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

// Children of the root, bottom to top.
QList<quint32> stacking()
{
    QList<quint32> order;
    const QStringList lines = x11::run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")}).split('\n');
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("0x")))
            order.prepend(trimmed.section(' ', 0, 0).toUInt(nullptr, 16)); // xwininfo lists top first
    }
    return order;
}

// The slideshow's own window or the frame the window manager put around it.
int slideshowDepth(quint32 window)
{
    const QList<quint32> order = stacking();
    for (int i = 0; i < order.size(); ++i) {
        const QString tree = x11::run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(order[i]), QStringLiteral("-children")});
        if (order[i] == window || tree.contains(QStringLiteral("0x%1").arg(window, 0, 16)))
            return i;
    }
    return -1;
}

bool above(QWidget *ours, const Slideshow &show)
{
    const int depth = stacking().indexOf(quint32(ours->winId()));
    return depth > slideshowDepth(show.window());
}

void pressKey(const char *key)
{
    x11::xdotool({QStringLiteral("key"), QLatin1String(key)});
}

} // namespace

class TestStacking : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_windows = std::make_unique<WindowSetFixture>(Platform::instance());
        launcher()->show();
        QVERIFY(QTest::qWaitForWindowExposed(launcher()));
        // The slideshow starts after us, as it does in a lesson.
        m_show = std::make_unique<Slideshow>();
    }
    void cleanup()
    {
        m_show.reset();
        m_windows.reset();
    }

    void windowsStayAboveTheSlideshow_data();
    void windowsStayAboveTheSlideshow();
    void escapeClosesAndSlidesGetTheKeys_data();
    void escapeClosesAndSlidesGetTheKeys();

private:
    std::unique_ptr<WindowSetFixture> m_windows;
    std::unique_ptr<Slideshow> m_show;
};

void TestStacking::windowsStayAboveTheSlideshow_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("launcher") << "launcher";
    QTest::newRow("countdown") << "countdown";
    QTest::newRow("drawing toolbar") << "toolbar";
}

void TestStacking::windowsStayAboveTheSlideshow()
{
    QFETCH(QString, window);
    QWidget *ours = launcher();
    if (window == QLatin1String("countdown")) {
        countdown()->start(QStringLiteral("1分0秒"));
        ours = countdown();
    } else if (window == QLatin1String("toolbar")) {
        drawingToolbar()->show();
        ours = drawingToolbar();
    }
    QTRY_VERIFY(ours->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(above(ours, *m_show), 3000);
    // The slideshow turns a slide and raises itself.
    const int before = m_show->pageDowns();
    pressKey("Next");
    QTRY_COMPARE(m_show->pageDowns(), before + 1);
    QTest::qWait(200);
    QVERIFY(above(ours, *m_show));
    QVERIFY(above(launcher(), *m_show));
}

void TestStacking::escapeClosesAndSlidesGetTheKeys_data()
{
    QTest::addColumn<QString>("tool");
    QTest::newRow("searchlight") << "searchlight";
    QTest::newRow("doodle") << "doodle";
    QTest::newRow("drawing") << "drawing";
    QTest::newRow("drawing after the text tool") << "text";
}

void TestStacking::escapeClosesAndSlidesGetTheKeys()
{
    QFETCH(QString, tool);
    QWidget *window = drawingOverlay();
    if (tool == QLatin1String("searchlight")) {
        window = searchlight();
        searchlight()->show();
    } else if (tool == QLatin1String("doodle")) {
        pointerState().doodleMode = true;
        drawingOverlay()->show();
    } else {
        pointerState().doodleMode = false;
        drawingToolbar()->show();
        QVERIFY(QTest::qWaitForWindowExposed(drawingToolbar()));
        QTest::mouseClick(tool == QLatin1String("text") ? part<PictureButton>(drawingToolbar(), "textButton") : part<PictureButton>(drawingToolbar(), "penButton"),
                          Qt::LeftButton);
    }
    QTRY_VERIFY(window->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY_WITH_TIMEOUT(above(window, *m_show), 3000);
    QTest::qWait(300);
    if (tool == QLatin1String("text")) {
        QTest::mouseClick(part<DrawingView>(drawingOverlay(), "view"), Qt::LeftButton, {}, QPoint(400, 400));
        QTRY_VERIFY(part<QLineEdit>(drawingOverlay(), "textEdit")->isVisible());
        x11::xdotool({QStringLiteral("type"), QStringLiteral("ab")});
        pressKey("Escape"); // drops the typed text
        QTRY_VERIFY(!part<QLineEdit>(drawingOverlay(), "textEdit")->isVisible());
        QVERIFY(drawingOverlay()->isVisible());
    }
    pressKey("Escape");
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 3000);
    if (drawingToolbar()->isVisible())
        QTest::mouseClick(part<PictureButton>(drawingToolbar(), "closeButton"), Qt::LeftButton);
    QTest::qWait(300);
    const int before = m_show->pageDowns();
    pressKey("Next");
    QTRY_COMPARE_WITH_TIMEOUT(m_show->pageDowns(), before + 1, 3000);
}

QTEST_MAIN(TestStacking)
#include "test_stacking.moc"
