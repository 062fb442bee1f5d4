#pragma once

#include "kdeviceinfo.h"

#include <QStringList>

#include <memory>

namespace Ky {
class KSearchService;
}

namespace Ky::Cli {

// The device search of the device commands: started on construction (search port from
// KESTROVA_SEARCH_PORT, fast rounds), stopped with the object.
class KDeviceSearch
{
public:
    KDeviceSearch();
    ~KDeviceSearch();
    KDeviceSearch(const KDeviceSearch&) = delete;
    KDeviceSearch& operator=(const KDeviceSearch&) = delete;

    // Runs the event loop for up to ms milliseconds, ending early once every ID of wanted
    // answers (wanted empty: the whole time). Returns the controllers that answer, by ID.
    QList<KDeviceInfo> Wait(int ms, const QStringList& wanted = {});
    KSearchService* service() const { return m_service.get(); }

    // The value of --wait: 0..600000 ms. The usage error to report, or empty when ms was set.
    static QString ParseWait(const QString& text, int* ms);

private:
    std::unique_ptr<KSearchService> m_service;
};

} // namespace Ky::Cli
