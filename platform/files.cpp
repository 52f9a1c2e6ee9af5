/*
 * Implements the file helpers with plain POSIX calls, turning each errno into a Chinese message
 * through systemErrorText. Replacing a file writes a hidden temporary sibling, sets its mode,
 * syncs it, renames it over the target and then syncs the folder. Reading opens the path once and
 * checks the kind and size on that same descriptor before reading. Descriptor owns each raw
 * descriptor, so every early return closes it.
 */
#include "files.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor when it goes out of scope.
class Descriptor
{
public:
    // A negative value, as a failed open or mkstemp returns, is held as invalid; close() then does
    // nothing and returns 0.
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }
    // The result of close(2), which may report a write that failed late.
    int close()
    {
        const int result = m_fd >= 0 ? ::close(m_fd) : 0;
        // Marking the descriptor closed makes the destructor's later close() a no-op, so an
        // explicit close never closes it twice.
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

// write(2) may take fewer bytes than asked, so the pointer advances until nothing is left; an
// interrupted call is retried. On any other error errno is left for the caller to read. Empty
// bytes return true without a call.
bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// The local 8-bit form of the path that the POSIX calls take.
QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

// Several errno values share one meaning, for example ENOSPC and EDQUOT both give the full-disk
// text; any unlisted value gets the generic one. The system's strerror text follows in brackets.
QString systemErrorText(int error)
{
    QString meaning;
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        meaning = QStringLiteral("磁盘已满");
        break;
    case EACCES:
    case EPERM:
        meaning = QStringLiteral("没有权限");
        break;
    case EROFS:
        meaning = QStringLiteral("磁盘是只读的");
        break;
    case ENOENT:
        meaning = QStringLiteral("文件或文件夹不存在");
        break;
    case EISDIR:
        meaning = QStringLiteral("这是一个文件夹");
        break;
    case EIO:
        meaning = QStringLiteral("读写磁盘出错");
        break;
    default:
        meaning = QStringLiteral("系统错误");
        break;
    }
    return QStringLiteral("%1（%2）").arg(meaning, QString::fromLocal8Bit(std::strerror(error)));
}

bool replaceFileContents(const QString &path, const QByteArray &bytes, QString *reason, int newFileMode)
{
    // A link is followed: the file it names is replaced, the link stays.
    const QFileInfo given(path);
    const QFileInfo target(given.isSymLink() ? given.symLinkTarget() : path);
    const QByteArray finalName = encoded(target.absoluteFilePath());
    mode_t mode = mode_t(newFileMode);
    struct stat existing {};
    // When stat fails, for example because the file is missing, newFileMode stays. An existing
    // regular file lends its own permission bits: a 0600 file stays 0600 even with the default
    // 0644.
    if (::stat(finalName.constData(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) {
            if (reason)
                *reason = QStringLiteral("这不是一个普通文件");
            return false;
        }
        mode = existing.st_mode & 07777;
    }
    // The temporary lies in the target's own folder, so the rename stays on one filesystem;
    // mkstemp replaces the six X's and creates the file exclusively.
    QByteArray temporaryName = encoded(target.absolutePath() + QLatin1Char('/') + QLatin1Char('.')
                                       + target.fileName() + QStringLiteral(".XXXXXX"));
    Descriptor file(::mkstemp(temporaryName.data()));
    if (!file.isValid()) {
        if (reason)
            *reason = systemErrorText(errno);
        return false;
    }
    int failure = 0;
    // The chain stops at the first failing step, and its errno is kept. fsync puts the new
    // contents on the disk before the rename makes them the file.
    if (::fchmod(file.get(), mode) != 0 || !writeAll(file.get(), bytes) || ::fsync(file.get()) != 0)
        failure = errno;
    // close() may report a write that failed late.
    if (file.close() != 0 && failure == 0)
        failure = errno;
    // Renaming happens only when every earlier step succeeded, so a failure never touches the old
    // file.
    if (failure == 0 && ::rename(temporaryName.constData(), finalName.constData()) != 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(temporaryName.constData());
        if (reason)
            *reason = systemErrorText(failure);
        return false;
    }
    // The rename itself reaches the disk with its folder.
    Descriptor folder(::open(encoded(target.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The replacement has already happened, so a folder that cannot be opened or synced still
    // gives true.
    if (folder.isValid())
        ::fsync(folder.get());
    return true;
}

std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes, QString *reason)
{
    auto fail = [reason](const QString &why) -> std::optional<QByteArray> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    // Non-blocking, so that opening a pipe returns at once; checked before
    // anything is read.
    Descriptor file(::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.isValid())
        return fail(systemErrorText(errno));
    // fstat checks the descriptor actually opened, not whatever the path names by now.
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return fail(systemErrorText(errno));
    if (!S_ISREG(status.st_mode))
        return fail(S_ISDIR(status.st_mode) ? QStringLiteral("这是一个文件夹") : QStringLiteral("这不是一个普通文件"));
    // The message shows whole kilobytes: a maxBytes of 65536 gives 64.
    if (status.st_size > maxBytes)
        return fail(QStringLiteral("文件太大（超过 %1 KB）").arg(maxBytes / 1024));
    QByteArray bytes;
    bytes.resize(qsizetype(status.st_size));
    qint64 total = 0;
    // Read one byte past the size: a file that grew meanwhile is too large too.
    char extra = 0;
    for (;;) {
        // Once the buffer is full, reads go into a single spare byte. Any byte arriving there
        // means the file grew past its stat size, and it is rejected even if still under maxBytes.
        char *into = total < bytes.size() ? bytes.data() + total : &extra;
        const size_t want = total < bytes.size() ? size_t(bytes.size() - total) : 1;
        const ssize_t got = ::read(file.get(), into, want);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fail(systemErrorText(errno));
        }
        if (got == 0)
            break;
        if (into == &extra)
            return fail(QStringLiteral("文件太大（超过 %1 KB）").arg(maxBytes / 1024));
        total += got;
    }
    // A file that shrank after fstat ends early at got == 0; the unread tail is cut off.
    bytes.truncate(qsizetype(total));
    return bytes;
}

// stat follows links and nothing is read.
bool isSmallRegularFile(const QString &path, qint64 maxBytes)
{
    struct stat status {};
    return ::stat(encoded(path).constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= maxBytes;
}

bool ensurePrivateFolder(const QString &path, QString *reason)
{
    const QByteArray name = encoded(path);
    // EEXIST is tolerated here; whatever already stands at the path is checked below.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        if (reason)
            *reason = systemErrorText(errno);
        return false;
    }
    struct stat status {};
    // lstat does not follow a link, so a link at the path fails the folder test.
    if (::lstat(name.constData(), &status) != 0) {
        if (reason)
            *reason = systemErrorText(errno);
        return false;
    }
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) {
        if (reason)
            *reason = QStringLiteral("%1 属于别的用户，或者不是文件夹").arg(path);
        return false;
    }
    // Only group or other bits trigger chmod: a 0755 folder becomes 0700, while a 0700 one is left
    // alone.
    if ((status.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0) {
        if (reason)
            *reason = systemErrorText(errno);
        return false;
    }
    return true;
}

// The effective uid as a decimal string.
QString userIdText()
{
    return QString::number(::geteuid());
}
