#include "ksendfiles.h"

#include <QFileInfo>

namespace Ky {

using namespace protocol;

KSendFiles::KSendFiles(const QString& id, QObject* parent) : KTcpClient(id, parent)
{
}

void KSendFiles::SetChunkSize(int bytes)
{
    m_chunk = qBound(1, bytes, int(kMaxChunk));
}

void KSendFiles::SendFiles(const KSendFileList& files)
{
    if (m_job != Job::None)
        return;
    m_job = Job::Send;
    m_files = files;
    m_digests.clear();
    for (const KSendFileInfo& f : files)
        m_digests << f.md5;
    m_bytesSent = 0;
    m_skipped = 0;
    m_refusals = 0;
    m_retriesLeft = m_retries;
    Start();
}

void KSendFiles::QueryDigests(const QStringList& digests)
{
    if (m_job != Job::None)
        return;
    m_job = Job::Query;
    m_digests = digests;
    m_retriesLeft = 0;
    Start();
}

void KSendFiles::Cancel()
{
    if (m_job == Job::None)
        return;
    Disconnect();
    Finish(StatusCancelled);
}

void KSendFiles::SendServiceAsk()
{
    if (m_job == Job::None)
        return;
    if (m_digests.size() > int(kMaxListCount)) {
        Finish(StatusParseFailed);
        return;
    }
    KWireWriter w;
    w.u32(quint32(m_digests.size()));
    for (const QString& d : m_digests)
        w.str(d);
    SendRequest(FileHave, w.data());
}

void KSendFiles::DisposeMessage(ProtocolCommand command, char* data, int length)
{
    const QByteArray payload = QByteArray::fromRawData(data, length);
    KWireReader r(payload);
    quint16 status = StatusParseFailed;
    if (!r.u16(&status)) {
        Finish(StatusParseFailed);
        return;
    }
    switch (command) {
    case FileHave: {
        quint32 n = 0;
        QList<bool> held;
        if (status == StatusSuccess && r.u32(&n) && n == quint32(m_digests.size())) {
            for (quint32 i = 0; i < n; ++i) {
                quint8 b = 0;
                r.u8(&b);
                held << (b == 1);
            }
        }
        if (status == StatusSuccess && (!r.ok() || held.size() != m_digests.size()))
            status = StatusParseFailed;
        if (status != StatusSuccess) {
            Finish(status);
            return;
        }
        if (m_job == Job::Query) {
            QStringList have;
            for (int i = 0; i < held.size(); ++i)
                if (held[i])
                    have << m_digests[i];
            m_job = Job::None;
            Q_EMIT DigestsHeld(device_id, StatusSuccess, have);
            return;
        }
        m_pending.clear();
        m_total = m_done = 0;
        m_skipped = 0;
        for (int i = 0; i < held.size(); ++i) {
            if (held[i]) {
                ++m_skipped;
            } else {
                m_pending << i;
                m_total += QFileInfo(m_files[i].path).size();
            }
        }
        NextFile();
        return;
    }
    case FileBegin:
    case FileChunk: {
        // A refused chunk still says how much the controller holds: go on from there, but
        // give up when it refuses again and again.
        if (status != StatusSuccess &&
            (status != StatusReceiveFailed || ++m_refusals > kMaxRefusals)) {
            Finish(status);
            return;
        }
        if (status == StatusSuccess)
            m_refusals = 0;
        quint64 offset = 0;
        if (!r.u64(&offset) || offset > quint64(m_file.size())) {
            Finish(StatusParseFailed);
            return;
        }
        if (command == FileChunk)
            ReportProgress(qint64(offset));
        if (command == FileBegin && offset > 0)
            Q_EMIT Resumed(device_id, m_files[m_pending.first()].md5, qint64(offset));
        SendChunk(offset);
        return;
    }
    case FileEnd:
        if (status != StatusSuccess) {
            Finish(status);
            return;
        }
        m_done += m_file.size();
        m_file.close();
        m_pending.removeFirst();
        ReportProgress();
        NextFile();
        return;
    case ProgramSet:
        Finish(status);
        return;
    default:
        Finish(StatusParseFailed);
    }
}

void KSendFiles::NextFile()
{
    if (m_pending.isEmpty()) {
        FilesHeld();
        return;
    }
    const KSendFileInfo& f = m_files[m_pending.first()];
    m_file.close();
    m_file.setFileName(f.path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        qCWarning(lcDevnet) << "cannot open" << f.path << m_file.errorString();
        Finish(StatusOpenFileFailed);
        return;
    }
    KWireWriter w;
    w.str(QFileInfo(f.path).fileName()).str(f.md5).u64(quint64(m_file.size()));
    SendRequest(FileBegin, w.data());
}

void KSendFiles::FilesHeld()
{
    KWireWriter w;
    w.u32(quint32(m_files.size()));
    for (const KSendFileInfo& f : m_files)
        w.str(QFileInfo(f.path).fileName()).str(f.md5);
    SendRequest(ProgramSet, w.data());
}

void KSendFiles::SendChunk(quint64 offset)
{
    if (offset >= quint64(m_file.size())) {
        KWireWriter w;
        w.str(m_files[m_pending.first()].md5);
        SendRequest(FileEnd, w.data());
        return;
    }
    QByteArray data;
    if (!m_file.seek(qint64(offset)) || (data = m_file.read(m_chunk)).isEmpty()) {
        Finish(StatusReadFileFailed);
        return;
    }
    KWireWriter w;
    w.u64(offset).bytes(data);
    m_bytesSent += data.size();
    SendRequest(FileChunk, w.data());
}

void KSendFiles::ReportProgress(qint64 current)
{
    Q_EMIT Progress(device_id, m_total > 0 ? int((m_done + current) * 100 / m_total) : 100);
}

void KSendFiles::ErrorBack(KTcpClient::ErrorCode code)
{
    if (m_job == Job::Send && m_retriesLeft > 0 &&
        (code == Disconnected || code == ConnectFailed)) {
        --m_retriesLeft;
        qCDebug(lcDevnet) << device_id << "connection lost, reconnecting";
        m_file.close();
        QTimer::singleShot(100, this, [this] {
            if (m_job != Job::Send)
                return;
            Init(); // the controller may serve on another port now
            Start();
        });
        return;
    }
    Finish(code);
}

void KSendFiles::Finish(int status)
{
    const Job job = m_job;
    m_job = Job::None;
    m_file.close();
    if (job == Job::Query)
        Q_EMIT DigestsHeld(device_id, status, {});
    else if (job == Job::Send) {
        if (status == StatusSuccess)
            Q_EMIT Progress(device_id, 100);
        Q_EMIT SendStatus(device_id, status);
    }
}

} // namespace Ky
