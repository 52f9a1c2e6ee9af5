/*
 * Tests for roll calls and phrases: pure functions that plan an announcement and turn its text
 * into a path, a window rectangle and a picture, then scenarios run through RollCallFixture on a
 * RecordingWindowSystem. The scenarios call the launcher, the roll call sequence and the phrase
 * settings window directly. They check what was shown on the desktop, what was spoken or played,
 * what the database holds and which message boxes appeared. The count and name timers are stopped
 * and their ticks called by hand, so digits and names come in a fixed order.
 */
#include "rollcallfixture.h"
#include "windowaccess.h"

#include "app/launchermenu.h"
#include "common/menucaption.h"
#include "common/placement.h"
#include "rollcall/announcer.h"
#include "rollcall/phrasesettingswindow.h"
#include "rollcall/phraselist.h"
#include "rollcall/rollcall.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTableView>
#include <QtEndian>

namespace {

// A silent PCM WAV file of `ms` milliseconds.
QByteArray wav(int ms)
{
    // Builds the standard 44-byte header for 8 kHz mono 16-bit PCM, followed by zero samples; for
    // 300 ms the data is 8000 * 2 * 300 / 1000 = 4800 bytes and the RIFF size field is 36 + 4800.
    const quint32 rate = 8000;
    const quint32 dataSize = rate * 2 * quint32(ms) / 1000;
    QByteArray header(44, 0);
    char *h = header.data();
    memcpy(h, "RIFF", 4);
    qToLittleEndian<quint32>(36 + dataSize, h + 4);
    memcpy(h + 8, "WAVEfmt ", 8);
    // Fields of the fmt chunk: chunk size 16, format 1 (PCM), one channel, the sample rate, a byte
    // rate of rate * 2, block align 2 and 16 bits per sample.
    qToLittleEndian<quint32>(16, h + 16);
    qToLittleEndian<quint16>(1, h + 20);
    qToLittleEndian<quint16>(1, h + 22);
    qToLittleEndian<quint32>(rate, h + 24);
    qToLittleEndian<quint32>(rate * 2, h + 28);
    qToLittleEndian<quint16>(2, h + 32);
    qToLittleEndian<quint16>(16, h + 34);
    memcpy(h + 36, "data", 4);
    qToLittleEndian<quint32>(dataSize, h + 40);
    return header + QByteArray(int(dataSize), 0);
}

void writeSound(const QString &fileName, int ms)
{
    // The sound folder must already exist; if the open fails, QVERIFY marks the test failed and
    // returns from this helper only, not from the calling test.
    QFile file(DataFolder::soundFolder() + QLatin1Char('/') + fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(wav(ms));
}

// Names that must be shown and spoken exactly as stored.
const QStringList kAwkwardNames = {
    QStringLiteral("O'Brien \"小明\""),
    QStringLiteral("张三; 李四"),
    QStringLiteral("'); delete from name; --"),
    QStringLiteral("A&B"),
    QStringLiteral("<b>王</b><br>"),
    QString(100, QChar(u'长')),
};

} // namespace

class TestRollCall : public QObject
{
    Q_OBJECT

private slots:
    // On 1920x1080 the points are offsets from the screen's centre, 960x540: the digit at 960,340,
    // names at 610 and the phrase at 560, each 200 above the middle. The odd 641x481 row halves to
    // 320x240, rounding down, and gives 320 - 400 = -80 and 240 - 200 = 40. Pre-clear is 400 high
    // and post-clear 800, both from the same point.
    void plan_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("points");
        QTest::addColumn<QRect>("preClear");
        QTest::addColumn<int>("displayMs");
        QTest::addColumn<QRect>("postClear");
        const QSize fullHd(1920, 1080);
        // Count digits have no display time and an empty post-clear, so nothing clears a digit
        // after its own showing; the next digit's pre-clear or the name tick removes it.
        QTest::newRow("count digit: no post-clear") << int(Announcement::CountDigit) << fullHd << QPoint(960, 340) << 250
                                                    << QRect(960, 340, 2000, 400) << 0 << QRect();
        QTest::newRow("random name") << int(Announcement::RandomName) << fullHd << QPoint(610, 340) << 160
                                     << QRect(610, 340, 2200, 400) << 3000 << QRect(610, 340, 2200, 800);
        QTest::newRow("chosen name") << int(Announcement::ChosenName) << fullHd << QPoint(610, 340) << 160
                                     << QRect(610, 340, 2200, 400) << 3000 << QRect(610, 340, 2200, 800);
        QTest::newRow("phrase") << int(Announcement::Phrase) << fullHd << QPoint(560, 340) << 120
                                << QRect(560, 340, 2200, 400) << 2000 << QRect(560, 340, 2200, 800);
        QTest::newRow("narrow odd screen: negative x, halves rounded down")
            << int(Announcement::Phrase) << QSize(641, 481) << QPoint(-80, 40) << 120 << QRect(-80, 40, 2200, 400) << 2000
            << QRect(-80, 40, 2200, 800);
    }

    void plan()
    {
        QFETCH(int, kind);
        QFETCH(QSize, screen);
        const AnnouncementPlan plan = announcementPlan(Announcement(kind), screen);
        QTEST(plan.at, "at");
        QTEST(plan.pointSize, "points");
        QTEST(plan.preClear, "preClear");
        QTEST(plan.displayMs, "displayMs");
        QTEST(plan.postClear, "postClear");
        // Only a count digit stays silent, and only a count digit brings the launcher up before it
        // shows.
        QCOMPARE(plan.speak, Announcement(kind) != Announcement::CountDigit);
        QCOMPARE(plan.launcherFirst, Announcement(kind) == Announcement::CountDigit);
    }

    void textGeometry()
    {
        const QRect screen(0, 0, 1920, 1080);
        // 160 points at 96 dpi: an em of about 213 pixels.
        const QPainterPath name = announcementPath(QStringLiteral("王小明"), announcementFont(kAnnouncementFace, 160));
        // Three characters at about 213 px per em: the window's height must fall between 150 and
        // 260 px, and its width between three times those bounds.
        const QRect window = announcementWindowRect(name, QPoint(610, 340), screen);
        QVERIFY2(window.height() > 150 && window.height() < 260, qPrintable(QString::number(window.height())));
        QVERIFY(window.width() > 3 * 150 && window.width() < 3 * 260);
        // Left and top may lie one pixel before the placement point; the bottom must stay inside
        // the 400 px pre-clear height.
        QVERIFY(window.left() >= 610 - 1 && window.left() < 640);
        QVERIFY(window.top() >= 340 - 1 && window.bottom() < 340 + 400);

        // Nothing to see, no window.
        QVERIFY(announcementWindowRect(announcementPath(QString(), announcementFont(kAnnouncementFace, 160)), {}, screen).isEmpty());
        // Blanks give an empty path just as the empty string does, so whitespace alone opens no
        // window either.
        QVERIFY(announcementWindowRect(announcementPath(QStringLiteral("   "), announcementFont(kAnnouncementFace, 160)), {}, screen).isEmpty());

    }

    // A text keeps its place and size while it fits, and moves or shrinks
    // only as far as it must to stay inside the screen.
    void textStaysInsideTheScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("points");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<bool>("moves");
        QTest::addColumn<bool>("shrinks");
        const QRect fullHd(0, 0, 1920, 1080);
        QTest::newRow("name that fits") << QStringLiteral("王小明") << 160 << QPoint(610, 340) << fullHd << false << false;
        QTest::newRow("digit that fits") << QStringLiteral("3") << 250 << QPoint(960, 340) << fullHd << false << false;
        QTest::newRow("eight characters: moved left") << QString(8, QChar(u'长')) << 160 << QPoint(610, 340) << fullHd << true << false;
        QTest::newRow("forty characters: shrunk") << QString(40, QChar(u'长')) << 160 << QPoint(610, 340) << fullHd << true << true;
        QTest::newRow("narrow screen, starting left of it") << QStringLiteral("王明") << 160 << QPoint(-30, 40)
                                                             << QRect(0, 0, 640, 480) << true << false;
        QTest::newRow("phrase on a narrow screen") << QStringLiteral("还差一点点") << 120 << QPoint(-80, 40)
                                                    << QRect(0, 0, 640, 480) << true << true;
    }

    void textStaysInsideTheScreen()
    {
        QFETCH(QString, text);
        QFETCH(int, points);
        QFETCH(QPoint, at);
        QFETCH(QRect, screen);
        QFETCH(bool, moves);
        QFETCH(bool, shrinks);
        const QPainterPath path = announcementPath(text, announcementFont(kAnnouncementFace, points));
        // The fitted path is still drawn at `at`, so both bounding rectangles are moved by `at` to
        // compare where the text lands before and after fitting.
        const QPainterPath fitted = announcementPathOnScreen(path, at, screen);
        const QRectF before = path.boundingRect().translated(at);
        const QRectF after = fitted.boundingRect().translated(at);
        QVERIFY2(QRectF(screen).contains(after), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(after.x()).arg(after.y()).arg(after.width()).arg(after.height())));
        // Once fitted, the screen no longer limits the window: the rectangle computed for the real
        // screen equals the one computed for a far larger area.
        QCOMPARE(announcementWindowRect(fitted, at, screen), announcementWindowRect(fitted, at, QRect(-5000, -5000, 10000, 10000)));
        // Only a width change of more than one pixel counts as shrinking, so small rounding in the
        // path does not.
        QCOMPARE(qAbs(after.width() - before.width()) > 1, shrinks);
        QCOMPARE(after.topLeft() != before.topLeft(), moves);
        if (moves && !shrinks) // only as far as needed: against the edge it crossed
            QVERIFY(qAbs(after.right() - screen.right() - 1) <= 3 || qAbs(after.left() - screen.left()) <= 3);
        // A shrunk text comes within five pixels of the screen's full width or height, so it
        // shrank no further than it had to.
        if (shrinks)
            QVERIFY(after.width() >= screen.width() - 5 || after.height() >= screen.height() - 5);
    }

    void picture_data()
    {
        QTest::addColumn<bool>("antialiased");
        QTest::newRow("with a compositing manager") << true;
        QTest::newRow("without: hard edges only") << false;
    }

    void picture()
    {
        QFETCH(bool, antialiased);
        const QPainterPath path = announcementPath(QStringLiteral("3"), announcementFont(kAnnouncementFace, 250));
        const QRect window = announcementWindowRect(path, QPoint(960, 340), QRect(0, 0, 1920, 1080));
        const QImage picture = announcementPicture(path, QPoint(960, 340), window, antialiased)
                                   .convertToFormat(QImage::Format_ARGB32);
        // Counts the pixels of each exact ARGB32 value, so the checks below test exact colours,
        // not near matches.
        QHash<QRgb, int> colours;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ++colours[picture.pixel(x, y)];
        QVERIFY(colours.value(kAnnouncementFill) > 1000);
        // The outline has hard edges either way, so it keeps its exact colour.
        QVERIFY(colours.value(kAnnouncementOutline) > 100);
        QVERIFY(colours.value(0) > 1000); // transparent around the glyph
        // Without antialiasing only the fill, the outline and full transparency may appear:
        // exactly three distinct values.
        if (!antialiased)
            QCOMPARE(colours.size(), 3);
        // The outline is the border: the first opaque pixel of a line is blue.
        const int middle = picture.height() / 2;
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, middle)) == 255) {
                QCOMPARE(QColor(picture.pixel(x, middle)).blue() > 100, true);
                break;
            }
        }
    }

    void clearDeskRemovesOnlyInsideItsRectangle()
    {
        RecordingWindowSystem platform;
        ClassDb db;
        RecordingVoice voice;
        RecordingPlayer sound;
        const Services services{platform, db, voice, sound};
        // Both plans use the recording window system's screen size, so the digit and the name sit
        // where a roll call would place them.
        const AnnouncementPlan digit = announcementPlan(Announcement::CountDigit, screenSize(platform));
        const AnnouncementPlan name = announcementPlan(Announcement::ChosenName, screenSize(platform));
        writeOnDesktop(services, QStringLiteral("2"), kAnnouncementFace, digit.at.x(), digit.at.y(), digit.pointSize);
        writeOnDesktop(services, QStringLiteral("王小明"), kAnnouncementFace, name.at.x(), name.at.y(), name.pointSize);
        QCOMPARE(RollCallFixture::shownTexts().size(), 2);
        // A digit's pre-clear starts at the digit: the name's part left of it stays.
        clearDesktopArea(digit.preClear.left(), digit.preClear.top(), digit.preClear.right() + 1, digit.preClear.bottom() + 1);
        QCOMPARE(RollCallFixture::shownTexts(), QStringList{QStringLiteral("王小明")});
        AnnounceWindow *rest = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<AnnounceWindow *>(widget))
                rest = window;
        QVERIFY(rest);
        QVERIFY(!rest->mask().isEmpty());
        // The remaining name window keeps a non-empty mask that, in screen coordinates, lies
        // wholly outside the digit's pre-clear: the clear cut the name's window instead of
        // removing it.
        QVERIFY(!rest->mask().translated(rest->pos()).intersects(digit.preClear));
        // The name's post-clear takes the rest away, also what reaches left of the name's place.
        clearDesktopArea(name.postClear.left(), name.postClear.top(), name.postClear.right() + 1, name.postClear.bottom() + 1);
        QVERIFY(RollCallFixture::shownTexts().isEmpty());
    }

    void awkwardTextsShownExactly()
    {
        RecordingWindowSystem platform;
        ClassDb db;
        RecordingVoice voice;
        RecordingPlayer sound;
        const Services services{platform, db, voice, sound};
        for (const QString &name : kAwkwardNames) {
            // Every name is written at the same point, 10,40, in 160 points, so the one clear
            // rectangle below fits them all.
            writeOnDesktop(services, name, kAnnouncementFace, 10, 40, 160);
            QCOMPARE(RollCallFixture::shownTexts(), QStringList{name});
            // Plain text: the path has the outlines of every character, tags included.
            const QPainterPath path = announcementPath(name, announcementFont(kAnnouncementFace, 160));
            // 30 px per character is far below the roughly 213 px em, so only a text drawn short,
            // with characters dropped or tags taken as markup, falls under this bound.
            QVERIFY(path.boundingRect().width() > name.size() * 30);
            // Cleared from the name's own place: nothing stays, not even an
            // outline pixel left of that place.
            clearDesktopArea(10, 40, 2210, 840);
            QVERIFY(RollCallFixture::shownTexts().isEmpty());
        }
    }

    void pickIsUniform()
    {
        // A count of 0 returns index 0, just as a count of 1 does, never a negative value.
        QCOMPARE(randomRecordIndex(0), 0);
        QCOMPARE(randomRecordIndex(1), 0);
        // Chi-square over three names; 13.8 is the 0.1% bound for 2 degrees of freedom.
        const int picks = 30000;
        int counts[3] = {};
        for (int i = 0; i < picks; ++i) {
            const int index = randomRecordIndex(3);
            QVERIFY(index >= 0 && index < 3);
            ++counts[index];
        }
        double chiSquare = 0;
        for (int count : counts)
            chiSquare += (count - picks / 3.0) * (count - picks / 3.0) / (picks / 3.0);
        QVERIFY2(chiSquare < 13.8, qPrintable(QStringLiteral("%1 %2 %3").arg(counts[0]).arg(counts[1]).arg(counts[2])));
    }

    void randomRollCallTimeline()
    {
        RecordingWindowSystem platform;
        RollCallFixture program(platform);
        const QStringList names = {QStringLiteral("王小明"), QStringLiteral(" 李华 "), QStringLiteral("'); delete from name; --")};
        QList<QVariantList> rows;
        for (const QString &name : names)
            rows << QVariantList{name};
        // Names with blanks around them and SQL text are stored; the column check at the end shows
        // the roll call leaves the stored rows exactly as they were.
        QVERIFY(program.fill("name", rows));

        launcher()->startRandomRollCall();
        RollCallSequence &sequence = rollCall()->sequence();
        QCOMPARE(sequence.count(), 3);
        QVERIFY(sequence.isRunning());
        // The count ticks every 500 ms and the name every 600 ms while the timers run.
        QCOMPARE(sequence.countInterval(), 500);
        QCOMPARE(sequence.nameInterval(), 600);
        // From here on the test plays the ticks itself, in the timers' order.
        sequence.stop();

        QStringList digits;
        // Each of four count ticks shows one digit, 3, 2, 1 and then 0, and replaces the one
        // before it.
        for (int tick = 0; tick < 4; ++tick) {
            sequence.countTick();
            digits << RollCallFixture::shownTexts();
            // count() drops below zero only once the 0 is shown, so the name tick is tried, and
            // must do nothing, after 3, 2 and 1.
            if (sequence.count() >= 0) {
                sequence.nameTick(); // the count is not over: nothing
                QCOMPARE(RollCallFixture::shownTexts().size(), 1);
            }
        }
        QCOMPARE(digits, (QStringList{"3", "2", "1", "0"}));
        QCOMPARE(sequence.count(), -1);
        QVERIFY(launcher()->isVisible());
        sequence.countTick(); // after "0" the count tick does nothing
        QCOMPARE(RollCallFixture::shownTexts(), QStringList{"0"});
        QVERIFY(program.voice.spoken.isEmpty());

        // The name tick: the "0" goes, one name shows and is spoken, and a
        // second tick inside its three seconds changes nothing.
        QStringList during;
        int ticksDuring = 0;
        // Fires one second into the three-second display, while nameTick is still waiting and
        // handling events; a name tick and a count tick at that moment must change nothing.
        QTimer::singleShot(1000, [&] {
            during = RollCallFixture::shownTexts();
            sequence.nameTick();
            sequence.countTick();
            ++ticksDuring;
        });
        // resume() starts the sequence again; the direct nameTick call then runs the name step and
        // returns only once the display time has passed.
        sequence.resume();
        QElapsedTimer clock;
        clock.start();
        sequence.nameTick();
        QVERIFY(clock.elapsed() >= 3000);
        QCOMPARE(ticksDuring, 1);
        QCOMPARE(program.voice.spoken.size(), 1);
        QVERIFY(names.contains(program.voice.spoken.first()));
        // What was on screen at one second is the spoken name, and both must equal a stored name
        // exactly, blanks included.
        QCOMPARE(during, program.voice.spoken);
        QVERIFY(RollCallFixture::shownTexts().isEmpty());
        // Once the name is over the sequence stops, and its count stays at -1 until the next
        // start.
        QVERIFY(!sequence.isRunning());
        QCOMPARE(sequence.count(), -1);
        QCOMPARE(program.column("select 姓名 from name"), names);
        QVERIFY(program.boxes.texts.isEmpty());
    }

    void emptyClassList()
    {
        RecordingWindowSystem platform;
        RollCallFixture program(platform);
        QVERIFY(program.fill("name", {}));
        launcher()->startRandomRollCall();
        RollCallSequence &sequence = rollCall()->sequence();
        sequence.stop();
        for (int tick = 0; tick < 4; ++tick)
            sequence.countTick();
        // With no names the count still runs down to 0, and the 0 stays until the name tick.
        QCOMPARE(RollCallFixture::shownTexts(), QStringList{"0"});
        QElapsedTimer clock;
        clock.start();
        sequence.nameTick();
        // Nothing drawn or spoken, but the "0" is cleared and the three seconds pass.
        QVERIFY(clock.elapsed() >= 3000);
        QVERIFY(RollCallFixture::shownTexts().isEmpty());
        QVERIFY(program.voice.spoken.isEmpty());
        QVERIFY(program.boxes.texts.isEmpty());

        // A name list that cannot be read: the error, and no count.
        QSqlQuery(program.db.database()).exec(QStringLiteral("alter table name rename to gone"));
        QCOMPARE(sequence.count(), -1);
        // Starting again shows exactly one error box, sets the count back to 3 and leaves the
        // sequence stopped.
        launcher()->startRandomRollCall();
        QTRY_COMPARE(program.boxes.texts.size(), 1);
        QCOMPARE(sequence.count(), 3);
        QVERIFY(!sequence.isRunning());
    }

    void nameTickPicksFromTheNamesAfterAMenuRebuild()
    {
        // A count brings a hidden launcher back, whose show rebuilds the menus
        // on the same query; the name must still be a name.
        RecordingWindowSystem platform;
        RollCallFixture program(platform);
        QVERIFY(program.fill("name", {{QStringLiteral("王小明")}}));
        launcher()->startRandomRollCall();
        RollCallSequence &sequence = rollCall()->sequence();
        sequence.stop();
        launcher()->rebuildSubmenus();
        // The count by hand: each digit brings the launcher to the front.
        for (int tick = 0; tick < 4; ++tick)
            sequence.countTick();
        sequence.nameTick();
        QCOMPARE(program.voice.spoken, QStringList{QStringLiteral("王小明")});
    }

    void chosenNameLeavesTheCountAlone()
    {
        RecordingWindowSystem platform;
        RollCallFixture program(platform);
        // A count stopped at its start.
        launcher()->startRandomRollCall();
        rollCall()->sequence().stop();
        QStringList during;
        // Half a second into the chosen name's display, the timer captures what is shown;
        // callChosenName returns only after the display, with the name already cleared.
        QTimer::singleShot(500, [&] { during = RollCallFixture::shownTexts(); });
        // This is the name with HTML tags; it must be shown and spoken exactly as typed.
        launcher()->callChosenName(kAwkwardNames.at(4));
        QCOMPARE(during, QStringList{kAwkwardNames.at(4)});
        QCOMPARE(program.voice.spoken, QStringList{kAwkwardNames.at(4)});
        QVERIFY(RollCallFixture::shownTexts().isEmpty());
        // The stopped random count keeps its count of 3 and is not started by a chosen name.
        QCOMPARE(rollCall()->sequence().count(), 3);
        QVERIFY(!rollCall()->sequence().isRunning());
    }

    void phraseTakesTheFirstRowBeginningWithIt()
    {
        RecordingWindowSystem platform;
        RollCallFixture program(platform);
        writeSound(QStringLiteral("鼓声.wav"), 300);
        writeSound(QStringLiteral("Bell.WAV"), 300);
        QVERIFY(program.fill("guli", {{"加油啊同学们", "鼓声", "试听"}, {"加油", "bell", "试听"}, {"不错", "../data/voice/鼓声", "试听"}}));

        QElapsedTimer clock;
        clock.start();
        launcher()->choosePhrase(QStringLiteral("加油"));
        // 加油啊同学们 begins with 加油 and comes first, so its sound, with .wav added, plays instead of
        // the exact row's bell, while the spoken text is the chosen phrase itself.
        QCOMPARE(program.sound.played, QStringList{DataFolder::soundFolder() + QStringLiteral("/鼓声.wav")});
        QCOMPARE(program.voice.spoken, QStringList{QStringLiteral("加油")});
        // The call returns only after the 300 ms sound and the 2000 ms phrase display.
        QVERIFY(clock.elapsed() >= 300 + 2000);

        // A sound name that leads out of the sound folder plays nothing.
        program.sound.played.clear();
        launcher()->choosePhrase(QStringLiteral("不错"));
        QVERIFY(program.sound.played.isEmpty());
        // The phrase is still spoken when its sound is refused.
        QCOMPARE(program.voice.spoken.last(), QStringLiteral("不错"));

        // "编辑鼓励" opens the settings instead of the launcher.
        launcher()->show();
        launcher()->rebuildSubmenus();
        const QList<QAction *> phraseItems = launcher()->submenu(MainMenuItem::Phrases)->actions();
        // The editor entry is found by the kind of its menu entry, not by its caption.
        const auto editItem = std::find_if(phraseItems.begin(), phraseItems.end(), [](QAction *action) {
            return menuEntry(action).kind == MenuEntry::Kind::Editor;
        });
        QVERIFY(editItem != phraseItems.end());
        (*editItem)->trigger();
        QVERIFY(phraseSettings()->isVisible());
        QVERIFY(!launcher()->isVisible());
        phraseSettings()->close();
        QVERIFY(launcher()->isVisible());
        QVERIFY(program.boxes.texts.isEmpty());
    }

    void settingsDropPlaceholdersAtShow()
    {
        RecordingWindowSystem platform;
        RollCallFixture program(platform);
        // Rows equal to 请输入鼓励词, even with blanks around it or inside it, are deleted when the
        // window is shown; 请输入鼓励词吧 only begins with it and stays.
        QVERIFY(program.fill("guli", {{"请输入鼓励词", "无", "试听"}, {" 请输入 鼓励词 ", "无", "试听"}, {"好厉害", "掌声", "试听"},
                                      {"请输入鼓励词", "无", "试听"}, {"请输入鼓励词吧", "无", "试听"}}));
        phraseSettings()->show();
        QCOMPARE(program.column("select 鼓励词 from guli"), (QStringList{"好厉害", "请输入鼓励词吧"}));
        QCOMPARE(part<PhraseList>(phraseSettings(), "phrases")->rowCount(), 2);
        QCOMPARE(part<QTableView>(phraseSettings(), "grid")->model()->columnCount(), 3); // the key is not shown
        QCOMPARE(part<QTableView>(phraseSettings(), "grid")->columnWidth(PhraseList::Phrase), 136);
        // The audition column is never editable.
        QVERIFY(!(part<PhraseList>(phraseSettings(), "phrases")->flags(part<PhraseList>(phraseSettings(), "phrases")->index(0, PhraseList::Audition)) & Qt::ItemIsEditable));

        // "增加" writes a placeholder row at once; it is gone at the next show.
        phraseSettings()->addPhrase();
        // addPhrase writes the placeholder row to the database at once and makes it current as row
        // 2.
        QCOMPARE(program.column("select 鼓励词 || '|' || 音乐 || '|' || 试听 from guli").last(), QStringLiteral("请输入鼓励词|无|试听"));
        QCOMPARE(part<QTableView>(phraseSettings(), "grid")->currentIndex().row(), 2);
        // While the settings window is open, the recording window system shows it as the owner of
        // the pointer window.
        QCOMPARE(platform.owners.value(reinterpret_cast<QWidget *>(pointerWindow())), QPointer<QWidget>(phraseSettings()));
        phraseSettings()->close();
        phraseSettings()->show();
        QCOMPARE(program.column("select 鼓励词 from guli"), (QStringList{"好厉害", "请输入鼓励词吧"}));

        // A phrase still in its editor when the window closes is kept, and
        // the launcher offers it at once.
        phraseSettings()->addPhrase();
        // cellClicked opens a combo box editor in the grid's viewport; text still in it when the
        // window closes is saved, markup characters included.
        phraseSettings()->cellClicked(part<PhraseList>(phraseSettings(), "phrases")->index(2, PhraseList::Phrase));
        auto *editor = part<QTableView>(phraseSettings(), "grid")->viewport()->findChild<QComboBox *>();
        QVERIFY(editor);
        editor->setEditText(QStringLiteral("真棒 & <b>好</b>"));
        phraseSettings()->close();
        QCOMPARE(program.column("select 鼓励词 from guli"), (QStringList{"好厉害", "请输入鼓励词吧", "真棒 & <b>好</b>"}));
        QVERIFY(launcher()->isVisible());
        QTest::qWait(1); // the launcher rebuilds its submenus just after its show
        QStringList offered;
        for (QAction *action : launcher()->submenu(MainMenuItem::Phrases)->actions())
            offered << caption(action);
        // The offered captions are the three phrases, an entry with an empty caption, and then
        // 编辑鼓励.
        QCOMPARE(offered, (QStringList{"好厉害", "请输入鼓励词吧", "真棒 & <b>好</b>", "", "编辑鼓励"}));
        QVERIFY(program.boxes.texts.isEmpty());
    }

    void settingsRefuseAnEmptyPhraseAndKeepTheRow()
    {
        RecordingWindowSystem platform;
        RollCallFixture program(platform);
        QVERIFY(program.fill("guli", {{"好厉害", "掌声", "试听"}, {"不错", "成功", "试听"}}));
        phraseSettings()->show();
        PhraseList *table = part<PhraseList>(phraseSettings(), "phrases");
        part<QTableView>(phraseSettings(), "grid")->setCurrentIndex(table->index(1, PhraseList::Phrase));
        // Row 1 is emptied in the model and saved: the save is refused with a message, the row
        // stays current, changed and empty, and the database keeps 不错.
        table->setData(table->index(1, PhraseList::Phrase), QString());
        phraseSettings()->savePhrases();
        QTRY_COMPARE(program.boxes.texts, QStringList{QStringLiteral("鼓励词不能为空,请检查")});
        QVERIFY(table->current() == 1 && table->isChanged(PhraseList::Phrase));
        QCOMPARE(table->index(1, PhraseList::Phrase).data().toString(), QString());
        QCOMPARE(part<QTableView>(phraseSettings(), "grid")->currentIndex().row(), 1);
        QCOMPARE(program.column("select 鼓励词 from guli"), (QStringList{"好厉害", "不错"}));

        // The same through the grid's own editor, still open when "保存" is clicked.
        table->cancel();
        phraseSettings()->cellClicked(table->index(1, PhraseList::Phrase));
        auto *editor = part<QTableView>(phraseSettings(), "grid")->viewport()->findChild<QComboBox *>();
        QVERIFY(editor);
        QCOMPARE(editor->currentText(), QStringLiteral("不错"));
        editor->setEditText(QString());
        phraseSettings()->savePhrases();
        QTRY_COMPARE(program.boxes.texts.size(), 2);
        QVERIFY(table->current() == 1 && table->isChanged(PhraseList::Phrase));
        QCOMPARE(program.column("select 鼓励词 from guli"), (QStringList{"好厉害", "不错"}));

        // Moving to another row writes the row left; refused, the grid stays on it.
        part<QTableView>(phraseSettings(), "grid")->setCurrentIndex(table->index(0, PhraseList::Sound));
        QTRY_COMPARE(program.boxes.texts.size(), 3);
        QTRY_COMPARE(part<QTableView>(phraseSettings(), "grid")->currentIndex().row(), 1);
        table->setData(table->index(1, PhraseList::Phrase), QStringLiteral("继续努力"));
        // With a valid phrase the same move saves the row and the grid reaches the new cell.
        part<QTableView>(phraseSettings(), "grid")->setCurrentIndex(table->index(0, PhraseList::Sound));
        QCOMPARE(program.column("select 鼓励词 from guli"), (QStringList{"好厉害", "继续努力"}));
        QTRY_COMPARE(part<QTableView>(phraseSettings(), "grid")->currentIndex(), table->index(0, PhraseList::Sound));

        // Written right, the same row is saved exactly as typed (only the
        // grid's current row takes typing).
        part<QTableView>(phraseSettings(), "grid")->setCurrentIndex(table->index(1, PhraseList::Phrase));
        table->setData(table->index(1, PhraseList::Phrase), kAwkwardNames.at(2));
        phraseSettings()->savePhrases();
        // The SQL-like text is stored exactly as typed, and no new message appears.
        QCOMPARE(program.column("select 鼓励词 from guli"), (QStringList{"好厉害", kAwkwardNames.at(2)}));
        QCOMPARE(program.boxes.texts.size(), 3);

        // "删除" takes the current row at once.
        part<QTableView>(phraseSettings(), "grid")->setCurrentIndex(table->index(0, PhraseList::Phrase));
        // deletePhrase removes the current row at once; after two deletions the table is empty,
        // and the third call only adds a fourth message.
        phraseSettings()->deletePhrase();
        QCOMPARE(program.column("select 鼓励词 from guli"), QStringList{kAwkwardNames.at(2)});
        phraseSettings()->deletePhrase();
        phraseSettings()->deletePhrase(); // nothing left to delete: a message, no harm
        QTRY_COMPARE(program.boxes.texts.size(), 4);
        phraseSettings()->close();
    }

    // What "保存" refuses stays on screen until Escape, which shows the table
    // again and lets the next "增加" through. A sound is a file name inside
    // data/voice; a path is refused before the table sees it.
    void refusedPhraseRowIsTakenBackByEscape_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("inEditor");
        QTest::addColumn<QString>("message");
        const QString empty = QStringLiteral("鼓励词不能为空,请检查");
        const QString path = QStringLiteral("声音“%1”不能保存：声音是 data/voice 文件夹里的一个文件名，不能含有 /、\\ 或 ..，请检查");
        // Rows cover Escape in the grid and in an open cell editor, for an empty phrase and for
        // sounds containing /, .. or a backslash.
        QTest::newRow("empty phrase, Escape in the grid") << int(PhraseList::Phrase) << "" << false << empty;
        QTest::newRow("empty phrase, Escape in the open cell") << int(PhraseList::Phrase) << "" << true << empty;
        QTest::newRow("sound in a folder") << int(PhraseList::Sound) << "a/b" << false << path.arg("a/b");
        QTest::newRow("sound up two folders") << int(PhraseList::Sound) << "../../etc/passwd" << true
                                              << path.arg("../../etc/passwd");
        QTest::newRow("sound with a backslash") << int(PhraseList::Sound) << "..\\掌声" << false << path.arg("..\\掌声");
    }

    void refusedPhraseRowIsTakenBackByEscape()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(bool, inEditor);
        QFETCH(QString, message);
        RecordingWindowSystem platform;
        RollCallFixture program(platform);
        QVERIFY(program.fill("guli", {{"好厉害", "掌声", "试听"}, {"不错", "成功", "试听"}}));
        phraseSettings()->show();
        PhraseList *table = part<PhraseList>(phraseSettings(), "phrases");
        QTableView *grid = part<QTableView>(phraseSettings(), "grid");
        const QModelIndex cell = table->index(1, column);
        // The stored text that Escape must bring back.
        const QString stored = cell.data().toString();
        grid->setCurrentIndex(cell);
        table->setData(cell, typed);
        phraseSettings()->savePhrases();
        QTRY_COMPARE(program.boxes.texts, QStringList{message});
        // The refused value stays in the table, but neither database row changes.
        QCOMPARE(program.column("select 鼓励词 || '|' || 音乐 from guli"), (QStringList{"好厉害|掌声", "不错|成功"}));
        QCOMPARE(table->index(1, column).data().toString(), typed);

        QWidget *target = grid;
        if (inEditor) {
            phraseSettings()->cellClicked(table->index(1, column));
            // In the editor case Escape goes to the combo box opened by the click, not to the
            // grid.
            target = grid->viewport()->findChild<QComboBox *>();
            QVERIFY(target);
        }
        QTest::keyClick(target, Qt::Key_Escape);
        QTRY_VERIFY(!table->isModified());
        QCOMPARE(table->index(1, column).data().toString(), stored);

        // After Escape, addPhrase goes through without a further message and writes the
        // placeholder row.
        phraseSettings()->addPhrase();
        QCOMPARE(program.boxes.texts.size(), 1);
        QCOMPARE(program.column("select 鼓励词 from guli"), (QStringList{"好厉害", "不错", "请输入鼓励词"}));
        phraseSettings()->close();
        // Closing leaves the placeholder row with sound 无; placeholders are removed only at the
        // next show.
        QCOMPARE(program.column("select 鼓励词 || '|' || 音乐 from guli"), (QStringList{"好厉害|掌声", "不错|成功", "请输入鼓励词|无"}));
    }

    void auditionPlaysAndSpeaksWithoutBlanks()
    {
        RecordingWindowSystem platform;
        RollCallFixture program(platform);
        writeSound(QStringLiteral("掌声.wav"), 100);
        // One phrase has blanks around and inside it, and the other is blanks only; audition
        // speaks the first with every blank removed and speaks nothing for the second.
        QVERIFY(program.fill("guli", {{" 真 了不起 ", "掌声", "试听"}, {"  ", "掌声", "试听"}}));
        phraseSettings()->show();
        PhraseList *table = part<PhraseList>(phraseSettings(), "phrases");
        // A click on the audition cell plays the row's sound and speaks, without putting text on
        // the desktop and without opening an editor.
        phraseSettings()->cellClicked(table->index(0, PhraseList::Audition));
        QCOMPARE(program.sound.played.size(), 1);
        QCOMPARE(program.voice.spoken, QStringList{QStringLiteral("真了不起")});
        QCOMPARE(part<QTableView>(phraseSettings(), "grid")->editTriggers(), QAbstractItemView::NoEditTriggers);
        // A phrase of blanks plays its sound only.
        phraseSettings()->cellClicked(table->index(1, PhraseList::Audition));
        QCOMPARE(program.sound.played.size(), 2);
        QCOMPARE(program.voice.spoken.size(), 1);
        QVERIFY(RollCallFixture::shownTexts().isEmpty());
        // A click on a phrase opens its editor at once.
        phraseSettings()->cellClicked(table->index(0, PhraseList::Phrase));
        QVERIFY(part<QTableView>(phraseSettings(), "grid")->editTriggers() != QAbstractItemView::NoEditTriggers);
        QVERIFY(part<QTableView>(phraseSettings(), "grid")->viewport()->findChild<QComboBox *>());
        phraseSettings()->close();
    }
};

QTEST_MAIN(TestRollCall)
#include "test_rollcall.moc"
