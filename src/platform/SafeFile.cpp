#include "SafeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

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

// The folder where the copies of files rewritten in place are kept: the
// user's data folder. A home folder that does not exist (a system account's
// "/nonexistent") is never made; *missing then names it.
QString KeptFolder(QString* missing = nullptr)
{
    const QString dataHome = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
    if (QDir::isAbsolutePath(dataHome))
        return QDir(dataHome).filePath(QStringLiteral("kelvaron/kept"));
    const QString home = QFile::decodeName(qgetenv("HOME"));
    if (QDir::isAbsolutePath(home) && QFileInfo(home).isDir())
        return QDir(home).filePath(QStringLiteral(".local/share/kelvaron/kept"));
    if (missing)
        *missing = home.isEmpty() ? QStringLiteral("$HOME") : home;
    return {};
}

// One name per file path.
QString KeptCopyPath(const QString& folder, const QString& target)
{
    if (folder.isEmpty())
        return {};
    const QByteArray key = QCryptographicHash::hash(target.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir(folder).filePath(QStringLiteral("%1-%2").arg(QString::fromLatin1(key), QFileInfo(target).fileName()));
}

// What a write in place keeps before it starts: the last whole content, which
// is read while the copy stands, and the write itself: what the file held
// when it started and what it was going to write. From these a reader tells
// a file that the write left cut short from one that somebody wrote since.
struct TKeptCopy {
    QByteArray whole;
    QByteArray before;
    QByteArray intended;
};

const QByteArray KeptCopyMark = "kelvaron kept copy 1\n";

QByteArray Encode(const TKeptCopy& copy)
{
    return KeptCopyMark
        + QStringLiteral("%1 %2 %3\n")
              .arg(copy.whole.size())
              .arg(copy.before.size())
              .arg(copy.intended.size())
              .toLatin1()
        + copy.whole + copy.before + copy.intended;
}

// False for anything but a whole copy of this form.
bool Decode(const QByteArray& bytes, TKeptCopy& copy)
{
    if (!bytes.startsWith(KeptCopyMark))
        return false;
    const qsizetype end = bytes.indexOf('\n', KeptCopyMark.size());
    const QList<QByteArray> sizes = bytes.mid(KeptCopyMark.size(), end - KeptCopyMark.size()).split(' ');
    if (end < 0 || sizes.size() != 3)
        return false;
    qsizetype n[3];
    qsizetype total = 0;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        n[i] = sizes[i].toLongLong(&ok);
        if (!ok || n[i] < 0)
            return false;
        total += n[i];
    }
    const QByteArray body = bytes.mid(end + 1);
    if (body.size() != total)
        return false;
    copy = {body.left(n[0]), body.mid(n[0], n[1]), body.mid(n[0] + n[1])};
    return true;
}

// Whether the file holds what the copy's write leaves when it is killed
// before its end: the new bytes up to some point, the bytes it found after
// it. The write goes from the start to the end and makes the file longer as
// it goes; its truncation comes last, when the new content is whole, and
// that content is no longer the write's but the file's own.
bool IsCutShort(const QByteArray& file, const TKeptCopy& copy)
{
    const QByteArray& before = copy.before;
    const QByteArray& intended = copy.intended;
    if (file == intended)
        return false;
    qsizetype same = 0; // new bytes the file starts with
    while (same < file.size() && same < intended.size() && file[same] == intended[same])
        ++same;
    if (file.size() > before.size())
        return same == file.size();
    if (file.size() < before.size())
        return false;
    qsizetype oldFrom = file.size(); // the file holds the old bytes from here on
    while (oldFrom > 0 && file[oldFrom - 1] == before[oldFrom - 1])
        --oldFrom;
    return oldFrom <= same;
}

// The copy kept for the file, when one still stands for its write; a copy of
// any other form or one that the file has moved on from stands for nothing.
bool StandingCopy(const QString& kept, const QByteArray& file, TKeptCopy& copy)
{
    QFile source(kept);
    if (kept.isEmpty() || !source.open(QIODevice::ReadOnly))
        return false;
    return Decode(source.readAll(), copy) && IsCutShort(file, copy);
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

// Keeps the copy for a write in place, whole on disk before the write starts.
bool KeepCopy(const QString& kept, const TKeptCopy& copy, QString* error)
{
    const QString folder = QFileInfo(kept).absolutePath();
    const QString temporary = kept + QStringLiteral(".tmp");
    if (!WriteNewFile(temporary, Encode(copy), S_IRUSR | S_IWUSR, nullptr, error))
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

bool RewriteInPlace(const QString& target, const QByteArray& data, QString* error, QString* missingFolder)
{
    const QString folder = KeptFolder(missingFolder);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        if (missingFolder->isEmpty())
            *missingFolder = folder;
        *error = QStringLiteral("%1: the folder is not writable and there is no folder to keep a copy in: %2")
                     .arg(target, *missingFolder);
        return false;
    }
    QByteArray current;
    if (!ReadAll(target, current)) {
        *error = SystemError(target);
        return false;
    }
    // A write cut short before this one has left the file unfinished: its
    // whole content stays the one to read until this write has finished.
    const QString kept = KeptCopyPath(folder, target);
    TKeptCopy copy;
    const QByteArray whole = StandingCopy(kept, current, copy) ? copy.whole : current;
    if (!KeepCopy(kept, {whole, current, data}, error))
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

bool WriteWholeFile(const QString& path, const QByteArray& data, QFileDevice::Permissions newFileMode, QString* error,
                    QString* missingFolder)
{
    QString ignored;
    if (!error)
        error = &ignored;
    QString noFolder;
    if (!missingFolder)
        missingFolder = &noFolder;
    missingFolder->clear();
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
        const QString kept = KeptCopyPath(KeptFolder(), target);
        if (!kept.isEmpty())
            QFile::remove(kept);
        return true;
    }
    if (!exists) {
        *error = SystemError(folder);
        return false;
    }
    return RewriteInPlace(target, data, error, missingFolder);
}

TReadResult ReadWholeFile(const QString& path, QByteArray& data)
{
    const QString target = TargetOf(path);
    TFolderLock lock(FolderOf(target), LOCK_SH);
    const QString kept = KeptCopyPath(KeptFolder(), target);
    if (!QFileInfo::exists(target)) {
        if (!kept.isEmpty())
            QFile::remove(kept);
        return TReadResult::Missing;
    }
    if (!ReadAll(target, data))
        return TReadResult::Unreadable;
    TKeptCopy copy;
    if (StandingCopy(kept, data, copy)) {
        data = copy.whole;
        return TReadResult::Read;
    }
    // The file has moved on from the write that kept the copy: whatever it
    // holds now (a later write, an administrator's edit) is what counts.
    if (!kept.isEmpty())
        QFile::remove(kept);
    return TReadResult::Read;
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

bool IsForeignEntry(const QString& path)
{
    struct stat st {};
    return ::lstat(Native(path).constData(), &st) == 0 && !(S_ISDIR(st.st_mode) && st.st_uid == ::geteuid());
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
