#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

// A program folder with a settings.ini in it, and a clerk with a home folder
// of his own who runs the program as a process of his own. With
// folderWritable false he may write the file but not the folder; root
// cannot be kept out of a folder, so the clerk is then nobody. This process
// reads with the clerk's home as its own until the folder goes.
class TClerkFolder {
public:
    ~TClerkFolder()
    {
        qputenv("HOME", m_previousHome);
        if (!m_previousDataHome.isEmpty())
            qputenv("XDG_DATA_HOME", m_previousDataHome);
        if (!folder.isEmpty())
            ::chmod(QFile::encodeName(folder).constData(), 0755);
    }

    // Makes the folders and an empty settings.ini; false when it cannot.
    bool Setup(bool folderWritable)
    {
        if (!m_base.isValid() || ::chmod(QFile::encodeName(m_base.path()).constData(), 0755) != 0)
            return false;
        folder = m_base.filePath(QStringLiteral("program"));
        home = m_base.filePath(QStringLiteral("home"));
        path = QDir(folder).filePath(QStringLiteral("settings.ini"));
        if (!QDir().mkpath(folder) || !QDir().mkpath(home))
            return false;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.close();
        uid = !folderWritable && ::geteuid() == 0 ? 65534 : ::geteuid();
        if (::chown(QFile::encodeName(path).constData(), uid, uid) != 0
            || ::chown(QFile::encodeName(home).constData(), uid, uid) != 0)
            return false;
        if (!folderWritable && ::chmod(QFile::encodeName(folder).constData(), 0555) != 0)
            return false;
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        qputenv("HOME", QFile::encodeName(home));
        qunsetenv("XDG_DATA_HOME");
        return true;
    }

    // Runs this test program as the clerk: "<mode> UID <arguments>".
    void Start(QProcess& process, const QString& mode, const QStringList& arguments) const
    {
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationFilePath(), QStringList{mode, QString::number(uid)} + arguments);
    }

    // Lets the owner of the folder change it, as an administrator would.
    auto OpenedByItsOwner()
    {
        const mode_t mode = FolderMode();
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        return qScopeGuard([this, mode] { ::chmod(QFile::encodeName(folder).constData(), mode); });
    }

    QString folder;
    QString home;
    QString path; // settings.ini
    uid_t uid = 0;
    QProcessEnvironment env; // the clerk's: his HOME, no XDG_DATA_HOME

private:
    mode_t FolderMode() const
    {
        struct stat st {};
        return ::stat(QFile::encodeName(folder).constData(), &st) == 0 ? st.st_mode & 07777 : 0755;
    }

    QTemporaryDir m_base;
    QByteArray m_previousHome = qgetenv("HOME");
    QByteArray m_previousDataHome = qgetenv("XDG_DATA_HOME");
};

// In the clerk's process, from its "UID" argument: becomes that user.
inline bool BecomeClerk(const char* uidArgument)
{
    const uid_t uid = uid_t(std::atoi(uidArgument));
    return ::geteuid() == uid || (::setgid(uid) == 0 && ::setuid(uid) == 0);
}
