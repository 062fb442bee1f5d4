#pragma once

#include <QDeadlineTimer>
#include <QThread>

class QLocalSocket;
class QTimer;

namespace Ky {

// Serves one accepted connection of the single-instance server on its own thread: greets
// with the application key, then acknowledges and reports every frame until the peer
// leaves. A peer that sends a bad frame is dropped, and so is one that does not complete a
// frame within kIdleTimeout of the greeting or of its previous frame: anyone of this user can
// connect, and silent peers must not hold the slots a later start needs.
class LocalThread : public QThread
{
    Q_OBJECT
public:
    static constexpr int kIdleTimeout = 3000;

    LocalThread(qintptr socketDescriptor, const QString& key, QObject* parent);

Q_SIGNALS:
    void messageReceived(const QString& message);

public Q_SLOTS:
    // Runs on this thread (direct connection to the socket).
    void readyRead();

protected:
    void run() override;

private:
    qintptr m_socketDescriptor;
    QString m_key;
    void Drop();

    QLocalSocket* m_socket = nullptr; // valid only while run() is active
    QTimer* m_idle = nullptr;         // likewise
    QDeadlineTimer m_frameDeadline;   // the next frame must be complete by then
};

} // namespace Ky
