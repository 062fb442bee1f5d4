// Device search: 100 emulated controllers; the time until the search has found all of them,
// median, minimum and maximum of 5 runs, each with a fresh emulator. Prints "figure: value
// unit" lines, the headline last.
//   build/bin/bench_search

#include "../send/kbenchsim.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Ky;

int main(int argc, char** argv)
{
    qputenv("KESTROVA_NET", "loopback");
    QCoreApplication app(argc, argv);
    constexpr int kControllers = 100;
    constexpr int kRuns = 5;
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        BenchSim::Emulator sim({QStringLiteral("--count"), QString::number(kControllers)});
        if (!sim.Started())
            return 1;
        KSearchService search;
        // The program's own search rhythm: a round a second.
        const qint64 ms = BenchSim::FindAll(search, sim.port, kControllers, 1000, 10000);
        search.Stop();
        if (ms < 0) {
            std::fprintf(stderr, "bench_search: found %d of %d\n", int(search.Devices().size()),
                         kControllers);
            return 1;
        }
        times.push_back(double(ms));
    }
    std::sort(times.begin(), times.end());
    std::printf("search_controllers: %d count\n", kControllers);
    std::printf("search_all_found_min: %.1f ms\n", times.front());
    std::printf("search_all_found_max: %.1f ms\n", times.back());
    std::printf("search_all_found_median: %.1f ms (target < 1000)\n", times[times.size() / 2]);
    return 0;
}
