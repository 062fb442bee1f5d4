#include "localthread.h"

#include "localmessage.h"

#include <QLocalSocket>
#include <QTimer>

#include <unistd.h>

namespace Ky {

namespace {
constexpr int kWriteTimeout = 500;
}

LocalThread::LocalThread(qintptr socketDescriptor, const QString& key, QObject* parent)
    : QThread(parent), m_socketDescriptor(socketDescriptor), m_key(key)
{
}

void LocalThread::run()
{
    QLocalSocket socket;
    if (!socket.setSocketDescriptor(m_socketDescriptor, QLocalSocket::ConnectedState,
                                    QIODevice::ReadWrite)) {
        ::close(int(m_socketDescriptor));
        return;
    }
    // This object lives in the server's thread; the slots must run here, beside the socket.
    connect(&socket, &QLocalSocket::readyRead, this, &LocalThread::readyRead, Qt::DirectConnection);
    connect(&socket, &QLocalSocket::disconnected, this, &QThread::quit, Qt::DirectConnection);
    QTimer idle;
    idle.setSingleShot(true);
    connect(&idle, &QTimer::timeout, &socket, [this] { Drop(); });
    m_socket = &socket;
    m_idle = &idle;

    if (socket.state() == QLocalSocket::ConnectedState &&
        writeMessage(&socket, m_key, kWriteTimeout) &&
        socket.state() == QLocalSocket::ConnectedState && !isInterruptionRequested()) {
        m_frameDeadline.setRemainingTime(kIdleTimeout);
        idle.start(kIdleTimeout);
        exec();
    }
    m_idle = nullptr;
    m_socket = nullptr;
}

void LocalThread::Drop()
{
    if (m_socket)
        m_socket->abort();
    quit();
}

void LocalThread::readyRead()
{
    QLocalSocket* socket = m_socket;
    if (!socket)
        return;
    while (socket->state() == QLocalSocket::ConnectedState && socket->bytesAvailable() > 0) {
        bool ok = false;
        const QString message = readMessage(socket, &ok, m_frameDeadline);
        if (!ok) {
            // Garbage, an oversized length, a frame that stopped halfway or one that came too
            // slowly: whatever follows is out of step, so the peer goes.
            Drop();
            return;
        }
        m_frameDeadline.setRemainingTime(kIdleTimeout);
        m_idle->start(kIdleTimeout);
        writeMessage(socket, m_key, kWriteTimeout);
        Q_EMIT messageReceived(message);
    }
}

} // namespace Ky
