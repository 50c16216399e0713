#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

// How long a later copy waits for the running one; a copy that does not
// answer in time counts as gone.
constexpr int kConnectTimeoutMs = 1000;

QString UserName()
{
    const QByteArray user = qgetenv("USER");
    return user.isEmpty() ? QString::fromLocal8Bit(qgetenv("USERNAME")) : QString::fromLocal8Bit(user);
}

} // namespace

TSingleInstance::TSingleInstance(const QString& key, QObject* parent)
    : QObject(parent)
{
    // Socket names are short and free of path characters; the user keeps two
    // clerks on one machine apart.
    const QByteArray hash =
        QCryptographicHash::hash((UserName() + QLatin1Char('\n') + key).toUtf8(), QCryptographicHash::Sha256);
    m_serverName = QStringLiteral("kelvaron-") + QString::fromLatin1(hash.toHex().left(24));
}

TSingleInstance::~TSingleInstance()
{
    if (m_server)
        m_server->close();
}

QString TSingleInstance::KeyOfProgram(const QString& programFilePath)
{
    return QDir::cleanPath(QDir(programFilePath).absolutePath());
}

bool TSingleInstance::Claim(const QStringList& arguments)
{
    if (m_server)
        return true;
    if (NotifyRunningCopy(arguments))
        return false;
    // Nobody answered: a socket file left by a copy that crashed is removed.
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &TSingleInstance::AcceptConnection);
    if (!m_server->listen(m_serverName)) {
        // Without the guard the program still runs; only the check is lost.
        qWarning("single-instance guard: %s", qPrintable(m_server->errorString()));
    }
    return true;
}

bool TSingleInstance::NotifyRunningCopy(const QStringList& arguments) const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << arguments;
    socket.write(message);
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectTimeoutMs);
    return true;
}

void TSingleInstance::AcceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // The message is complete once the later copy has hung up.
        auto finish = [this, socket] {
            QDataStream in(socket->readAll());
            QStringList arguments;
            in >> arguments;
            socket->deleteLater();
            emit Activated(arguments);
        };
        if (socket->state() == QLocalSocket::UnconnectedState)
            finish();
        else
            connect(socket, &QLocalSocket::disconnected, this, finish);
    }
}
