/*
 * Passes a list of paths from one process to another over a local stream socket, with a short
 * answer back. The sender encodes the list behind a header that gives its length, sends it and
 * waits for the exact answer. The server drops peers of other users and gives each remaining
 * socket to an InstanceConnection, which gathers bytes until the declared length is there, decodes
 * them, answers, and has the server emit the paths. Both sides find the same socket because its
 * name is derived from the user's private folder and the program folder.
 */
#include "platform/instance_channel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace platform {

namespace {

// The header is this text, the payload size in decimal and a newline. The list "/a" has a 3-byte
// payload with its NUL, so the message is 16 + 1 + 1 + 3 = 21 bytes.
const QByteArray kMagic = QByteArrayLiteral("TAGSMITH-OPEN 1 ");
const QByteArray kTaken = QByteArrayLiteral("OK\n");
// Far beyond any real list of files; a message larger than this is not one.
constexpr qsizetype kMaxPayload = 16 * 1024 * 1024;
constexpr int kConnectionTimeoutMs = 5000;

// A folder only this user may enter: ours, a real folder (not a link), with
// no rights for group or others.
bool isPrivateFolder(const QByteArray &path)
{
    struct stat st {};
    return !path.isEmpty() && ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

// Monotonic, so a change of the wall clock does not move a deadline.
long long nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// Waits for the socket to be ready for `events` until the deadline.
bool waitFor(int fd, short events, long long deadline)
{
    for (;;) {
        // Worked out anew on each pass, so that signals interrupting poll do not lengthen the
        // wait.
        const long long left = deadline - nowMs();
        if (left <= 0)
            return false;
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, int(left));
        // An error or hang-up on the socket also counts as ready; the send or recv that follows
        // then reports it.
        if (r > 0)
            return true;
        if (r < 0 && errno != EINTR)
            return false;
    }
}

} // namespace

QString privateRuntimeFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime))
        return QFile::decodeName(runtime);
    const QByteArray own = QByteArrayLiteral("/tmp/tagsmith-") + QByteArray::number(uint(::getuid()));
    ::mkdir(own.constData(), 0700);
    // The result of mkdir is not needed: the folder may exist from an earlier run, or the name may
    // be taken by something else, and this check decides in either case.
    return isPrivateFolder(own) ? QFile::decodeName(own) : QString();
}

QString instanceSocketPath(const QString &hostProgramFolder)
{
    const QString folder = privateRuntimeFolder();
    if (folder.isEmpty())
        return QString();
    // One socket per program directory, as one program holds each.
    const QByteArray id =
        QCryptographicHash::hash(QFile::encodeName(hostProgramFolder), QCryptographicHash::Sha256).toHex().left(16);
    // The 16 hex digits keep the name at one length however long the program folder's path is,
    // which matters because a socket address holds only a short path.
    return folder + QStringLiteral("/tagsmith-") + QString::fromLatin1(id);
}

QByteArray encodeFileList(const QStringList &hostPaths)
{
    QByteArray payload;
    for (const QString &path : hostPaths) {
        payload += QFile::encodeName(path);
        // A NUL ends each path, since it is the one byte a host path cannot contain; blanks and
        // newlines in names need no escaping.
        payload += '\0';
    }
    return kMagic + QByteArray::number(payload.size()) + '\n' + payload;
}

std::optional<QStringList> decodeFileList(const QByteArray &message)
{
    if (!message.startsWith(kMagic))
        return std::nullopt;
    const qsizetype eol = message.indexOf('\n', kMagic.size());
    if (eol < 0)
        return std::nullopt;
    bool ok = false;
    const QByteArray count = message.mid(kMagic.size(), eol - kMagic.size());
    const qsizetype size = count.toLongLong(&ok);
    // Comparing with the number written back refuses other spellings such as "03" or "+3". The
    // last test wants exactly the declared bytes after the newline, no fewer and no more.
    if (!ok || size < 0 || size > kMaxPayload || count != QByteArray::number(size) || message.size() - eol - 1 != size)
        return std::nullopt;
    const QByteArray payload = message.mid(eol + 1);
    // An empty list can be encoded but is refused here.
    if (payload.isEmpty() || !payload.endsWith('\0'))
        return std::nullopt;
    QStringList paths;
    // The final NUL is cut off first, as splitting would otherwise yield an empty last entry,
    // which fails the test for a leading slash.
    for (const QByteArray &entry : payload.left(payload.size() - 1).split('\0')) {
        if (!entry.startsWith('/'))
            return std::nullopt;
        paths.append(QFile::decodeName(entry));
    }
    return paths;
}

bool sendFileList(const QString &socketPath, const QStringList &hostPaths, int timeoutMs)
{
    const QByteArray name = QFile::encodeName(socketPath);
    sockaddr_un address{};
    // A name as long as sun_path is refused too: the zeroed address must keep one byte for the
    // terminating NUL.
    if (name.isEmpty() || size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const long long deadline = nowMs() + timeoutMs;
    bool taken = false;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0) {
        const QByteArray message = encodeFileList(hostPaths);
        qsizetype sent = 0;
        while (sent < message.size() && waitFor(fd, POLLOUT, deadline)) {
            // MSG_NOSIGNAL turns a peer that has closed into an error here instead of a SIGPIPE
            // that would end the process.
            const ssize_t n = ::send(fd, message.constData() + sent, size_t(message.size() - sent), MSG_NOSIGNAL);
            if (n < 0 && errno != EINTR && errno != EAGAIN)
                break;
            if (n > 0)
                sent += n;
        }
        QByteArray answer;
        // Reached with an unsent remainder, this loop does not run, the answer stays empty and the
        // result is false.
        while (sent == message.size() && answer.size() < kTaken.size() && waitFor(fd, POLLIN, deadline)) {
            char buffer[8];
            const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
            if (n == 0 || (n < 0 && errno != EINTR))
                break;
            if (n > 0)
                answer.append(buffer, n);
        }
        // A closed connection, a partial answer or extra bytes all count as not taken.
        taken = answer == kTaken;
    }
    ::close(fd);
    return taken;
}

InstanceServer::InstanceServer(QObject *parent) : QObject(parent), m_server(new QLocalServer(this))
{
    // Only this user may connect, whatever the folder allows.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::acceptConnections);
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listen(const QString &socketPath)
{
    if (socketPath.isEmpty())
        return false;
    if (m_server->listen(socketPath))
        return true;
    // Left behind by a program that was killed: it is ours to take.
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // Removes the socket's name so that the second listen can bind it; there is no further
        // attempt.
        QLocalServer::removeServer(socketPath);
        return m_server->listen(socketPath);
    }
    return false;
}

QString InstanceServer::socketPath() const
{
    return m_server->fullServerName();
}

void InstanceServer::acceptConnections()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // A peer of another user cannot reach the socket; should one get
        // there all the same, it is not listened to.
        ucred peer{};
        socklen_t length = sizeof(peer);
        if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 ||
            peer.uid != ::getuid()) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Owned by the server as its parent, but normally deletes itself once answered, refused,
        // disconnected or timed out.
        new InstanceConnection(socket, this);
    }
}

InstanceConnection::InstanceConnection(QLocalSocket *socket, InstanceServer *server)
    : QObject(server), m_socket(socket), m_server(server), m_timeout(new QTimer(this))
{
    // The socket now goes with this object, so deleting the connection also closes it.
    socket->setParent(this);
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, &InstanceConnection::readMessage);
    connect(socket, &QLocalSocket::disconnected, this, &QObject::deleteLater);
    m_timeout->start(kConnectionTimeoutMs);
    // Bytes may have arrived before readyRead was connected, and no signal would announce those
    // again.
    readMessage();
}

void InstanceConnection::readMessage()
{
    m_buffer += m_socket->readAll();
    const qsizetype eol = m_buffer.indexOf('\n');
    if (eol < 0) {
        // Without a newline after 16 + 32 bytes this cannot be a valid header, so the peer is
        // dropped instead of being buffered further.
        if (m_buffer.size() > kMagic.size() + 32)
            deleteLater();
        return;
    }
    bool ok = false;
    const qsizetype size = m_buffer.mid(kMagic.size(), eol - kMagic.size()).toLongLong(&ok);
    // The size is checked before waiting for the payload, so a huge declared length does not make
    // the buffer grow towards it.
    if (!m_buffer.startsWith(kMagic) || !ok || size < 0 || size > kMaxPayload) {
        deleteLater();
        return;
    }
    if (m_buffer.size() < eol + 1 + size)
        return;
    const std::optional<QStringList> paths = decodeFileList(m_buffer.left(eol + 1 + size));
    m_timeout->stop();
    // Stops further readyRead and disconnected signals from coming back into this object while it
    // closes.
    disconnect(m_socket, nullptr, this, nullptr);
    if (paths) {
        m_socket->write(kTaken);
        m_socket->flush();
    }
    m_socket->disconnectFromServer();
    deleteLater();
    // Emitted last, after the answer is flushed, so the sender need not wait for what the
    // receivers do with the paths. A malformed list gets no answer, only the closed connection.
    if (paths)
        Q_EMIT m_server->filesReceived(*paths);
}

} // namespace platform
