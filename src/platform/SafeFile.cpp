#include "SafeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

QString SystemError(const QString& what)
{
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
}

mode_t ModeOf(QFileDevice::Permissions p)
{
    mode_t mode = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ExeOwner, S_IXUSR},
        {QFileDevice::ReadGroup, S_IRGRP}, {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH}};
    for (const auto& [permission, bit] : bits)
        if (p.testFlag(permission))
            mode |= bit;
    return mode;
}

// An open descriptor, closed at the end of its scope.
class TFd {
public:
    explicit TFd(int fd = -1)
        : m_fd(fd)
    {
    }
    ~TFd() { Close(); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int get() const { return m_fd; }
    bool Close()
    {
        const bool ok = m_fd < 0 || ::close(m_fd) == 0;
        m_fd = -1;
        return ok;
    }

private:
    int m_fd;
};

// The folder of the file, locked for the length of a read or a write, so that
// a reader never sees the moment between a write and the removal of its copy.
// A folder that we may not read stays unlocked.
class TFolderLock {
public:
    TFolderLock(const QString& folder, int operation)
        : m_fd(::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd.get() >= 0)
            while (::flock(m_fd.get(), operation) != 0 && errno == EINTR) {
            }
    }
    int fd() const { return m_fd.get(); }

private:
    TFd m_fd;
};

// The file a path names, symbolic links followed to the end, so that no link
// on the way is replaced by a file of its own.
QString TargetOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    // Empty while the links lead to no file yet: it is made where the first one points.
    const QString file = info.canonicalFilePath();
    return file.isEmpty() ? info.symLinkTarget() : file;
}

QString FolderOf(const QString& target)
{
    return QFileInfo(target).absolutePath();
}

// Where the whole old content of a file rewritten in place is kept: the
// user's data folder, one name per file path.
QString KeptCopyPath(const QString& target)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    const QByteArray key = QCryptographicHash::hash(target.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir(base).filePath(
        QStringLiteral("kelvaron/kept/%1-%2").arg(QString::fromLatin1(key), QFileInfo(target).fileName()));
}

bool WriteAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::pwrite(fd, data.constData() + done, size_t(data.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool ReadAll(const QString& path, QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    data = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// Writes a file that nobody reads yet: flushed to disk before it is renamed
// into place, so that the name never stands for a half-written file.
bool WriteNewFile(const QString& path, const QByteArray& data, mode_t mode, const struct stat* owner, QString* error)
{
    TFd fd(::open(Native(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    bool ok = fd.get() >= 0;
    if (ok && owner && ::geteuid() == 0) {
        // Only root can hand the file back to its owner; nobody else needs to.
        [[maybe_unused]] const int ignored = ::fchown(fd.get(), owner->st_uid, owner->st_gid);
    }
    ok = ok && ::fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), data) && ::fsync(fd.get()) == 0;
    if (!ok)
        *error = SystemError(path);
    if (!fd.Close() && ok) {
        *error = SystemError(path);
        ok = false;
    }
    return ok;
}

bool ReplaceByRename(const QString& target, const QByteArray& data, mode_t mode, const struct stat* old, int folderFd,
                     QString* error)
{
    // One name for the temporary file: under the folder's lock a left-over
    // of a killed write is overwritten and renamed, never left behind.
    const QString temporary = target + QStringLiteral(".tmp");
    bool ok = WriteNewFile(temporary, data, mode, old, error);
    if (ok && ::rename(Native(temporary).constData(), Native(target).constData()) != 0) {
        *error = SystemError(target);
        ok = false;
    }
    if (!ok) {
        ::unlink(Native(temporary).constData());
        return false;
    }
    if (folderFd >= 0)
        ::fsync(folderFd);
    return true;
}

// Keeps the whole old content first; a copy left by a write that was cut
// short is the last whole content already and stays as it is.
bool KeepOldContent(const QString& target, const QString& kept, QString* error)
{
    if (QFileInfo::exists(kept))
        return true;
    QByteArray old;
    if (!ReadAll(target, old)) {
        *error = SystemError(target);
        return false;
    }
    const QString folder = QFileInfo(kept).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("Cannot create %1").arg(folder);
        return false;
    }
    const QString temporary = kept + QStringLiteral(".tmp");
    if (!WriteNewFile(temporary, old, S_IRUSR | S_IWUSR, nullptr, error))
        return false;
    if (::rename(Native(temporary).constData(), Native(kept).constData()) != 0) {
        *error = SystemError(kept);
        return false;
    }
    TFd folderFd(::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() >= 0)
        ::fsync(folderFd.get());
    return true;
}

bool RewriteInPlace(const QString& target, const QByteArray& data, QString* error)
{
    const QString kept = KeptCopyPath(target);
    if (kept.isEmpty()) {
        *error = QStringLiteral("%1: the folder is not writable and there is no user data folder to keep a copy in")
                     .arg(target);
        return false;
    }
    if (!KeepOldContent(target, kept, error))
        return false;
    TFd fd(::open(Native(target).constData(), O_WRONLY | O_CLOEXEC));
    bool ok = fd.get() >= 0 && WriteAll(fd.get(), data) && ::ftruncate(fd.get(), off_t(data.size())) == 0
        && ::fsync(fd.get()) == 0;
    ok = fd.Close() && ok;
    if (!ok) {
        *error = SystemError(target);
        return false;
    }
    QFile::remove(kept);
    return true;
}

} // namespace

bool WriteWholeFile(const QString& path, const QByteArray& data, QFileDevice::Permissions newFileMode, QString* error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    const QString target = TargetOf(path);
    const QString folder = FolderOf(target);
    TFolderLock lock(folder, LOCK_EX);
    struct stat old {};
    const bool exists = ::stat(Native(target).constData(), &old) == 0;
    if (exists && ::access(Native(target).constData(), W_OK) != 0) {
        *error = SystemError(target);
        return false;
    }
    if (::access(Native(folder).constData(), W_OK) == 0) {
        const mode_t mode = exists ? (old.st_mode & 07777) : ModeOf(newFileMode);
        if (!ReplaceByRename(target, data, mode, exists ? &old : nullptr, lock.fd(), error))
            return false;
        // A copy kept by an earlier write in place is older than this.
        const QString kept = KeptCopyPath(target);
        if (!kept.isEmpty())
            QFile::remove(kept);
        return true;
    }
    if (!exists) {
        *error = SystemError(folder);
        return false;
    }
    return RewriteInPlace(target, data, error);
}

TReadResult ReadWholeFile(const QString& path, QByteArray& data)
{
    const QString target = TargetOf(path);
    TFolderLock lock(FolderOf(target), LOCK_SH);
    const QString kept = KeptCopyPath(target);
    const QString source = !kept.isEmpty() && QFileInfo::exists(kept) ? kept : target;
    if (!QFileInfo::exists(source))
        return TReadResult::Missing;
    return ReadAll(source, data) ? TReadResult::Read : TReadResult::Unreadable;
}

bool CreatePrivateFile(const QString& path, QString* error)
{
    TFd fd(::open(Native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    // The mode given to open() passes through the umask; set it outright.
    const bool ok = fd.get() >= 0 && ::fchmod(fd.get(), S_IRUSR | S_IWUSR) == 0 && ::fsync(fd.get()) == 0;
    if (!ok && error)
        *error = SystemError(path);
    return fd.Close() && ok;
}

bool MakePrivateFolder(const QString& path, QString* error)
{
    const QByteArray name = Native(path);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return true;
    // The mode given to mkdir() passes through the umask; set it outright.
    const bool ok = ::mkdir(name.constData(), S_IRWXU) == 0 && ::chmod(name.constData(), S_IRWXU) == 0;
    if (!ok && error)
        *error = SystemError(path);
    return ok;
}

bool MakePrivateForWriting(const QString& path, QString* error)
{
    TFd fd(::open(Native(path).constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    const bool ok = fd.get() >= 0 && ::fchmod(fd.get(), S_IRUSR | S_IWUSR) == 0;
    if (!ok && error)
        *error = SystemError(path);
    return fd.Close() && ok;
}
