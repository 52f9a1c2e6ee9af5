// The teacher's own files: which data folder a start uses and how a new
// user's folder is laid out from the installed defaults, and the entry that
// starts the program at login. Nothing that is there already is replaced.
#include "app/autostart.h"
#include "common/datafolderchoice.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// Creates any missing parent folders first, so nested paths such as defaults() + "/voice/…" can be
// written in one call. A failed open records a failure naming the path and returns from this
// helper only; the caller goes on to its next check.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

// Returns the marker "(unreadable)" instead of an empty array when the file cannot be opened, so a
// missing file shows up plainly in a failed QCOMPARE and never matches expected empty content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Clears every write bit but keeps read and execute for owner, group and others. On a folder this
// means a non-root user can still list and open its entries, but cannot add, rename or remove any.
void makeReadOnly(const QString &path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                    | QFile::ReadOther | QFile::ExeOther);
}

// A machine with the program installed under prefix/ (bin/ketang and the
// read-only defaults in share/ketang/data) and a home folder.
struct Machine
{
    // Writes the four default files while their folders are still writable, and only then makes
    // voice/ and the defaults folder read-only. The program folder is created empty, so no data
    // folder sits beside the program unless a test adds one. The user folder is left uncreated for
    // each test to set up.
    Machine()
    {
        writeFile(defaults() + "/mingdan.db", "sample database");
        writeFile(defaults() + "/README.md", "readme");
        writeFile(defaults() + "/voice/掌声.wav", "applause");
        writeFile(defaults() + "/voice/风铃.wav", "bells");
        QDir().mkpath(programFolder());
        for (const QString &folder : {defaults() + "/voice", defaults()})
            makeReadOnly(folder);
    }
    // QDir::Hidden is needed to reach home/.local, whose name starts with a dot. The iterator
    // yields folders below root but not root itself, which is never made read-only. This body runs
    // before the member root is destroyed, so the permissions are already restored when
    // QTemporaryDir removes the tree.
    ~Machine()
    {
        // Read-only folders would stay behind in /tmp.
        QDirIterator entries(root.path(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (entries.hasNext())
            QFile::setPermissions(entries.next(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString programFolder() const { return root.filePath("prefix/bin"); }
    QString defaults() const { return root.filePath("prefix/share/ketang/data"); }
    QString userFolder() const { return root.filePath("home/.local/share/ketang"); }
    // Each call runs the whole choice afresh, so calling it twice in one test models a second
    // start. XDG_DATA_DIRS points at a missing folder, and the tests expect the installed defaults
    // under this machine's prefix to be the source.
    DataFolderChoice choose() const
    {
        return chooseDataFolder(programFolder(), userFolder(), defaultDataFolders(programFolder()));
    }
    QTemporaryDir root;
};

} // namespace

class TestUserFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Root writes into read-only folders; these cases are about a
        // teacher's account. (Only a test would ever run as root here.)
        if (geteuid() == 0) {
            // The group must be dropped first, because once setuid has given up root the process
            // may no longer change its group. Root ignores permission bits, so without this the
            // read-only cases would not meet a refusal.
            QVERIFY(setgid(65534) == 0);
            QVERIFY(setuid(65534) == 0);
        }
        // The system's own data folders must not lend their defaults.
        qputenv("XDG_DATA_DIRS", "/nonexistent");
    }

    // The user folder does not exist yet, so the choice must create it and copy each default under
    // its path relative to the defaults folder. The copied list is sorted before comparing, so the
    // order of copying does not matter.
    void aNewUserGetsTheDefaultsCopied()
    {
        Machine machine;
        const DataFolderChoice choice = machine.choose();
        QCOMPARE(choice.folder, machine.userFolder());
        QVERIFY(!choice.besideProgram);
        QVERIFY2(choice.problem.isEmpty(), qPrintable(choice.problem));
        QCOMPARE(choice.defaults, QDir::cleanPath(machine.defaults()));
        QStringList copied = choice.copied;
        copied.sort();
        QCOMPARE(copied, (QStringList{"README.md", "mingdan.db", "voice/掌声.wav", "voice/风铃.wav"}));
        QCOMPARE(readFile(machine.userFolder() + "/voice/掌声.wav"), QByteArray("applause"));
        // The copies are the teacher's to change, and nobody else's to read.
        QVERIFY(QFileInfo(machine.userFolder() + "/mingdan.db").isWritable());
        const auto owner = QFile::ReadOwner | QFile::WriteOwner;
        // The User flags report what the current user may do and overlap the owner bits. Masking
        // them out leaves the Owner, Group and Other bits, and these must be exactly owner read
        // and write, even though the source files were read-only.
        QCOMPARE(QFile::permissions(machine.userFolder() + "/mingdan.db") & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser), owner);
        // The folder gets the same masking and must have owner read, write and execute, with no
        // group or other bits. voice/ is checked next because its source folder was read-only too.
        QCOMPARE(QFile::permissions(machine.userFolder()) & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 owner | QFile::ExeOwner);
        QVERIFY(QFileInfo(machine.userFolder() + "/voice").isWritable());
        // A second start finds everything in place.
        QVERIFY(machine.choose().copied.isEmpty());
    }

    // Three things are already there before the first choice: a changed database, a file the
    // defaults lack, and voice/掌声.WAV, whose name differs from the default only in letter case.
    // Only README.md and voice/风铃.wav get copied. The case-only difference counts as present, so
    // no lower-case twin is added beside it.
    void whatTheUserHasIsKept()
    {
        Machine machine;
        writeFile(machine.userFolder() + "/mingdan.db", "the class of 2026");
        writeFile(machine.userFolder() + "/jbset.ini", "[leixing]\nlx=gb\n");
        writeFile(machine.userFolder() + "/voice/掌声.WAV", "our own applause");
        const DataFolderChoice choice = machine.choose();
        QVERIFY2(choice.problem.isEmpty(), qPrintable(choice.problem));
        QStringList copied = choice.copied;
        copied.sort();
        QCOMPARE(copied, (QStringList{"README.md", "voice/风铃.wav"}));
        QCOMPARE(readFile(machine.userFolder() + "/mingdan.db"), QByteArray("the class of 2026"));
        QCOMPARE(readFile(machine.userFolder() + "/jbset.ini"), QByteArray("[leixing]\nlx=gb\n"));
        QCOMPARE(readFile(machine.userFolder() + "/voice/掌声.WAV"), QByteArray("our own applause"));
        QVERIFY(!QFile::exists(machine.userFolder() + "/voice/掌声.wav"));
    }

    // A writable data folder next to the binary is used as it is. besideProgram is set, nothing is
    // copied into it, and the user folder under home is not even created.
    void aWritableDataFolderBesideTheProgramIsPreferred()
    {
        Machine machine;
        writeFile(machine.programFolder() + "/data/mingdan.db", "portable copy");
        const DataFolderChoice choice = machine.choose();
        QCOMPARE(choice.folder, machine.programFolder() + "/data");
        QVERIFY(choice.besideProgram);
        QVERIFY(choice.copied.isEmpty());
        QVERIFY(!QFileInfo::exists(machine.userFolder()));
    }

    // A copy on a write-protected stick: its data becomes the defaults of
    // the user's own folder.
    void aReadOnlyDataFolderBesideTheProgramIsCopied()
    {
        // The read-only data/ beside the program takes the place of share/ketang/data as the
        // source. Only its mingdan.db is copied, so README.md and the voice files of the installed
        // defaults are not added on top.
        Machine machine;
        writeFile(machine.programFolder() + "/data/mingdan.db", "from the stick");
        makeReadOnly(machine.programFolder() + "/data");
        const DataFolderChoice choice = machine.choose();
        QCOMPARE(choice.folder, machine.userFolder());
        QCOMPARE(choice.copied, QStringList{"mingdan.db"});
        QCOMPARE(readFile(machine.userFolder() + "/mingdan.db"), QByteArray("from the stick"));
    }

    // A plain file sits where the user folder should be. The problem text must name that path and
    // carry the 不是文件夹 wording; nothing is copied, and the file keeps its content.
    void aUserFolderThatIsAFileIsReported()
    {
        Machine machine;
        writeFile(machine.userFolder(), "notes of the teacher");
        const DataFolderChoice choice = machine.choose();
        QVERIFY2(choice.problem.contains(machine.userFolder()) && choice.problem.contains(QStringLiteral("不是文件夹")),
                 qPrintable(choice.problem));
        QVERIFY(choice.copied.isEmpty());
        QCOMPARE(readFile(machine.userFolder()), QByteArray("notes of the teacher"));
    }

    // The folder exists but cannot be written. It is still returned as the folder, together with
    // the 不可写入 problem. No defaults are copied, so mingdan.db stays its only file, unchanged.
    void aUserFolderThatCannotBeWrittenIsReported()
    {
        Machine machine;
        writeFile(machine.userFolder() + "/mingdan.db", "kept");
        makeReadOnly(machine.userFolder());
        const DataFolderChoice choice = machine.choose();
        QCOMPARE(choice.folder, machine.userFolder());
        QVERIFY2(choice.problem.contains(QStringLiteral("不可写入")), qPrintable(choice.problem));
        QVERIFY(choice.copied.isEmpty());
        QCOMPARE(QDir(machine.userFolder()).entryList(QDir::Files), QStringList{"mingdan.db"});
        QCOMPARE(readFile(machine.userFolder() + "/mingdan.db"), QByteArray("kept"));
    }

    // With home/.local read-only, the ketang folder below it cannot be created. Machine's
    // destructor makes .local writable again so the tree can be removed.
    void aUserFolderThatCannotBeMadeIsReported()
    {
        Machine machine;
        QDir().mkpath(machine.root.filePath("home/.local"));
        makeReadOnly(machine.root.filePath("home/.local"));
        const DataFolderChoice choice = machine.choose();
        QVERIFY2(choice.problem.contains(QStringLiteral("无法建立数据文件夹")), qPrintable(choice.problem));
    }

    // --- start at login ---

    void execLines_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/ketang" << "/usr/bin/ketang";
        QTest::newRow("blank") << "/home/li/课堂 助手/ketang" << "\"/home/li/课堂 助手/ketang\"";
        // GLib looks the first word up before it undoes "%%".
        QTest::newRow("percent") << "/opt/100%/ketang" << "env /opt/100%%/ketang";
        QTest::newRow("dollar") << "/opt/$HOME/ketang" << "\"/opt/\\\\$HOME/ketang\"";
        QTest::newRow("backslash") << "/opt/a\\b/ketang" << "\"/opt/a\\\\\\\\b/ketang\"";
        QTest::newRow("quote") << "/opt/\"x\"/ketang" << "\"/opt/\\\\\"x\\\\\"/ketang\"";
    }

    void execLines()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        // entryText gives the file's bytes. Splitting them on '\n' and using contains requires an
        // exact whole line. TryExec is expected to carry the path with only its backslashes
        // doubled: no quotes, no env and no %% escaping.
        const QStringList lines = QString::fromUtf8(Autostart::entryText(program)).split('\n');
        QVERIFY(lines.contains(QStringLiteral("Exec=") + exec));
        // Once the program is removed, the entry starts nothing.
        QVERIFY(lines.contains(QStringLiteral("TryExec=") + QString(program).replace("\\", "\\\\")));
    }

    // Writes a real entry for a path with a space and non-ASCII characters, then runs the external
    // validator on it. The case is skipped where that tool is absent. Any "error" or "warning" in
    // the tool's output fails the case, not only a non-zero exit code.
    void theEntryIsAValidDesktopEntry()
    {
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed");
        QTemporaryDir dir;
        QString error;
        const QString path = dir.filePath("autostart/org.ketang.Ketang.desktop");
        // The fourth argument puts the entry inside the temporary folder. Its autostart subfolder
        // does not exist yet, so setOn must create it.
        QVERIFY(Autostart::setOn(true, "/home/li/课堂 助手/ketang", &error, path));
        QProcess validate;
        validate.start(validator, {path});
        QVERIFY(validate.waitForFinished());
        const QByteArray said = validate.readAll();
        QVERIFY2(validate.exitCode() == 0 && !said.contains("error") && !said.contains("warning"), said.constData());
    }

    // When run, the script writes a file named started beside itself, which shows whether gio
    // really started a program reached through the env form of Exec. The owner execute bit is
    // needed because writeFile leaves default permissions. QTRY_VERIFY polls because the program
    // may still be starting when gio exits.
    void aProgramPathWithPercentStartsThroughGLib()
    {
        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        if (gio.isEmpty())
            QSKIP("gio is not installed");
        QTemporaryDir dir;
        const QString program = dir.filePath("100%/ketang");
        writeFile(program, "#!/bin/sh\necho started > \"$(dirname \"$0\")/started\"\n");
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QString error;
        const QString entry = dir.filePath("autostart/org.ketang.Ketang.desktop");
        QVERIFY(Autostart::setOn(true, program, &error, entry));
        QCOMPARE(QProcess::execute(gio, {QStringLiteral("launch"), entry}), 0);
        QTRY_VERIFY(QFile::exists(dir.filePath("100%/started")));
    }

    // isOn is false while no file exists. Turning on succeeds both times it is called, turning off
    // deletes the file, and turning off again with nothing there still returns true.
    void switchingOnAndOff()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("autostart/org.ketang.Ketang.desktop");
        QString error;
        QVERIFY(!Autostart::isOn(path));
        QVERIFY(Autostart::setOn(true, "/usr/bin/ketang", &error, path));
        QVERIFY(Autostart::isOn(path));
        QVERIFY(Autostart::setOn(true, "/usr/bin/ketang", &error, path));
        QVERIFY(Autostart::setOn(false, "/usr/bin/ketang", &error, path));
        QVERIFY(!QFile::exists(path));
        QVERIFY(Autostart::setOn(false, "/usr/bin/ketang", &error, path));
    }

    // Desktops switch an entry off by marking it rather than removing it.
    void entriesSwitchedOffByADesktop_data()
    {
        // Each desktop key is paired with both of its values: Hidden=true and
        // X-GNOME-Autostart-enabled=false must read as off, and the opposite values as on.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("on");
        QTest::newRow("hidden") << QByteArray("Hidden=true") << false;
        QTest::newRow("gnome off") << QByteArray("X-GNOME-Autostart-enabled=false") << false;
        QTest::newRow("gnome on") << QByteArray("X-GNOME-Autostart-enabled=true") << true;
        QTest::newRow("hidden false") << QByteArray("Hidden=false") << true;
    }

    void entriesSwitchedOffByADesktop()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, on);
        QTemporaryDir dir;
        const QString path = dir.filePath("org.ketang.Ketang.desktop");
        // The entry is written by hand rather than by setOn, so isOn is judged on a file it did
        // not create, with the tested key as the last line.
        writeFile(path, "[Desktop Entry]\nType=Application\nExec=ketang\n" + line + "\n");
        QCOMPARE(Autostart::isOn(path), on);
    }

    // A regular file named autostart blocks creating the folder. setOn must then return false, put
    // the entry path into the error text, and leave that file untouched.
    void anUnwritableAutostartFolderIsReported()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("autostart"), "a file, not a folder");
        QString error;
        const QString path = dir.filePath("autostart/org.ketang.Ketang.desktop");
        QVERIFY(!Autostart::setOn(true, "/usr/bin/ketang", &error, path));
        QVERIFY2(error.contains(path), qPrintable(error));
        QCOMPARE(readFile(dir.filePath("autostart")), QByteArray("a file, not a folder"));
    }

    void theHelpMenuItemWritesAndRemovesTheEntry()
    {
        QTemporaryDir dir;
        // Setting XDG_CONFIG_HOME moves the default entry location into the temporary folder, as
        // the entryPath comparison checks. It is unset at the end so that later cases see the
        // usual location.
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        const QString path = dir.filePath("autostart/org.ketang.Ketang.desktop");
        QCOMPARE(Autostart::entryPath(), path);
        QMenu help;
        addAutostartItem(&help);
        // The item is found by its object name, not by its place in the menu. It starts unchecked
        // because no entry exists yet. Each trigger flips it and writes or removes the entry, with
        // the running test binary as the program.
        QAction *item = help.findChild<QAction *>(QStringLiteral("startAtLoginItem"));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("登录时自动启动"));
        QVERIFY(item->isCheckable() && !item->isChecked());
        item->trigger();
        QVERIFY(item->isChecked());
        QVERIFY(readFile(path).contains("Exec=" + QCoreApplication::applicationFilePath().toUtf8()));
        item->trigger();
        QVERIFY(!item->isChecked());
        QVERIFY(!QFile::exists(path));
        qunsetenv("XDG_CONFIG_HOME");
    }
};

// QTEST_MAIN builds a full QApplication here, which QMenu needs.
QTEST_MAIN(TestUserFiles)
#include "test_userfiles.moc"
