/*
 * Runs the drawing tools on one screen of a given size, with no display. When KETANG_SCREEN is
 * unset, main runs this same program twice, once with 1024x768 and once with 3840x2160 in that
 * variable, and returns the sum of their failures. When it is set, main writes a one-screen
 * offscreen-platform config of that size, points QT_QPA_PLATFORM at it and runs the single test.
 * The test puts the mouse just inside the bottom-right corner, then opens the toolbar, draws a
 * line and opens and closes the magnifier there.
 */
#include "common/datafolder.h"
#include "app/launcherwindow.h"
#include "common/placement.h"
#include "common/services.h"
#include "common/sound.h"
#include "common/speech.h"
#include "app/windowset.h"
#include "drawing/drawingoverlay.h"
#include "drawing/drawingrules.h"
#include "drawing/drawingview.h"
#include "drawing/magnifier.h"
#include "drawing/drawingtoolbar.h"
#include "windowsetfixture.h"
#include "windowaccess.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The drawing tools on a small and on a very large screen. The process runs
// itself once per screen size, each time on an offscreen screen of that size.
class TestDrawingScreens : public QObject
{
    Q_OBJECT

private:
    RecordingWindowSystem m_platform;
    std::unique_ptr<WindowSetFixture> m_set;

    // The events go straight to the widget with one move between press and release. Local and
    // global positions are the same point, which holds for the view because it covers the screen
    // from (0,0).
    static void drag(QWidget *target, QPoint from, QPoint to)
    {
        QMouseEvent press(QEvent::MouseButtonPress, from, from, Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(target, &press);
        QMouseEvent move(QEvent::MouseMove, to, to, Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(target, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, to, Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(target, &release);
    }

private slots:
    void initTestCase()
    {
        m_set = std::make_unique<WindowSetFixture>(m_platform);
        launcher()->show();
    }

    void cleanupTestCase()
    {
        m_set.reset();
    }

    void toolsCoverTheWholeScreen()
    {
        const QSize screen = screenSize(m_platform);
        QCOMPARE(screen, QSize(qEnvironmentVariable("KETANG_SCREEN").section('x', 0, 0).toInt(),
                               qEnvironmentVariable("KETANG_SCREEN").section('x', 1, 1).toInt()));
        const QPoint corner(screen.width() - 3, screen.height() - 3);
        // Three pixels in from the bottom-right corner, so the toolbar and the magnifier are
        // opened where they are most likely to stick out of the screen.
        m_platform.cursor = corner;
        launcher()->startDrawing();
        QVERIFY(QRect(QPoint(0, 0), screen).contains(drawingToolbar()->geometry()));

        drawingToolbar()->chooseLine();
        QCOMPARE(drawingOverlay()->geometry(), QRect(QPoint(0, 0), screen));
        QCOMPARE(part<DrawingView>(drawingOverlay(), "view")->geometry(), QRect(QPoint(0, 0), screen));
        QCOMPARE(drawingOverlay()->snapshot().size(), screen);
        // The line runs 200 pixels left of the corner up to it, so the pixel 100 to the left is on
        // it.
        drag(part<DrawingView>(drawingOverlay(), "view"), corner - QPoint(200, 0), corner);
        QCOMPARE(drawingOverlay()->canvas().picture().pixel(corner - QPoint(100, 0)), QColor(Qt::red).rgb());

        drawingToolbar()->openMagnifier();
        // The magnifier's picture is the screen with a 320-pixel margin left and right and a
        // 250-pixel margin at top and bottom.
        QCOMPARE(magnifier()->screenImage().size(), screen + QSize(640, 500));
        // The window is centred on the mouse even at the corner, so it may reach past the screen
        // edge.
        QCOMPARE(magnifier()->pos(), corner - QPoint(160, 125));
        QVERIFY(magnifier()->screenImage().rect().contains(magnifierSource(corner, magnifier()->size(), 2)));
        const QImage shown = magnifier()->grab().toImage();
        QCOMPARE(shown.size(), QSize(320, 250));
        // A press at any point on the magnifier closes it.
        QMouseEvent press(QEvent::MouseButtonPress, QPoint(1, 1), QPoint(1, 1), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(magnifier(), &press);
        QVERIFY(!magnifier()->isVisible());
        drawingToolbar()->closeDrawing();
        QVERIFY(!drawingOverlay()->isVisible());
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("KETANG_SCREEN")) {
        int failures = 0;
        for (const char *size : {"1024x768", "3840x2160"}) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("KETANG_SCREEN"), QString::fromLatin1(size));
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            QStringList arguments;
            for (int i = 1; i < argc; ++i)
                arguments << QString::fromLocal8Bit(argv[i]);
            child.start(QString::fromLocal8Bit(argv[0]), arguments);
            child.waitForFinished(-1);
            // A crashed child counts as one failure.
            failures += child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;
        }
        return failures;
    }
    const QByteArray size = qgetenv("KETANG_SCREEN");
    QTemporaryDir configDir;
    const QString config = configDir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    file.open(QIODevice::WriteOnly);
    // The screen size is cut at the 'x' and put into the JSON as width and height.
    file.write("{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": " + size.split('x').at(0)
               + ", \"height\": " + size.split('x').at(1) + ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}");
    file.close();
    // Set before QApplication is built, because the platform is chosen when the application
    // starts.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestDrawingScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_drawing_screens.moc"
