/*
 * Uploads a set of files to a device controller, resuming what it already holds, or only asks
 * which digests it holds. A job first sends FileHave with every digest. A send then runs
 * FileBegin, windowed FileChunk requests and FileEnd for each file still missing. FilesHeld
 * follows, which by default sends ProgramSet and subclasses replace. Each job ends in Finish,
 * which emits SendStatus or DigestsHeld. Lost or failed connections are retried a limited number
 * of times.
 */
#include "ksendfiles.h"

#include <QFileInfo>

#include <climits>

namespace Ky {

using namespace protocol;

KSendFiles::KSendFiles(const QString& id, QObject* parent) : KTcpClient(id, parent)
{
}

void KSendFiles::SetChunkSize(int bytes)
{
    // Clamped to 1 through kMaxChunk bytes.
    m_chunk = qBound(1, bytes, int(kMaxChunk));
}

void KSendFiles::SendFiles(const KSendFileList& files)
{
    // Only one job at a time; calls during a job are dropped silently.
    if (m_job != Job::None)
        return;
    m_job = Job::Send;
    m_files = files;
    // Digests follow file order, so the FileHave answer's flags map by index onto m_files.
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
    // A query never reconnects; any connection error ends it.
    m_retriesLeft = 0;
    Start();
}

void KSendFiles::Cancel()
{
    if (m_job == Job::None)
        return;
    // Disconnects first, so no answer still in flight reaches a job that has ended.
    Disconnect();
    Finish(StatusCancelled);
}

void KSendFiles::SendServiceAsk()
{
    if (m_job == Job::None)
        return;
    // Lists over kMaxListCount fail before anything is sent.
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
        // The answer must hold exactly one flag per digest sent.
        if (status == StatusSuccess && r.u32(&n) && n == quint32(m_digests.size())) {
            for (quint32 i = 0; i < n; ++i) {
                quint8 b = 0;
                // A short answer fails the reader; this is caught by the ok check below.
                r.u8(&b);
                // Only the value 1 means held.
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
        // Progress counts the whole set, held files as done, so it does not go back when a
        // reconnect finds more of the set held than before.
        m_pending.clear();
        m_total = m_done = 0;
        m_skipped = 0;
        for (int i = 0; i < held.size(); ++i) {
            // Sizes are read from disk now, including held files, so progress covers the whole
            // set.
            const qint64 size = QFileInfo(m_files[i].path).size();
            m_total += size;
            if (held[i]) {
                ++m_skipped;
                m_done += size;
            } else {
                m_pending << i;
            }
        }
        NextFile();
        return;
    }
    case FileBegin:
    case FileChunk: {
        quint64 held = 0;
        // The controller cannot claim more than the file's size.
        const bool parsed = r.u64(&held) && held <= quint64(m_file.size());
        if (command == FileBegin) {
            if (status != StatusSuccess) {
                Finish(status);
                return;
            }
            if (!parsed) {
                Finish(StatusParseFailed);
                return;
            }
            if (held > 0)
                Q_EMIT Resumed(device_id, m_files[m_pending.first()].md5, qint64(held));
            // Refusals count per file: a new file starts with none.
            m_held = m_next = held;
            m_resync = false;
            m_refusals = 0;
            FillWindow();
            return;
        }
        // Only these statuses use the held offset, so only they need it parsed.
        if (!parsed && (status == StatusSuccess || status == StatusReceiveFailed)) {
            Finish(StatusParseFailed);
            return;
        }
        OnChunkAnswer(status, held);
        return;
    }
    case FileEnd:
        if (status != StatusSuccess) {
            Finish(status);
            return;
        }
        m_done += m_file.size();
        m_file.close();
        // The front of m_pending is always the file being sent.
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
        // Runs as soon as nothing is pending, including when every file was held already.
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
    // The controller gets the bare file name, the digest and the size; FileBegin's answer says how
    // much it holds.
    w.str(QFileInfo(f.path).fileName()).str(f.md5).u64(quint64(m_file.size()));
    SendRequest(FileBegin, w.data());
}

void KSendFiles::FilesHeld()
{
    KWireWriter w;
    w.u32(quint32(m_files.size()));
    for (const KSendFileInfo& f : m_files)
        w.str(QFileInfo(f.path).fileName()).str(f.md5);
    // ProgramSet names every file of the set, held ones too.
    SendRequest(ProgramSet, w.data());
}

void KSendFiles::OnChunkAnswer(quint16 status, quint64 held)
{
    // A refused chunk still says how much the controller holds: go on from there, but give up
    // when it refuses again and again. The chunks sent after a refused one are refused too;
    // they count as one refusal.
    if (status != StatusSuccess &&
        (status != StatusReceiveFailed || (!m_resync && ++m_refusals > kMaxRefusals))) {
        Finish(status);
        return;
    }
    m_held = held;
    if (status == StatusSuccess) {
        m_refusals = 0;
        ReportProgress(qint64(held));
    } else {
        // Further answers are still collected, but no new chunks go out until the window drains.
        m_resync = true;
    }
    FillWindow();
}

void KSendFiles::FillWindow()
{
    if (m_resync) {
        // A resync waits for every open chunk to be answered, then restarts from the controller's
        // offset.
        if (OpenRequests() > 0)
            return;
        m_resync = false;
        m_next = m_held;
    }
    const quint64 size = quint64(m_file.size());
    // Chunks in flight are bounded by bytes. For example, a 1048576-byte window with 65536-byte
    // chunks allows 16 open requests, and the window is never less than 1.
    const int window = int(qMax<qint64>(1, kWindowBytes / m_chunk));
    while (m_next < size && OpenRequests() < window) {
        QByteArray data;
        // An empty read counts as a read failure, since m_next is below the size.
        if (!m_file.seek(qint64(m_next)) || (data = m_file.read(m_chunk)).isEmpty()) {
            Finish(StatusReadFileFailed);
            return;
        }
        KWireWriter w;
        w.u64(m_next).bytes(data);
        m_next += quint64(data.size());
        m_bytesSent += data.size();
        // A failed send stops filling; the connection error path takes over.
        if (!SendRequest(FileChunk, w.data()))
            return;
    }
    // More answers are due; each one calls FillWindow again.
    if (OpenRequests() > 0)
        return;
    if (m_held < size) { // every chunk answered, yet some not taken: send them again
        m_next = m_held;
        FillWindow();
        return;
    }
    KWireWriter w;
    w.str(m_files[m_pending.first()].md5);
    // FileEnd waits longer in proportion to file size, since the controller checks the digest; the
    // timeout is capped at INT_MAX.
    const qint64 checkMs = qint64(size) / kDigestBytesPerMs;
    SendRequest(FileEnd, w.data(), int(qMin<qint64>(Timeout() + checkMs, INT_MAX)));
}

void KSendFiles::ReportProgress(qint64 current)
{
    // For example, a total of 1000, 400 done and 100 of the current file give 50. An empty set
    // reports 100.
    Q_EMIT Progress(device_id, m_total > 0 ? int((m_done + current) * 100 / m_total) : 100);
}

void KSendFiles::ErrorBack(KTcpClient::ErrorCode code)
{
    // Only a send reconnects, and only after a lost or failed connection.
    if (m_job == Job::Send && m_retriesLeft > 0 &&
        (code == Disconnected || code == ConnectFailed)) {
        --m_retriesLeft;
        qCDebug(lcDevnet) << device_id << "connection lost, reconnecting";
        m_file.close();
        QTimer::singleShot(100, this, [this] {
            // A Cancel or another finish during the delay makes this a no-op. The restart's
            // FileHave then finds what is held now.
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
    // The job is reset before any signal, so a slot can start a new job straight away.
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
