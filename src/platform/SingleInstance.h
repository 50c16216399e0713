#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

// Allows one running copy of the program per program file and user. The first
// copy listens on a local socket; a later copy hands it its command line
// through that socket, which asks the first copy to come to the front.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // The key names the program file; copies with the same key exclude each other.
    explicit TSingleInstance(const QString& key, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // The key of the running program file.
    static QString KeyOfProgram(const QString& programFilePath);

    // True when no other copy holds the key: this copy now holds it. False
    // when another copy runs: it has been handed the arguments and told to
    // come to the front.
    bool Claim(const QStringList& arguments);

    // The local socket's name.
    QString ServerName() const { return m_serverName; }

signals:
    // A later copy started; its command line (this copy does nothing with it
    // beyond coming to the front).
    void Activated(const QStringList& arguments);

private:
    bool NotifyRunningCopy(const QStringList& arguments) const;
    void AcceptConnection();

    QString m_serverName;
    QLocalServer* m_server = nullptr;
};
