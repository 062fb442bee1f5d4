#pragma once

#include "ksendfileinfo.h"
#include "ktcpclient.h"

#include <QFile>
#include <QStringList>

namespace Ky {

// Sends a program's file set to one controller: asks which digests it already holds, transfers
// the others in chunks (resuming a partial file where the controller says it stopped), then
// names the set. Chunks are pipelined: up to kWindowBytes are on their way at once, so the
// transfer does not wait a round trip per chunk. A cut connection is reopened up to `retries` times
// and the transfer goes on.
class KDEVNET_EXPORT KSendFiles : public KTcpClient
{
    Q_OBJECT

public:
    explicit KSendFiles(const QString& id = QString(), QObject* parent = nullptr);

    // The whole send; ends with SendStatus.
    void SendFiles(const KSendFileList& files);
    // Only the digest question; ends with DigestsHeld.
    void QueryDigests(const QStringList& digests);
    void Cancel();

    void SetRetries(int retries) { m_retries = retries; }
    void SetChunkSize(int bytes);
    // Bytes of file content put on the wire by the last send, and files it skipped as held.
    qint64 BytesSent() const { return m_bytesSent; }
    int FilesSkipped() const { return m_skipped; }

Q_SIGNALS:
    void Progress(QString id, int percent);
    void Resumed(QString id, QString md5, qint64 offset);
    void SendStatus(QString id, int status);
    void DigestsHeld(QString id, int status, QStringList held);

protected:
    // Every file of the set is held: name what they are for. Sends PROGRAM_SET here.
    virtual void FilesHeld();
    void Finish(int status);
    void SendServiceAsk() override;
    void DisposeMessage(protocol::ProtocolCommand command, char* data, int length) override;
    void ErrorBack(KTcpClient::ErrorCode code) override;

private:
    enum class Job { None, Query, Send };
    void NextFile();
    void OnChunkAnswer(quint16 status, quint64 held);
    // Sends chunks until the window is full, and FILE_END once every chunk is acknowledged.
    void FillWindow();
    void ReportProgress(qint64 current = 0);

    Job m_job = Job::None;
    KSendFileList m_files;
    QStringList m_digests;
    QList<int> m_pending; // indexes of m_files still to transfer
    QFile m_file;
    qint64 m_total = 0;
    qint64 m_done = 0;
    qint64 m_bytesSent = 0;
    int m_skipped = 0;
    int m_retries = 2;
    int m_retriesLeft = 0;
    int m_chunk = 64 * 1024;
    int m_refusals = 0;
    static constexpr int kMaxRefusals = 3;
    static constexpr qint64 kWindowBytes = 1024 * 1024;
    // A controller may check a file's digest only when it ends: FILE_END gets its time limit
    // plus a millisecond per this many bytes (20 MB/s, a slow controller's digest speed).
    static constexpr qint64 kDigestBytesPerMs = 20 * 1000;
    quint64 m_held = 0; // what the controller last said it holds of the current file
    quint64 m_next = 0; // offset of the next chunk to send
    // A chunk was refused: send nothing until the open chunks are answered, then go on from
    // what the controller holds.
    bool m_resync = false;
};

} // namespace Ky
