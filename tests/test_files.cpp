// The files the teacher keeps: a full disk never empties one, a pipe, a
// device or a huge file in a file's place never holds the program up or gets
// written over, and the lock lives where nobody else can reach it.
#include "app/autostart.h"
#include "app/singleinstance.h"
#include "common/inifile.h"
#include "drawing/picturesaver.h"
#include "platform/files.h"
#include "pointer/pointersettings.h"
#include "rollcall/workbook.h"
#include "rollcall/workbook_readers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(content), content.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Fills the disk of `folder` to the last byte.
void fill(const QString &folder)
{
    QFile filler(folder + QStringLiteral("/filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    // The last partial block too.
    while (filler.write("x", 1) == 1 && filler.flush()) {
    }
}

// Puts a file of the given kind at `path`: a pipe nobody writes to, a link
// to /dev/zero, a folder, or a regular file holding `huge`.
void makeSpecial(const QString &kind, const QString &path, const QByteArray &huge)
{
    if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(qPrintable(path), 0600), 0);
    else if (kind == QLatin1String("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else
        writeFile(path, huge);
}

const QByteArray kOldSettings = "[leixing]\nlx=gb\n";
const QByteArray kOldEntry = "[Desktop Entry]\nType=Application\nExec=/usr/bin/ketang\n";

// What writing one of the teacher's files looks like to the test: the file,
// what is there before, and the write (false with a message on failure).
struct Writer
{
    QString fileName;
    QByteArray before;
    std::function<bool(const QString &path, QString *error)> write;
};

} // namespace

Q_DECLARE_METATYPE(Writer)

class TestFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A small disk of its own; mounting one needs root, which CI has.
        if (geteuid() != 0 || ::mount("tmpfs", qPrintable(m_disk.path()), "tmpfs", 0, "size=256k") != 0)
            m_disk.setAutoRemove(true);
        else
            m_mounted = true;
    }

    void cleanupTestCase()
    {
        if (m_mounted)
            ::umount(qPrintable(m_disk.path()));
    }

    void aFullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::newRow("settings") << Writer{"jbset.ini", kOldSettings, [](const QString &path, QString *error) {
            PointerSettings settings = PointerSettings::read(path);
            settings.setPenWidth(7);
            return settings.write(path, error);
        }};
        QTest::newRow("autostart entry") << Writer{"org.ketang.Ketang.desktop", kOldEntry, [](const QString &path, QString *error) {
            return Autostart::setOn(true, QStringLiteral("/opt/ketang/bin/ketang"), error, path);
        }};
        QTest::newRow("picture") << Writer{"", {}, [](const QString &path, QString *error) {
            QImage noise(400, 300, QImage::Format_RGB32);
            for (int y = 0; y < noise.height(); ++y)
                for (int x = 0; x < noise.width(); ++x)
                    noise.setPixel(x, y, uint(x * 7919 + y * 104729) * 2654435761u);
            const PictureSaver::Result result = PictureSaver::write(noise, path, QStringLiteral("a.png"));
            *error = result.error;
            return result.error.isEmpty();
        }};
    }

    void aFullDiskKeepsTheOldFile()
    {
        QFETCH(Writer, writer);
        if (!m_mounted)
            QSKIP("needs root to mount a small disk");
        const QString folder = m_disk.path() + QStringLiteral("/case");
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QDir().mkpath(folder));
        const QString path = writer.fileName.isEmpty() ? folder : folder + QLatin1Char('/') + writer.fileName;
        if (!writer.before.isEmpty())
            writeFile(path, writer.before);
        fill(m_disk.path());
        const auto unfill = qScopeGuard([&] { QFile::remove(m_disk.path() + QStringLiteral("/filler")); });
        QString error;
        QVERIFY(!writer.write(path, &error));
        QVERIFY2(error.contains(QStringLiteral("磁盘已满")), qPrintable(error));
        if (!writer.before.isEmpty())
            QCOMPARE(readFile(path), writer.before);
        // Nothing half-written stays behind.
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, writer.fileName.isEmpty() ? QStringList() : QStringList{writer.fileName});
    }

    // What lies where a file the program reads should be.
    void specialFilesAreNeitherReadNorReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("folder") << "folder";
        QTest::newRow("huge file") << "huge";
    }

    void specialFilesAreNeitherReadNorReplaced()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("jbset.ini"));
        makeSpecial(kind, path, "[leixing]\nlx=ty\n" + QByteArray(IniFile::kLargestFile, ';'));
        const QFileInfo before(path);

        // Read as empty, at once: the defaults apply.
        QCOMPARE(IniFile(path).text(), QString());
        QCOMPARE(PointerSettings::read(path).isDoodleType(), PointerSettings().isDoodleType());

        // And never replaced by a file of ours.
        QString error;
        QVERIFY(!PointerSettings().write(path, &error));
        QVERIFY2(error.contains(path), qPrintable(error));
        const QFileInfo after(path);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.size(), before.size());
    }

    void specialFilesAreNoWorkbooks_data() { specialFilesAreNeitherReadNorReplaced_data(); }

    void specialFilesAreNoWorkbooks()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("名单.csv"));
        makeSpecial(kind, path, "姓名\n" + QByteArray(kMaxWorkbookBytes, 'x'));
        try {
            openWorkbook(path);
            QFAIL("opened");
        } catch (const WorkbookError &error) {
            QVERIFY2(error.message().contains(path), qPrintable(error.message()));
        }
    }

    void aLinkToASettingsFileIsFollowed()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("real.ini"));
        const QString link = dir.filePath(QStringLiteral("jbset.ini"));
        writeFile(real, kOldSettings);
        QVERIFY(QFile::link(real, link));
        PointerSettings settings = PointerSettings::read(link);
        settings.setPenWidth(9);
        QVERIFY(settings.write(link));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(PointerSettings::read(real).penWidth(), 9);
    }

    void displaysHaveKeysOfTheirOwn_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("key");
        QTest::newRow("local") << ":0" << "_0";
        QTest::newRow("screen of the same server") << ":0.1" << "_0";
        QTest::newRow("remote desktop") << ":10.0" << "_10";
        QTest::newRow("host") << "school.example:2.0" << "school_example_2";
        QTest::newRow("none") << "" << "default";
    }

    void displaysHaveKeysOfTheirOwn()
    {
        QFETCH(QString, display);
        QFETCH(QString, key);
        QCOMPARE(SingleInstance::displayKey(display), key);
    }

    // Without a runtime folder the lock goes into a folder of the user's own
    // in the shared temporary folder; one that someone else made first is
    // never used.
    void aForeignLockFolderIsNeverUsed()
    {
        if (geteuid() != 0)
            QSKIP("needs root to give a folder to another user");
        QTemporaryDir tmp;
        QVERIFY(QFile::setPermissions(tmp.path(), QFile::Permissions(0x7777)));
        const QByteArray oldTmp = qgetenv("TMPDIR");
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", tmp.path().toUtf8());
        qunsetenv("XDG_RUNTIME_DIR");
        const auto restore = qScopeGuard([&] {
            qputenv("TMPDIR", oldTmp);
            qputenv("XDG_RUNTIME_DIR", oldRuntime);
        });
        // Someone else's runtime folder and our folder's name, both taken.
        const QString runtime = tmp.filePath(QStringLiteral("runtime-root"));
        const QString ours = tmp.filePath(QStringLiteral("ketang-0"));
        for (const QString &folder : {runtime, ours}) {
            QVERIFY(QDir().mkpath(folder));
            QCOMPARE(::chown(qPrintable(folder), 65534, 65534), 0);
            QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x7777)));
        }
        QString problem;
        QCOMPARE(SingleInstance::defaultFolder(&problem), QString());
        QVERIFY2(problem.contains(ours), qPrintable(problem));

        SingleInstance instance;
        QString message;
        QCOMPARE(instance.claimOrDeliver({}, &message, 0), SingleInstance::Role::Unguarded);
        QVERIFY2(message.contains(QStringLiteral("不检查课堂助手是否已在运行")), qPrintable(message));
        QCOMPARE(QDir(ours).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

        // Once it is gone, the folder is made for us alone.
        QVERIFY(QDir(ours).removeRecursively());
        const QString folder = SingleInstance::defaultFolder(&problem);
        QVERIFY2(folder.startsWith(ours + QLatin1Char('/')), qPrintable(folder + problem));
        QCOMPARE(QFileInfo(ours).permissions() & QFile::Permissions(0x0077), QFile::Permissions());
    }

private:
    QTemporaryDir m_disk;
    bool m_mounted = false;
};

QTEST_MAIN(TestFiles)
#include "test_files.moc"
