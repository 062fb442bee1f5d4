#pragma once

#include <QByteArray>
#include <QCryptographicHash>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Ky {
namespace sim {

// The MD5 of a file as its chunks arrive, on a thread of its own, so a controller checks a
// digest while it goes on receiving. Chunks are shared, not copied; Add waits while too many
// bytes are queued, so a fast sender cannot fill the memory.
class KChunkHasher
{
public:
    KChunkHasher();
    ~KChunkHasher();
    KChunkHasher(const KChunkHasher&) = delete;
    KChunkHasher& operator=(const KChunkHasher&) = delete;

    void Add(const QByteArray& chunk);
    // The digest of everything added; waits for the queued chunks.
    QByteArray Result();

private:
    void Run();

    static constexpr qsizetype kMaxQueued = 8 * 1024 * 1024;
    QCryptographicHash m_hash{QCryptographicHash::Md5};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_queue; // the front is being hashed
    qsizetype m_queued = 0;         // bytes in m_queue
    bool m_stop = false;
    std::thread m_thread; // last: starts once the members above exist
};

} // namespace sim
} // namespace Ky
