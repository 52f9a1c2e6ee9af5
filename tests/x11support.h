#pragma once

// Helpers for tests that drive real windows on the X server of tools/test.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace x11 {

inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The whole screen as the X server shows it.
inline QImage screenshot()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("root.png"));
    run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

inline void xdotool(const QStringList &arguments)
{
    run(QStringLiteral("xdotool"), arguments);
}

// The geometry of the first mapped top-level window whose line in the
// window tree matches `pattern`; invalid when none appears within `ms`.
inline QRect waitForWindow(const QRegularExpression &pattern, int ms = 10000)
{
    static const QRegularExpression geometry(QStringLiteral("(\\d+)x(\\d+)\\+-?\\d+\\+-?\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)"));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        const QStringList lines = run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}).split('\n');
        for (const QString &line : lines) {
            if (!pattern.match(line).hasMatch())
                continue;
            const auto m = geometry.match(line);
            if (m.hasMatch())
                return QRect(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
        }
        QTest::qWait(100);
    }
    return {};
}

// A copy of the program in a folder of its own, with or without a fresh data
// folder beside it (the program finds its data beside the executable). Its
// user data folder is in the copy's folder too, and no installed defaults
// of the machine reach it.
class ProgramCopy
{
public:
    explicit ProgramCopy(bool withData)
    {
        const QString binary = QStringLiteral(KETANG_BINARY_DIR "/ketang");
        QFile::copy(binary, m_dir.filePath(QStringLiteral("ketang")));
        if (withData) {
            QProcess::execute(QStringLiteral(KETANG_SOURCE_DIR "/tools/layout-data"), {m_dir.filePath(QStringLiteral("data"))});
        }
    }
    ~ProgramCopy() { stop(); }

    QString folder() const { return m_dir.path(); }
    QString program() const { return m_dir.filePath(QStringLiteral("ketang")); }
    QString userDataFolder() const { return m_dir.filePath(QStringLiteral("user-data/ketang")); }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("user-data")));
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), m_dir.filePath(QStringLiteral("no-system-data")));
        return environment;
    }
    void start(const QStringList &arguments = {})
    {
        m_process.setProgram(program());
        m_process.setArguments(arguments);
        m_process.setProcessEnvironment(environment());
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start();
        m_process.waitForStarted();
    }
    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    QProcess &process() { return m_process; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

inline bool near(QRgb a, QRgb b, int tolerance = 8)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace x11
