#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace platform {

// How a second start hands the files it was given to the program already
// running on the same program directory: a local socket that only this user
// can reach, in a folder only this user may enter.

// XDG_RUNTIME_DIR when it is a folder of this user's that nobody else may
// enter; otherwise /tmp/tagsmith-<uid>, made so. Empty when neither is safe.
QString privateRuntimeFolder();
// The socket of the program that holds this program directory; empty
// without a safe folder.
QString instanceSocketPath(const QString &hostProgramFolder);

// A list of host paths as it travels, and back. The reading side takes only
// a whole, well-formed list of absolute paths; anything else is nullopt.
QByteArray encodeFileList(const QStringList &hostPaths);
std::optional<QStringList> decodeFileList(const QByteArray &message);

// The second start's side: hands the paths to the running program and waits
// up to `timeoutMs` for it to take them. False when no program listens (or
// it did not answer); needs no application object.
bool sendFileList(const QString &socketPath, const QStringList &hostPaths, int timeoutMs);

// The running program's side: listens on the socket and emits each list of
// paths a second start sends. A socket left behind by a program that was
// killed is taken over; the caller holds the program directory, so no
// running program can own it.
class InstanceServer : public QObject {
    Q_OBJECT

public:
    explicit InstanceServer(QObject *parent = nullptr);
    ~InstanceServer() override;

    bool listen(const QString &socketPath);
    QString socketPath() const;

Q_SIGNALS:
    void filesReceived(const QStringList &hostPaths);

private:
    void acceptConnections();

    QLocalServer *m_server;
};

// One connection: reads a whole message, answers it and goes.
class InstanceConnection : public QObject {
    Q_OBJECT

public:
    InstanceConnection(QLocalSocket *socket, InstanceServer *server);

private:
    void readMessage();

    QLocalSocket *m_socket;
    InstanceServer *m_server;
    QTimer *m_timeout;
    QByteArray m_buffer;
};

} // namespace platform
