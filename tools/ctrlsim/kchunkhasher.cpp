/*
 * Hashes chunks with MD5 on a worker thread started by the constructor: Add queues a chunk under
 * the mutex, Run hashes the front one outside the lock and only then pops it, and Result waits for
 * an empty queue, which therefore means a complete digest. The destructor stops the worker without
 * hashing chunks still queued.
 */
#include "kchunkhasher.h"

namespace Ky {
namespace sim {

KChunkHasher::KChunkHasher() : m_thread([this] { Run(); })
{
}

KChunkHasher::~KChunkHasher()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void KChunkHasher::Add(const QByteArray& chunk)
{
    if (chunk.isEmpty())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    // The cap is checked before the push, so 7 MB already queued plus a 4 MB chunk reaches 11 MB.
    m_changed.wait(lock, [this] { return m_queued < kMaxQueued; });
    m_queue.push_back(chunk);
    m_queued += chunk.size();
    lock.unlock();
    m_changed.notify_all();
}

QByteArray KChunkHasher::Result()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.empty(); });
    return m_hash.result();
}

void KChunkHasher::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_stop)
            return;
        // The chunk leaves the queue once hashed, so an empty queue means a finished digest.
        const QByteArray chunk = m_queue.front();
        lock.unlock();
        m_hash.addData(chunk);
        lock.lock();
        m_queue.pop_front();
        m_queued -= chunk.size();
        m_changed.notify_all();
    }
}

} // namespace sim
} // namespace Ky
