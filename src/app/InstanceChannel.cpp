#include "InstanceChannel.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

// The first field of every request, so that a copy of another version, or
// anything else that connects, is told apart from a later start of this one.
constexpr quint32 RequestMagic = 0x564D4631; // "VMF1"
const QByteArray Taken("taken\n");
// A request names a few files; anything far larger is no later start of ours.
constexpr qint64 MaxRequestBytes = 1024 * 1024;

} // namespace

InstanceChannel::InstanceChannel(const QString& lockPath, QObject* parent)
    : QObject(parent)
    , m_socketPath(socketPath(lockPath))
{
}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::socketPath(const QString& lockPath)
{
    return lockPath + QStringLiteral(".socket");
}

bool InstanceChannel::handOver(const QString& lockPath, const QStringList& files, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath(lockPath));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray request;
    QDataStream out(&request, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_2);
    out << RequestMagic << files;
    socket.write(request);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // Taken only once the running copy says so: a copy that hangs must not swallow the files.
    QByteArray answer;
    while (answer.size() < Taken.size() && socket.waitForReadyRead(timeoutMs))
        answer += socket.readAll();
    return answer.startsWith(Taken);
}

bool InstanceChannel::listen(QString* error)
{
    if (m_server)
        return true;
    m_server = new QLocalServer(this);
    // The user's own socket: the runtime folder is private, and the option keeps it so elsewhere.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Whoever holds the lock owns the socket path; a file there is left from a copy that ended.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath)) {
        if (error)
            *error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
            readFrom(socket);
        }
    });
    return true;
}

void InstanceChannel::readFrom(QLocalSocket* socket)
{
    if (socket->bytesAvailable() > MaxRequestBytes) {
        socket->abort();
        return;
    }
    QDataStream in(socket);
    in.setVersion(QDataStream::Qt_6_2);
    in.startTransaction();
    quint32 magic = 0;
    QStringList files;
    in >> magic;
    if (in.status() == QDataStream::Ok && magic != RequestMagic) {
        socket->abort();
        return;
    }
    in >> files;
    if (!in.commitTransaction())
        return; // the rest is still on its way
    // Answered before the files are shown, so the later start ends while the window loads them.
    socket->write(Taken);
    socket->flush();
    socket->disconnectFromServer();
    Q_EMIT filesReceived(files);
}
