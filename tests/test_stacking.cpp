// Our windows over a focused full-screen slideshow of another program, under
// whichever window manager tools/test started: they stay visible above it,
// never keep its keyboard, and Escape through the real keyboard closes the
// windows that must hear it.

#include "testsupport.h"
#include "windowaccess.h"
#include "windowsetfixture.h"
#include "x11support.h"

#include "app/exitslide.h"
#include "app/helpwindow.h"
#include "app/launcherwindow.h"
#include "classroom/countdownwindow.h"
#include "classroom/emoticonchooser.h"
#include "classroom/emoticonimage.h"
#include "classroom/emoticonwindow.h"
#include "classroom/searchlightwindow.h"
#include "components/picturebutton.h"
#include "drawing/drawingoverlay.h"
#include "drawing/drawingtoolbar.h"
#include "drawing/drawingview.h"
#include "drawing/magnifier.h"
#include "platform/platform.h"
#include "platform/windowsystem.h"
#include "pointer/pointercommands.h"
#include "pointer/pointerwindow.h"
#include "rollcall/rollcall.h"

#include <QColorDialog>
#include <QPdfWriter>
#include <QPainter>

#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the slideshow helper program with its log in a temporary folder, and answers every question
// about it by re-reading that log: whether it is up, how many Next keys it has taken, and which X
// window it shows.
class Slideshow
{
public:
    enum class Kind { Managed, Unmanaged };
    // The constructor returns only once the log shows "focus-in" (managed) or "mapped"
    // (unmanaged), within 10 s. With --raise-on-key, the helper restacks itself on each key it
    // gets.
    explicit Slideshow(Kind kind = Kind::Managed)
    {
        QStringList arguments{QStringLiteral("--log"), logPath(), QStringLiteral("--raise-on-key")};
        if (kind == Kind::Unmanaged)
            arguments << QStringLiteral("--unmanaged");
        m_process.start(QStringLiteral(SLIDESHOW_PROGRAM), arguments);
        // Without a window manager's placing, nothing gives it the focus.
        QTRY_VERIFY_WITH_TIMEOUT(log().contains(kind == Kind::Managed ? "focus-in" : "mapped"), 10000);
        QTest::qWait(300);
    }
    // Kills the helper and waits for it, so no slideshow outlives its test or stays stacked under
    // the next one.
    ~Slideshow()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    QString logPath() const { return m_dir.filePath(QStringLiteral("slides.log")); }
    // Reads the whole file on each call. It gives an empty array while the file cannot be opened,
    // so the QTRY waits on it simply retry.
    QByteArray log() const
    {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Counts every "key Next" in the log, so the number only grows. Callers compare it with a
    // count taken just before their key press.
    int pageDowns() const { return log().count("key Next"); }
    quint32 window() const
    {
        const QByteArray text = log();
        const int at = text.indexOf("window 0x");
        // Skips the 9 characters of "window 0x", keeps up to the line's end and parses hex:
        // "window 0x1a00003\n" gives 0x1a00003. It gives 0 when no such line exists yet.
        return at < 0 ? 0 : text.mid(at + 9, 10).split('\n').first().toUInt(nullptr, 16);
    }

private:
    // Declared before m_process, so it is destroyed after it: the log's folder stays until the
    // helper has been killed.
    QTemporaryDir m_dir;
    QProcess m_process;
};

// Children of the root, bottom to top.
QList<quint32> stacking()
{
    QList<quint32> order;
    // With -root -children, xwininfo lists the root's children top first, one per line starting
    // with the hex id. Prepending each one turns the list around to bottom first.
    const QStringList lines = x11::run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")}).split('\n');
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("0x")))
            order.prepend(trimmed.section(' ', 0, 0).toUInt(nullptr, 16)); // xwininfo lists top first
    }
    return order;
}

// Where a window stands among the children of the root, bottom first: the
// window itself, or the frame a window manager put around it.
int depthOf(quint32 window)
{
    // A window with no frame, like the unmanaged slideshow, is a direct child of the root.
    // Otherwise the first root child whose own listing names the id is taken as its frame. The
    // result is -1 if neither is found.
    const QList<quint32> order = stacking();
    if (const int own = order.indexOf(window); own >= 0)
        return own;
    // Each root child costs one xwininfo run, so this search is slow on a crowded screen.
    for (int i = 0; i < order.size(); ++i) {
        const QString tree = x11::run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(order[i]), QStringLiteral("-children")});
        if (tree.contains(QStringLiteral("0x%1").arg(window, 0, 16)))
            return i;
    }
    return -1;
}

bool above(QWidget *ours, quint32 slideshow)
{
    // Compares the two indices: a slideshow frame at 3 and ours at 5 gives true. If our window is
    // found nowhere (-1), it is never above.
    return depthOf(quint32(ours->winId())) > depthOf(slideshow);
}

bool above(QWidget *ours, const Slideshow &show)
{
    // Takes the slideshow's window id from its log on each call.
    return above(ours, show.window());
}

// The first of our top-level windows with that object name that is on screen.
QWidget *shownWindow(const char *name)
{
    // Only visible windows count, so a hidden announcement left built reads as nullptr.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() == QLatin1String(name))
            return widget;
    }
    return nullptr;
}

// A presentation of two plain pages, red then blue, as a real PDF.
QString writePresentation(const QString &folder)
{
    const QString path = folder + QStringLiteral("/lesson.pdf");
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setPageMargins({});
    // The painter and writer end as the function returns, which finishes the file before the
    // viewer opens it. Zero margins let each page's colour fill the screen centre that
    // overARealPresentationProgram samples.
    QPainter painter(&writer);
    painter.fillRect(painter.viewport(), QColor(200, 30, 30));
    writer.newPage();
    painter.fillRect(painter.viewport(), QColor(30, 30, 200));
    return path;
}

void pressKey(const char *key)
{
    // The key goes through the X server to whichever window has the focus, not to a Qt widget.
    // This is what shows who really holds the keyboard.
    x11::xdotool({QStringLiteral("key"), QLatin1String(key)});
}

} // namespace

// Every row starts from init(): a fresh window set, a shown launcher, and a focused managed
// slideshow mapped after it.
class TestStacking : public QObject
{
    Q_OBJECT

    // The window system as the program loads it.
    const std::unique_ptr<WindowSystem> m_system = WindowSystem::load();
private slots:
    void init()
    {
        // QtTest skips cleanup() after a failed init(): what that one built
        // goes first, or two window sets would share the class database.
        cleanup();
        // Each fixture is built on the same loaded WindowSystem, which lives as long as the test
        // object.
        m_windows = std::make_unique<WindowSetFixture>(*m_system);
        launcher()->show();
        QVERIFY(QTest::qWaitForWindowExposed(launcher()));
        // The slideshow starts after us, as it does in a lesson.
        m_show = std::make_unique<Slideshow>();
    }
    // Also safe with nothing built: resetting an empty pointer does nothing. The slideshow is
    // killed before our windows are torn down.
    void cleanup()
    {
        m_show.reset();
        m_windows.reset();
    }

    void windowsStayAboveTheSlideshow_data();
    void windowsStayAboveTheSlideshow();
    void escapeClosesAndSlidesGetTheKeys_data();
    void escapeClosesAndSlidesGetTheKeys();
    void toolsShowAboveTheSlidesAndGiveTheKeysBack_data();
    void toolsShowAboveTheSlidesAndGiveTheKeysBack();
    void overARealPresentationProgram();
    void pointerFollowingTheMouseStaysAboveANewSlideshow();
    void menuStaysAboveTheLauncher();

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

// The launcher is the default window. The countdown gets a full minute so it stays up through the
// checks.
void TestStacking::windowsStayAboveTheSlideshow()
{
    QFETCH(QString, window);
    QWidget *ours = launcher();
    if (window == QLatin1String("countdown")) {
        countdown()->start(std::chrono::minutes(1));
        ours = countdown();
    } else if (window == QLatin1String("toolbar")) {
        drawingToolbar()->show();
        ours = drawingToolbar();
    }
    QTRY_VERIFY(ours->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(above(ours, *m_show), 3000);
    // The slideshow turns a slide and raises itself.
    const int before = m_show->pageDowns();
    // The helper counts the key only if it has the focus, and it raises itself on it. The later
    // checks show that we restack above it again, and that we did not take the keyboard.
    pressKey("Next");
    QTRY_COMPARE(m_show->pageDowns(), before + 1);
    // Gives our windows time to answer the helper's raise before the stacking is read.
    QTest::qWait(200);
    QVERIFY(above(ours, *m_show));
    QVERIFY(above(launcher(), *m_show));
}

void TestStacking::pointerFollowingTheMouseStaysAboveANewSlideshow()
{
    // While the pointer follows the mouse, its own moves are reported like
    // any restacking; a window that another program maps on top of
    // everything meanwhile is still pushed below it before the hand rests.
    pointerState().setMode(PointerState::Mode::Off);
    // startPointer(false) toggles the pointer, so this call shows it and the call at the end puts
    // it away.
    testWindows->pointerCommands()->startPointer(false);
    QTRY_VERIFY(pointerWindow()->isVisible());
    QStringList steps{"mousemove", "300", "300"};
    // 500 steps, 10 ms apart: 20 steps of 4 px right, then 20 of 4 px left, each 1 px down. That
    // keeps the hand moving for more than five seconds. "--" keeps "-4" from being read as an
    // option.
    for (int i = 0; i < 500; ++i)
        steps << "mousemove_relative" << "--" << (i % 40 < 20 ? "4" : "-4") << "1" << "sleep" << "0.01";
    QProcess mouse;
    mouse.start(QStringLiteral("xdotool"), steps);
    QTest::qWait(300);
    // The unmanaged slideshow maps straight on top of the root's children, with no window manager
    // to place it.
    const Slideshow unmanaged(Slideshow::Kind::Unmanaged);
    QTRY_VERIFY_WITH_TIMEOUT(above(pointerWindow(), unmanaged), 1000);
    // If xdotool had already ended, the pointer might have been raised only because the hand came
    // to rest.
    QVERIFY2(mouse.state() == QProcess::Running, "the mouse rested before the check");
    mouse.kill();
    mouse.waitForFinished();
    testWindows->pointerCommands()->startPointer(false);
}

void TestStacking::menuStaysAboveTheLauncher()
{
    // The windows kept in front are raised again as the mouse leaves the
    // apple for its menu; the menu, and the submenu opened from it, must
    // still cover them.
    const QPoint apple = launcher()->frameGeometry().center();
    x11::xdotool({QStringLiteral("mousemove"), QString::number(apple.x()), QString::number(apple.y())});
    QTRY_VERIFY(launcher()->underMouse());
    x11::xdotool({QStringLiteral("click"), QStringLiteral("3")});
    QTRY_VERIFY(QApplication::activePopupWidget());
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QTest::qWait(300);
    // The launcher's id is compared directly, since the launcher is one of the windows kept in
    // front.
    QVERIFY(above(menu, quint32(launcher()->winId())));
    QMenu *countdownMenu = launcher()->submenu(MainMenuItem::Countdown);
    menu->setActiveAction(countdownMenu->menuAction());
    // The submenu is opened from the keyboard, so the mouse stays free to go back to the apple.
    pressKey("Right");
    QTRY_VERIFY(countdownMenu->isVisible());
    // Returning to the apple triggers the re-raise of the kept-in-front windows while both menus
    // are open.
    x11::xdotool({QStringLiteral("mousemove"), QString::number(apple.x()), QString::number(apple.y())});
    QTest::qWait(300);
    QVERIFY(above(countdownMenu, quint32(launcher()->winId())));
    QVERIFY(above(countdownMenu, quint32(menu->winId())));
    menu->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void TestStacking::escapeClosesAndSlidesGetTheKeys_data()
{
    QTest::addColumn<QString>("tool");
    QTest::newRow("searchlight") << "searchlight";
    QTest::newRow("doodle") << "doodle";
    QTest::newRow("drawing") << "drawing";
    QTest::newRow("drawing after the text tool") << "text";
    QTest::newRow("drawing after the magnifier") << "magnifier";
    QTest::newRow("drawing after a colour dialog") << "colour";
    QTest::newRow("drawing after the pen width box") << "width";
}

void TestStacking::escapeClosesAndSlidesGetTheKeys()
{
    QFETCH(QString, tool);
    // Every tool but the searchlight closes the drawing overlay with Escape. The pen and text
    // buttons are what bring the overlay up.
    QWidget *window = drawingOverlay();
    if (tool == QLatin1String("searchlight")) {
        window = searchlight();
        searchlight()->show();
    } else if (tool == QLatin1String("doodle")) {
        pointerState().setMode(PointerState::Mode::Doodle);
        drawingOverlay()->show();
    } else {
        // Rows after the toolbar start from pointer mode Off; only the doodle row enters the
        // overlay through Doodle mode.
        pointerState().setMode(PointerState::Mode::Off);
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
        // A click at (400, 400) in the view opens the text box. The first Escape only drops the
        // typed text, so the Escape at 332 must still close the overlay.
        QTest::mouseClick(part<DrawingView>(drawingOverlay(), "view"), Qt::LeftButton, {}, QPoint(400, 400));
        QTRY_VERIFY(part<QLineEdit>(drawingOverlay(), "textEdit")->isVisible());
        x11::xdotool({QStringLiteral("type"), QStringLiteral("ab")});
        pressKey("Escape"); // drops the typed text
        QTRY_VERIFY(!part<QLineEdit>(drawingOverlay(), "textEdit")->isVisible());
        QVERIFY(drawingOverlay()->isVisible());
    } else if (tool == QLatin1String("magnifier")) {
        QTest::mouseClick(part<PictureButton>(drawingToolbar(), "magnifierButton"), Qt::LeftButton);
        QTRY_VERIFY(magnifier()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(magnifier()));
        // A click inside the magnifier puts it away. What is left checks that the overlay takes
        // the keys back afterwards.
        QTest::mouseClick(magnifier(), Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(!magnifier()->isVisible());
        QTest::qWait(300);
    } else if (tool == QLatin1String("colour")) {
        // The dialog is modal: it is cancelled with Escape from inside.
        bool dialogSeen = false;
        // mouseClick does not return while the modal dialog runs its own loop. This timer fires
        // inside that loop, notes which modal widget is up, and cancels it.
        QTimer::singleShot(800, [&] {
            dialogSeen = qobject_cast<QColorDialog *>(QApplication::activeModalWidget()) != nullptr;
            pressKey("Escape");
        });
        QTest::mouseClick(part<ColorSwatch>(drawingToolbar(), "penColorSwatch"), Qt::LeftButton);
        QVERIFY(dialogSeen);
        QTest::qWait(300);
    } else if (tool == QLatin1String("width")) {
        QLineEdit *width = part<QLineEdit>(drawingToolbar(), "penWidthEdit");
        // Leaves the keyboard focus in the toolbar's edit box. The Escape at 332 must close the
        // overlay from there.
        QTest::mouseClick(width, Qt::LeftButton);
        QTRY_VERIFY(width->hasFocus());
    }
    if (tool != QLatin1String("searchlight") && tool != QLatin1String("doodle"))
        QVERIFY(drawingOverlay()->isVisible());
    // Goes through the real keyboard, so it reaches the window only if that window holds the
    // focus.
    pressKey("Escape");
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 3000);
    if (drawingToolbar()->isVisible())
        QTest::mouseClick(part<PictureButton>(drawingToolbar(), "closeButton"), Qt::LeftButton);
    QTest::qWait(300);
    const int before = m_show->pageDowns();
    pressKey("Next");
    // The slideshow counting Next shows the keyboard went back to it once our windows closed.
    QTRY_COMPARE_WITH_TIMEOUT(m_show->pageDowns(), before + 1, 3000);
}

void TestStacking::toolsShowAboveTheSlidesAndGiveTheKeysBack_data()
{
    QTest::addColumn<QString>("tool");
    QTest::newRow("roll call") << "roll call";
    QTest::newRow("phrase") << "phrase";
    QTest::newRow("emoticon") << "emoticon";
    QTest::newRow("countdown to its end") << "countdown";
    QTest::newRow("pointer") << "pointer";
    QTest::newRow("help") << "help";
    QTest::newRow("exit slide") << "exit";
}

void TestStacking::toolsShowAboveTheSlidesAndGiveTheKeysBack()
{
    QFETCH(QString, tool);
    // Whether each window of the tool was seen above the slides while it
    // was up; announcements run inside their own pauses, so they are
    // looked at from a timer.
    bool seenAbove = false;
    QTimer lookAtAnnouncement;
    // The flag only ever turns true, so a single sight of the announcement above the slides is
    // enough.
    connect(&lookAtAnnouncement, &QTimer::timeout, this, [&] {
        if (QWidget *text = shownWindow("announcement"))
            seenAbove = seenAbove || above(text, *m_show);
    });
    if (tool == QLatin1String("roll call") || tool == QLatin1String("phrase")) {
        // Polling at 200 ms; callName and sayPhrase return only once their announcement is over.
        lookAtAnnouncement.start(200);
        if (tool == QLatin1String("roll call"))
            rollCall()->callName(QStringLiteral("王小明"));
        else
            rollCall()->sayPhrase(QStringLiteral("你真棒"));
        QTRY_VERIFY(!shownWindow("announcement"));
        lookAtAnnouncement.stop();
    } else if (tool == QLatin1String("emoticon")) {
        emoticonChooser()->show();
        QVERIFY(QTest::qWaitForWindowExposed(emoticonChooser()));
        // Emits the picture's signal directly instead of clicking it.
        emoticonChooser()->picture(QStringLiteral("broad-grin"))->clicked();
        QTRY_VERIFY(emoticonWindow()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(above(emoticonWindow(), *m_show), 3000);
        seenAbove = true;
        // The emoticon window is expected to go by itself within 15 s; the one-second countdown at
        // 386 likewise.
        QTRY_VERIFY_WITH_TIMEOUT(!emoticonWindow()->isVisible(), 15000);
    } else if (tool == QLatin1String("countdown")) {
        countdown()->start(std::chrono::seconds(1));
        QTRY_VERIFY_WITH_TIMEOUT(above(countdown(), *m_show), 3000);
        seenAbove = true;
        QTRY_VERIFY_WITH_TIMEOUT(!countdown()->isVisible(), 15000);
    } else if (tool == QLatin1String("pointer")) {
        pointerState().setMode(PointerState::Mode::Off);
        testWindows->pointerCommands()->startPointer(false);
        QTRY_VERIFY(pointerWindow()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(above(pointerWindow(), *m_show), 3000);
        seenAbove = true;
        testWindows->pointerCommands()->startPointer(false); // the same command puts it away
        QTRY_VERIFY(!pointerWindow()->isVisible());
    } else if (tool == QLatin1String("help")) {
        launcher()->showHelp();
        QTRY_VERIFY(helpWindow()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(above(helpWindow(), *m_show), 3000);
        seenAbove = true;
        helpWindow()->close();
        QTRY_VERIFY(!helpWindow()->isVisible());
    } else if (tool == QLatin1String("exit")) {
        // The slide ends the program; the test only looks at it.
        disconnect(exitSlide(), &ExitSlide::finished, qApp, nullptr);
        exitSlide()->show();
        QTRY_VERIFY_WITH_TIMEOUT(above(exitSlide(), *m_show), 3000);
        seenAbove = true;
        exitSlide()->hide();
    }
    QVERIFY2(seenAbove, "the tool's window was never above the slides");
    QTRY_VERIFY(launcher()->isVisible());
    // The launcher must be back above the slides after each tool, and the Next that follows must
    // reach the slideshow.
    QVERIFY(above(launcher(), *m_show));
    QTest::qWait(300);
    const int before = m_show->pageDowns();
    pressKey("Next");
    QTRY_COMPARE_WITH_TIMEOUT(m_show->pageDowns(), before + 1, 3000);
}

void TestStacking::overARealPresentationProgram()
{
    // The helper slideshow would compete with the viewer for the focus and the stacking.
    m_show.reset();
    QTemporaryDir folder;
    QProcess viewer;
    viewer.start(QStringLiteral("mupdf"), {writePresentation(folder.path())});
    QVERIFY(viewer.waitForStarted());
    const QRect shown = x11::waitForWindow(QRegularExpression(QStringLiteral("lesson\\.pdf")));
    QVERIFY(!shown.isEmpty());
    QTest::qWait(500);
    // Sent as a real key, so it reaches the viewer, which holds the focus.
    pressKey("f"); // its full-screen show
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint middle = screen.center();
    // Waits until the screen centre is within 24 of the first page's red, i.e. the full-screen
    // show is up.
    QTRY_VERIFY_WITH_TIMEOUT(x11::near(x11::screenshot().pixel(middle), qRgb(200, 30, 30), 24), 5000);
    // xdotool prints the focused window's id in decimal, hence the parse without a base. 0 means
    // nothing was read.
    const quint32 slides = x11::run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed().toUInt();
    QVERIFY(slides != 0);

    QTRY_VERIFY_WITH_TIMEOUT(above(launcher(), slides), 3000);
    countdown()->start(std::chrono::minutes(1));
    QTRY_VERIFY_WITH_TIMEOUT(above(countdown(), slides), 3000);
    const QImage withClock = x11::screenshot();
    const QPoint inLeaf = countdown()->geometry().center();
    // The stacking alone could hold for a window that is not drawn. A centre pixel that is not red
    // shows the countdown is really painted over the slide.
    QVERIFY2(!x11::near(withClock.pixel(inLeaf), qRgb(200, 30, 30), 24), "the countdown is not on the screen");

    pressKey("Next");
    // Blue at the centre means the viewer took Next and moved to the second page, and so raised
    // itself.
    QTRY_VERIFY_WITH_TIMEOUT(x11::near(x11::screenshot().pixel(middle), qRgb(30, 30, 200), 24), 5000);
    QVERIFY(above(launcher(), slides));
    QVERIFY(above(countdown(), slides));
    countdown()->close();
    viewer.kill();
    viewer.waitForFinished();
}

QTEST_MAIN(TestStacking)
#include "test_stacking.moc"
