#pragma once

#include "clusterui_global.h"
#include "ksearchservice.h"
#include "ksendfileinfo.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace Ky {

class KSendFiles;

// Sends file sets to controllers, a bounded number at a time, and sees to it that every job
// ends with a status: a job that shows no progress for the stall limit is given up with
// "Connect the device failure!" (15), whatever its connection is doing. A job whose connection
// failed after it had moved on starts again (the controller keeps what it acknowledged), so a
// lossy link costs time rather than the send. Two jobs for the same controller never run at
// once. Statuses are those of the device requests (0 success).
class KCLUSTERUI_EXPORT KSendQueue : public QObject
{
    Q_OBJECT

public:
    enum State { Waiting, Queued, Running, Done };

    explicit KSendQueue(QObject* parent = nullptr);
    ~KSendQueue() override;

    void SetSearchService(KSearchService* service) { m_search = service; }
    void SetMaxParallel(int n) { m_maxParallel = qMax(1, n); }
    void SetRetries(int n) { m_retries = qMax(0, n); }
    void SetRequestTimeout(int ms) { m_timeoutMs = qMax(100, ms); }
    void SetStallLimit(int ms) { m_stallMs = qMax(100, ms); }
    int StallLimit() const { return m_stallMs; }

    // A job for the controller id, waiting for its files; returns its number.
    int Add(const QString& id);
    // The job's files are ready: it runs as soon as a slot is free.
    void SetFiles(int job, const KSendFileList& files);
    // Ends a job that has not run yet with a status of the caller's (-1: a cause of its own).
    void Finish(int job, int status);
    // Every unfinished job ends with "Cancel Send!" (17).
    void Cancel();
    // Forgets every job; only when none runs.
    void Clear();

    int Count() const { return int(m_jobs.size()); }
    State StateOf(int job) const { return m_jobs.at(job).state; }
    int StatusOf(int job) const { return m_jobs.at(job).status; }
    QString IdOf(int job) const { return m_jobs.at(job).id; }
    bool Busy() const;

Q_SIGNALS:
    void Started(int job);
    void Progress(int job, int percent);
    void Finished(int job, int status);
    // The last unfinished job ended.
    void Idle();

private:
    struct Job
    {
        QString id;
        KSendFileList files;
        State state = Waiting;
        int status = -1;
        QPointer<KSendFiles> client;
        QElapsedTimer active;    // since the last sign of progress
        bool progressed = false; // during the current connection's run
        int restarts = 0;
    };

    void Schedule();
    void Run(int job);
    void End(int job, int status);
    void Watch();

    QList<Job> m_jobs;
    QPointer<KSearchService> m_search;
    QTimer m_watch;
    int m_maxParallel = 8;
    int m_retries = 8;
    int m_timeoutMs = 3000;
    int m_stallMs = 30000;
    bool m_scheduling = false;
    static constexpr int kMaxRestarts = 20;
};

} // namespace Ky
