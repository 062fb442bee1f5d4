/*
 * Runs file sends to devices as numbered jobs whose index is the handle in every signal. Add
 * creates a job, SetFiles moves a Waiting job to Queued, and Schedule starts Queued jobs up to
 * m_maxParallel, with at most one running per device id. End marks a job Done, emits Finished,
 * refills the free slot and emits Idle once no job is left. Each running job owns a KSendFiles
 * client. A 250 ms timer ends jobs idle for m_stallMs, and a job that lost its link after
 * progressing restarts up to kMaxRestarts times.
 */
#include "ksendqueue.h"

#include "kdevnetprotocol.h"
#include "ksearchservice.h"
#include "ksendfiles.h"

Q_LOGGING_CATEGORY(lcClusterUi, "kestrova.clusterui")

namespace Ky {

KSendQueue::KSendQueue(QObject* parent) : QObject(parent)
{
    m_watch.setInterval(250);
    connect(&m_watch, &QTimer::timeout, this, &KSendQueue::Watch);
}

KSendQueue::~KSendQueue()
{
    for (Job& job : m_jobs)
        if (job.client) {
            // Disconnecting first keeps the deleted client from calling back into a queue that is
            // being destroyed.
            job.client->disconnect(this);
            delete job.client;
        }
}

int KSendQueue::Add(const QString& id)
{
    Job job;
    job.id = id;
    m_jobs << job;
    return int(m_jobs.size()) - 1;
}

void KSendQueue::SetFiles(int job, const KSendFileList& files)
{
    Job& j = m_jobs[job];
    if (j.state != Waiting)
        return;
    j.files = files;
    j.state = Queued;
    Schedule();
}

void KSendQueue::Finish(int job, int status)
{
    // Only jobs that have not started are ended here; running jobs end through their client.
    if (m_jobs.at(job).state == Waiting || m_jobs.at(job).state == Queued)
        End(job, status);
}

void KSendQueue::Cancel()
{
    // Nothing new starts while the others are being ended.
    const bool wasScheduling = m_scheduling;
    // While m_scheduling is set, End's call to Schedule returns at once, so ending one job cannot
    // start another job that is about to be cancelled. The previous value is restored afterwards.
    m_scheduling = true;
    for (int i = 0; i < m_jobs.size(); ++i) {
        Job& job = m_jobs[i];
        if (job.state == Done)
            continue;
        if (job.client) {
            // Disconnected before Cancel so a late SendStatus cannot reach End again. The client
            // is deleted later, not at once.
            job.client->disconnect(this);
            job.client->Cancel();
            job.client->deleteLater();
        }
        End(i, protocol::StatusCancelled);
    }
    m_scheduling = wasScheduling;
}

void KSendQueue::Clear()
{
    // Jobs are kept while any is unfinished, so indexes held by callers and lambdas stay valid.
    if (!Busy())
        m_jobs.clear();
}

bool KSendQueue::Busy() const
{
    for (const Job& job : m_jobs)
        if (job.state != Done)
            return true;
    return false;
}

void KSendQueue::Schedule()
{
    if (m_scheduling)
        return; // a job that ended while starting comes back here through End
    m_scheduling = true;
    for (;;) {
        // The running ids are gathered again on every pass, because Run may end a job at once. For
        // example, with limit 2, A running on X, B queued on X and C queued on Y, C starts and B
        // waits for A.
        QStringList running;
        for (const Job& job : std::as_const(m_jobs))
            if (job.state == Running)
                running << job.id;
        int next = -1;
        for (int i = 0; i < m_jobs.size() && running.size() < m_maxParallel; ++i)
            if (m_jobs.at(i).state == Queued && !running.contains(m_jobs.at(i).id)) {
                next = i;
                break;
            }
        if (next < 0)
            break;
        Run(next);
    }
    m_scheduling = false;
}

void KSendQueue::Run(int index)
{
    Job& job = m_jobs[index];
    // Started is emitted only on the first attempt; a restart finds the job already Running.
    if (job.state != Running) {
        job.state = Running;
        job.active.start();
        Q_EMIT Started(index);
    }
    job.progressed = false;
    auto* client = new KSendFiles(job.id, this);
    job.client = client;
    if (m_search)
        client->SetSearchService(m_search);
    client->SetTimeout(m_timeoutMs);
    client->SetRetries(m_retries);
    // The lambdas capture the index, not a reference, because m_jobs may reallocate as jobs are
    // added.
    connect(client, &KSendFiles::Progress, this, [this, index](const QString&, int percent) {
        m_jobs[index].active.start();
        m_jobs[index].progressed = true;
        Q_EMIT Progress(index, percent);
    });
    connect(
        client, &KSendFiles::Resumed, this,
        [this, index](const QString&, const QString&, qint64) { m_jobs[index].active.start(); });
    connect(client, &KSendFiles::SendStatus, this, [this, index](const QString&, int status) {
        Job& j = m_jobs[index];
        if (KSendFiles* c = j.client) {
            c->disconnect(this);
            c->deleteLater();
        }
        j.client = nullptr;
        const bool lostLink =
            status == protocol::StatusConnectFailed || status == protocol::StatusDisconnected;
        // A lost link restarts the job only if this attempt made progress, and only within the
        // retry and restart limits.
        if (lostLink && j.progressed && m_retries > 0 && j.restarts < kMaxRestarts) {
            ++j.restarts;
            qCDebug(lcClusterUi) << j.id << "starts again after" << status;
            QTimer::singleShot(200, this, [this, index] {
                // The job may have been cancelled or ended as stalled during the 200 ms wait.
                if (m_jobs.value(index).state == Running && !m_jobs.at(index).client)
                    Run(index);
            });
            return;
        }
        End(index, status);
    });
    if (!m_watch.isActive())
        m_watch.start();
    if (!client->Init()) {
        const int why = client->lastError();
        client->disconnect(this);
        client->deleteLater();
        End(index, why);
        return;
    }
    client->SendFiles(job.files);
}

void KSendQueue::End(int index, int status)
{
    Job& job = m_jobs[index];
    if (job.state == Done)
        return;
    job.state = Done;
    job.status = status;
    // The caller owns deleting the client; End only drops the pointer.
    job.client = nullptr;
    qCDebug(lcClusterUi) << job.id << "ended with" << status;
    Q_EMIT Finished(index, status);
    Schedule();
    if (!Busy()) {
        m_watch.stop();
        Q_EMIT Idle();
    }
}

void KSendQueue::Watch()
{
    for (int i = 0; i < m_jobs.size(); ++i) {
        Job& job = m_jobs[i];
        // With the 250 ms period, a stall is noticed between m_stallMs and m_stallMs plus 250 ms
        // after the last activity.
        if (job.state != Running || job.active.elapsed() < m_stallMs)
            continue;
        qCWarning(lcClusterUi) << job.id << "made no progress for" << m_stallMs << "ms";
        if (job.client) {
            job.client->disconnect(this);
            job.client->Cancel();
            job.client->deleteLater();
        }
        End(i, protocol::StatusConnectFailed);
    }
}

} // namespace Ky
