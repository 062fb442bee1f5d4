/*
 * Runs the search service for the device commands and waits on it. The constructor starts a
 * KSearchService with 200 ms rounds. Wait spins a local event loop until the time is up or every
 * wanted ID is online. The destructor stops the service.
 */
#include "kdevicesearch.h"

#include "kclicommand.h"
#include "ksearchservice.h"

#include <QEventLoop>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace Ky::Cli {

namespace {

constexpr int kRoundMs = 200;

} // namespace

KDeviceSearch::KDeviceSearch() : m_service(std::make_unique<KSearchService>())
{
    m_service->SetInterval(kRoundMs);
    m_service->start();
}

KDeviceSearch::~KDeviceSearch()
{
    m_service->Stop();
}

QList<KDeviceInfo> KDeviceSearch::Wait(int ms, const QStringList& wanted)
{
    const QSet<QString> ids(wanted.cbegin(), wanted.cend());
    // Only devices marked online are returned, sorted by ID so the output order is stable.
    auto online = [this] {
        QList<KDeviceInfo> found;
        for (const KDeviceInfo& d : m_service->Devices()) {
            if (d.online)
                found << d;
        }
        std::sort(found.begin(), found.end(),
                  [](const KDeviceInfo& a, const KDeviceInfo& b) { return a.id < b.id; });
        return found;
    };
    auto done = [&] {
        // With no wanted IDs the wait never ends early.
        if (ids.isEmpty())
            return false;
        QSet<QString> have;
        for (const KDeviceInfo& d : online())
            have.insert(d.id);
        return have.contains(ids);
    };
    // An ms of 0, or all wanted IDs already online, returns the current list without the loop.
    // Otherwise a 20 ms timer rechecks done, and a single shot quits after ms.
    if (ms > 0 && !done()) {
        QEventLoop loop;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        tick.start(20);
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const QList<KDeviceInfo> found = online();
    return found;
}

QString KDeviceSearch::ParseWait(const QString& text, int* ms)
{
    if (ParseNumber(text, 0, 600000, ms))
        return QString();
    return QStringLiteral("--wait takes milliseconds from 0 to 600000, not '%1'").arg(text);
}

} // namespace Ky::Cli
