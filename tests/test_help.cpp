/*
 * Checks the help window, the demonstration launch and the exit slide against one full window set
 * started for the whole run. initTestCase points the data folder at a temporary directory and
 * creates the class database before startUp builds the windows, so the data folder used by every
 * later test, including any contact.ini a test writes, is inside that directory. Page tests find
 * labels by exact position or by object name. Link and demonstration tests read what the recording
 * platform was asked to open or start. The slide tests drive the step and tick functions by hand
 * and then run the real slide window.
 */
#include "testsupport.h"
#include "doubles.h"
#include "windowaccess.h"

#include "app/contactdetails.h"
#include "common/datafolder.h"
#include "app/helpwindow.h"
#include "app/launcherwindow.h"
#include "app/exitslide.h"
#include "common/services.h"
#include "common/sound.h"
#include "common/speech.h"
#include "app/startup.h"
#include "app/windowset.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestHelp : public QObject
{
    Q_OBJECT

private:
    // Removed with the test object; its path becomes the data folder's base in initTestCase.
    QTemporaryDir m_dir;
    RecordingWindowSystem m_platform;
    ClassDb m_db;
    RecordingVoice m_voice;
    RecordingPlayer m_sound;
    // Built from the four members above, which C++ constructs first because they are declared
    // first; moving this member above them would hand it references to unconstructed objects.
    Services m_services{m_platform, m_db, m_voice, m_sound};
    // Owns the window set for the whole run; testWindows only receives a non-owning pointer to it.
    std::unique_ptr<WindowSet> m_windows;

    QWidget *helpPage() { return helpWindow()->page()->widget(); }

    // Searches only the page's direct children and needs an exact top-left match, so a title or
    // picture moved by one pixel gives null and fails QVERIFY(label).
    QLabel *labelAt(const QPoint &at)
    {
        for (QLabel *label : helpPage()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            if (label->pos() == at)
                return label;
        return nullptr;
    }

    // Writes contact.ini into the shared data folder; each caller removes it again so that later
    // tests do not read it.
    void writeContact(const QByteArray &content)
    {
        QFile file(DataFolder::path(QStringLiteral("contact.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private slots:
    void initTestCase()
    {
        // Must come before ClassDb::createNew and startUp, so the database and every file the
        // windows read come from the temporary directory.
        DataFolder::setBaseDirForTests(m_dir.path());
        QDir(m_dir.path()).mkpath(QStringLiteral("data"));
        ClassDb::createNew(DataFolder::database());
        m_windows = startUp(m_services);
        testWindows = m_windows.get();
    }

    void cleanupTestCase()
    {
        // The windows are dropped while the data folder they may still use is set, and only then
        // is the base cleared.
        m_windows.reset();
        DataFolder::setBaseDirForTests(QString());
    }

    void pageElementsStandWhereTheyBelong_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("text"); // titles and lines
        QTest::addColumn<QSize>("size");   // pictures
        // Each title is its top-left x, y and exact text; the texts also serve as row names.
        const QList<std::tuple<int, int, const char *>> titles = {
            {8, 17, "一、主界面介绍"}, {8, 312, "一、教鞭的选择和使用"}, {425, 328, "两种不同类型的比较教鞭"},
            {465, 357, "点击右键退出涂鸦"}, {265, 360, "教鞭的设置"},
            {29, 664, "二、点名功能（编辑好名单后就可以使用点名功能了）"}, {411, 1054, "四、倒计时的使用"},
            {8, 1056, "三、表情的使用，还有动画表情哦"}, {29, 1713, "五、鼓励语音的使用"}, {22, 2087, "六、画图"},
            {22, 2470, "七、探照灯"}, {526, 2529, "具有两种探照灯"}, {526, 2651, "可设置探照灯大小"}};
        // Title rows carry an empty QSize; the test tells the two kinds apart by whether text is
        // empty.
        for (const auto &[x, y, text] : titles)
            QTest::newRow(text) << QPoint(x, y) << QString::fromUtf8(text) << QSize();
        // Each picture is x, y, width, height; these rows carry empty text, so only the label's
        // size is compared.
        const QList<std::tuple<int, int, int, int>> pictures = {
            {8, 42, 676, 240}, {14, 338, 213, 320}, {448, 388, 208, 268}, {233, 402, 192, 216}, {136, 690, 301, 362},
            {24, 1086, 368, 625}, {396, 1086, 294, 490}, {319, 1744, 371, 266}, {29, 1744, 273, 331},
            {29, 2116, 439, 345}, {29, 2505, 489, 462}, {577, 2981, 105, 105}};
        for (const auto &[x, y, w, h] : pictures)
            QTest::newRow(qPrintable(QStringLiteral("picture at %1,%2").arg(x).arg(y))) << QPoint(x, y) << QString() << QSize(w, h);
    }

    void pageElementsStandWhereTheyBelong()
    {
        QFETCH(QPoint, at);
        QFETCH(QString, text);
        QFETCH(QSize, size);
        helpWindow()->show();
        QLabel *label = labelAt(at);
        QVERIFY(label);
        // Titles are checked for their text and a bold 20-pixel font, pictures only for their
        // size.
        if (!text.isEmpty()) {
            QCOMPARE(label->text(), text);
            QCOMPARE(label->font().pixelSize(), 20);
            QVERIFY(label->font().bold());
        } else {
            QCOMPARE(label->size(), size);
        }
    }

    void windowAndContactButton()
    {
        helpWindow()->show();
        QCOMPARE(helpWindow()->windowTitle(), QStringLiteral("使用帮助"));
        QCOMPARE(helpWindow()->size(), QSize(710, 574));
        QCOMPARE(helpWindow()->contactButton()->geometry(), QRect(514, 3, 170, 33));
        QCOMPARE(helpWindow()->contactButton()->text(), QStringLiteral("有事Q我"));
        QCOMPARE(helpWindow()->webLink()->x(), 28);
        // The recording platform's owners map must name the help window as owner of the window
        // pointerWindow() returns.
        QCOMPARE(m_platform.owners.value(reinterpret_cast<QWidget *>(pointerWindow())), QPointer<QWidget>(helpWindow()));
    }

    // At the window's own size nothing on the page covers anything else, no
    // text is cut, and nothing runs under the scroll bar or needs scrolling
    // sideways: a label must be as large as its text, and the page no wider
    // than the window leaves beside the bar.
    void pageFitsTheWindowWithoutOverlaps_data()
    {
        QTest::addColumn<QByteArray>("contact");
        QTest::newRow("no contact details") << QByteArray();
        QTest::newRow("long details") << QByteArray("[contact]\ncredit=课堂助手：上课演示的好帮手，全校老师都在用\n"
                                                    "email=teacher.helper.support@example-school-district.org\n"
                                                    "web=https://www.example-school-district.org/ketang/help/index.html\n");
    }

    void pageFitsTheWindowWithoutOverlaps()
    {
        QFETCH(QByteArray, contact);
        // The first row writes nothing, so the window is built without any contact.ini.
        if (!contact.isEmpty())
            writeContact(contact);
        // A fresh window rather than the shared one, so it is built after the contact file was
        // written.
        HelpWindow window(m_services);
        window.show();
        // Removed before any check can fail, so the file never reaches later tests.
        QFile::remove(DataFolder::path(QStringLiteral("contact.ini")));
        QWidget *page = window.page()->widget();
        // The viewport excludes the vertical bar, so a page no wider than it needs no horizontal
        // scrolling.
        QVERIFY(page->width() <= window.page()->viewport()->width());
        QVERIFY(!window.page()->horizontalScrollBar()->isVisible());
        QList<QWidget *> elements;
        for (QWidget *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            elements << child;
        // Guards against an unfilled page, on which the overlap and size checks below would pass
        // with nothing to check.
        QVERIFY(elements.size() > 30);
        for (QWidget *element : elements) {
            // A failure names the element by object name or, lacking one, by its x,y position.
            const QString name = element->objectName().isEmpty() ? QStringLiteral("%1,%2").arg(element->x()).arg(element->y())
                                                                 : element->objectName();
            QVERIFY2(page->rect().contains(element->geometry()), qPrintable(name));
            if (auto *label = qobject_cast<QLabel *>(element); label && !label->text().isEmpty()) {
                // Single-line size of the text in the label's own font; a label smaller in either
                // direction would cut the text.
                const QSize text = label->fontMetrics().size(Qt::TextSingleLine, label->text());
                QVERIFY2(label->width() >= text.width() && label->height() >= text.height(),
                         qPrintable(QStringLiteral("%1: %2 x %3 for text of %4 x %5").arg(name).arg(label->width()).arg(label->height()).arg(text.width()).arg(text.height())));
            }
            // Every pair is checked, each from both sides; rectangles that only touch edge to edge
            // do not intersect, so side-by-side elements pass.
            for (QWidget *other : elements) {
                if (other != element && element->geometry().intersects(other->geometry()))
                    QFAIL(qPrintable(QStringLiteral("%1 (%2,%3 %4x%5) overlaps %6,%7 %8x%9").arg(name)
                                         .arg(element->x()).arg(element->y()).arg(element->width()).arg(element->height())
                                         .arg(other->x()).arg(other->y()).arg(other->width()).arg(other->height())));
            }
        }
    }

    // The teacher finds where the lists and settings are kept, to back
    // them up: the page's last line.
    void theDataFolderIsNamedAtTheEnd()
    {
        helpWindow()->show();
        auto *line = helpPage()->findChild<QLabel *>(QStringLiteral("dataFolderLine"));
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("数据文件夹：") + DataFolder::folder());
        // Confirms the line names the temporary base set in initTestCase, not a real user folder.
        QVERIFY(DataFolder::folder().startsWith(m_dir.path()));
        // Unlike labelAt, this searches all descendants, so every label anywhere on the page must
        // end above the line's top.
        for (QLabel *other : helpPage()->findChildren<QLabel *>())
            QVERIFY(other == line || other->geometry().bottom() < line->y());
        QVERIFY(helpPage()->rect().contains(line->geometry()));
    }

    void opensAtTheTopEveryTime()
    {
        helpWindow()->show();
        // A position far down the page; QScrollBar clamps it to its maximum.
        helpWindow()->page()->verticalScrollBar()->setValue(2000);
        helpWindow()->hide();
        helpWindow()->show();
        QCOMPARE(helpWindow()->page()->verticalScrollBar()->value(), 0);
    }

    void linksOpenOnlyWebOrFileAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("openable");
        QTest::newRow("https") << "https://example.org/ketang" << true;
        QTest::newRow("http") << "http://example.org" << true;
        QTest::newRow("file") << "file:///usr/share/doc/README" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("command") << "rm -rf ~" << false;
        QTest::newRow("other scheme") << "javascript:alert(1)" << false;
        QTest::newRow("messenger scheme") << "tencent://message/?uin=1" << false;
        // An http address with an empty host is refused even though http itself is allowed.
        QTest::newRow("http without host") << "http:///etc/passwd" << false;
    }

    void linksOpenOnlyWebOrFileAddresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, openable);
        // openableLink gives an empty result for anything it will not open, so emptiness is the
        // verdict.
        QCOMPARE(!openableLink(text).isEmpty(), openable);
    }

    void linksFallBackToTheLocalDocumentation()
    {
        helpWindow()->show();
        m_platform.opened.clear();
        // web holds a shell command and messenger an https address; the expected list, in call
        // order, has the web link falling back to the local readme and the contact opening the
        // messenger address.
        writeContact("[contact]\nweb=rm -rf /\nmessenger=https://example.org/chat\n");
        helpWindow()->openWebLink();
        helpWindow()->openContact();
        QCOMPARE(m_platform.opened, (QStringList{localReadme().toString(), QStringLiteral("https://example.org/chat")}));
        QFile::remove(DataFolder::path(QStringLiteral("contact.ini")));
        m_platform.opened.clear();
        // With no contact file the web link also falls back to the local readme.
        helpWindow()->openWebLink();
        QCOMPARE(m_platform.opened, QStringList{localReadme().toString()});
    }

    void demonstration_data()
    {
        QTest::addColumn<bool>("movie");
        QTest::addColumn<bool>("player");
        QTest::addColumn<QString>("started");
        QTest::addColumn<QString>("opened");
        // Each row: whether the movie and an executable player exist, then the expectation: the
        // player started with the movie as one command line, the movie opened by the platform, or
        // nothing when there is no movie.
        QTest::newRow("player and movie") << true << true << "player" << "";
        QTest::newRow("movie without player") << true << false << "" << "movie";
        QTest::newRow("no movie") << false << true << "" << "";
    }

    void demonstration()
    {
        QFETCH(bool, movie);
        QFETCH(bool, player);
        QFETCH(QString, started);
        QFETCH(QString, opened);
        // Rows share one data folder, so files from an earlier row are removed before this row's
        // files are made.
        QFile::remove(DataFolder::demoMovie());
        QFile::remove(DataFolder::moviePlayer());
        if (movie) {
            QFile file(DataFolder::demoMovie());
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        if (player) {
            QFile file(DataFolder::moviePlayer());
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The player stays an empty file, but with owner execute permission.
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        m_platform.started.clear();
        m_platform.opened.clear();
        launcher()->showDemonstration();
        // The expected start is a single string: the player path, a space, the movie path.
        QCOMPARE(m_platform.started, started.isEmpty() ? QStringList() : QStringList{DataFolder::moviePlayer() + ' ' + DataFolder::demoMovie()});
        QCOMPARE(m_platform.opened, opened.isEmpty() ? QStringList() : QStringList{DataFolder::demoMovie()});
    }

    void exitSlideEndsPastTheLeftEdge_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("lastLeft");
        // A 200-wide window starts centred: 1366 gives left 583, and 392 steps of 2 px reach -201,
        // right edge at -1; the count also includes the final call, which returns no value, hence
        // 393.
        QTest::newRow("1366 wide: 392 moves, left -201") << 1366 << 393 << -201;
        // 1024 gives left 412; 306 steps reach -200 with the right edge exactly at 0, and the
        // 307th call ends the slide.
        QTest::newRow("1024 wide: 306 moves, left -200") << 1024 << 307 << -200;
    }

    void exitSlideEndsPastTheLeftEdge()
    {
        QFETCH(int, screenWidth);
        QFETCH(int, ticks);
        QFETCH(int, lastLeft);
        // Centred start; count includes every call, the last being the one that returns nothing.
        int left = (screenWidth - 200) / 2;
        int count = 0;
        while (true) {
            ++count;
            const std::optional<int> next = exitSlideStep(left, 200);
            if (!next)
                break;
            left = *next;
        }
        QCOMPARE(count, ticks);
        QCOMPARE(left, lastLeft);
    }

    // A tick of the slide: one step, more when it came late, and the end
    // once a step finds the right edge at the screen's left edge.
    void exitSlideTicks_data()
    {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<qint64>("taken");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("newLeft"); // 1: the slide is over
        // The rows agree with one step per 10 ms elapsed, less the steps already taken, but never
        // fewer than one: 100 ms with 6 taken gives 4 steps, 100 to 92.
        QTest::newRow("on time: one step of 2 px") << qint64(10) << qint64(0) << -196 << -198;
        QTest::newRow("early: still one step") << qint64(4) << qint64(0) << 100 << 98;
        QTest::newRow("ahead of its clock: still one step") << qint64(50) << qint64(9) << 100 << 98;
        QTest::newRow("three ticks missed: four steps") << qint64(100) << qint64(6) << 100 << 92;
        QTest::newRow("right edge at 0 after this step: the last move") << qint64(20) << qint64(1) << -198 << -200;
        QTest::newRow("right edge at 0: over, the window stays") << qint64(30) << qint64(2) << -200 << 1;
        // From -196 with 3 steps due: -198, then -200 with the right edge at 0, then the end, so
        // no value comes back.
        QTest::newRow("late, and over within the tick: the window stays") << qint64(100) << qint64(7) << -196 << 1;
    }

    void exitSlideTicks()
    {
        QFETCH(qint64, elapsedMs);
        QFETCH(qint64, taken);
        QFETCH(int, left);
        QFETCH(int, newLeft);
        // exitSlideStepsDue turns the elapsed time and the steps already taken into a count, and
        // exitSlideTick applies that count to a 200-wide window.
        const std::optional<int> next = exitSlideTick(left, 200, exitSlideStepsDue(elapsedMs, taken));
        // value_or(1) turns the end of the slide into 1, which no row uses as a real position.
        QCOMPARE(next.value_or(1), newLeft);
    }

    void exitWindowSlidesAndFinishes()
    {
        disconnect(exitSlide(), &ExitSlide::finished, qApp, nullptr); // keep the test running
        QSignalSpy finished(exitSlide(), &ExitSlide::finished);
        launcher()->show();
        launcher()->exitProgram();
        // Exiting hides the launcher at once, and the slide window takes over.
        QVERIFY(!launcher()->isVisible());
        QCOMPARE(exitSlide()->size(), QSize(200, 200));
        // Two steps from its end: it slides on, off the left edge, and ends.
        exitSlide()->move(-196, exitSlide()->y());
        // QTRY_COMPARE keeps the event loop running, so the slide's ticks go on until finished is
        // emitted once.
        QTRY_COMPARE(finished.size(), 1);
        // Whether the last tick moved once or twice, x ends between -196 and -200.
        QVERIFY(exitSlide()->x() <= -196 && exitSlide()->x() >= -200);
        QVERIFY(exitSlide()->isVisible()); // the program ends with it on the screen
    }
};

QTEST_MAIN(TestHelp)
#include "test_help.moc"
