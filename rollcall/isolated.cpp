/*
 * Runs a piece of work in a forked child and collects the bytes it writes back through a pipe,
 * giving up at a deadline. The parent reads until end of file or timeout, kills the child only on
 * timeout, then reaps it. Output counts only when the child exited normally with status 0.
 */
#include "isolated.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Loops because a write to a pipe may take only part of the data; it retries on EINTR and fails on
// any other error or on a zero-byte write.
bool writeAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t written = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

std::optional<QByteArray> runIsolated(const std::function<QByteArray()> &work, int timeoutMs)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(fds[0]);
        // _exit: the child must not run the parent's exit handlers.
        ::_exit(writeAll(fds[1], work()) ? 0 : 1);
    }
    ::close(fds[1]);

    QByteArray output;
    bool timedOut = false;
    const QDeadlineTimer deadline(timeoutMs);
    char buffer[65536];
    for (;;) {
        pollfd watch{fds[0], POLLIN, 0};
        // Each wait uses only the time left, so the total wait never passes the deadline however
        // many reads there are.
        const int ready = ::poll(&watch, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = true;
            break;
        }
        // A read of zero means the child closed its end of the pipe, which ends the loop normally.
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        output.append(buffer, got);
    }
    ::close(fds[0]);
    if (timedOut)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A run that timed out yields nothing, even if some output had already arrived.
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}
