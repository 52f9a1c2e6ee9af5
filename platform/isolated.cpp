/*
 * Starts a helper with posix_spawn, with its standard output redirected into a pipe, and reads the
 * pipe until end of file or the deadline. On timeout the child is killed; either way it is reaped.
 * Output is returned only after a normal exit with status 0.
 */
#include "isolated.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char **environ;

namespace {

Q_LOGGING_CATEGORY(isolatedLog, "ketang.isolated")

} // namespace

std::optional<QByteArray> runIsolated(const QString &program, const QStringList &arguments, int timeoutMs)
{
    // The words stay alive in the list, so the argv pointers into them remain valid through the
    // spawn; argv ends in a null pointer.
    QList<QByteArray> words{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        words << QFile::encodeName(argument);
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    // The child's standard output is the pipe's writing end; every other
    // descriptor of ours closes at its exec.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        qCWarning(isolatedLog).noquote() << "cannot start" << program << ":" << std::strerror(spawned);
        return std::nullopt;
    }

    QByteArray output;
    bool timedOut = false;
    const QDeadlineTimer deadline(timeoutMs);
    char buffer[65536];
    for (;;) {
        pollfd watch{fds[0], POLLIN, 0};
        // The wait is the time left until the deadline; at zero poll returns at once with 0, which
        // counts as a timeout.
        const int ready = ::poll(&watch, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = true;
            break;
        }
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 is end of file: the child closed its output.
        if (got <= 0)
            break;
        output.append(buffer, got);
    }
    ::close(fds[0]);
    if (timedOut)
        ::kill(child, SIGKILL);
    int status = 0;
    // Waiting after the kill reaps the child, so no zombie stays behind; interrupted waits are
    // repeated.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

// Resolves /proc/self/exe to the real executable, for example /opt/k/bin/app with "helper" gives
// /opt/k/bin/helper.
QString programBeside(const QString &fileName)
{
    // The running executable, also without an application object.
    const QString running = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(running).absolutePath() + QLatin1Char('/') + fileName;
}
