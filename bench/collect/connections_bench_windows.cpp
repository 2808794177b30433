// One reading of the connections page under Wine: the four owner tables
// (TCP and UDP, IPv4 and IPv6), the owners' program paths, and the grouping
// into rows. Prints median and best in milliseconds; run by hand.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "collect/connections_windows.hpp"

int main() {
    using Clock = std::chrono::steady_clock;
    constexpr int kRounds = 40;
    size_t endpoints = 0, programs = 0;
    std::vector<double> ms;
    for (int i = 0; i <= kRounds; ++i) {
        const Clock::time_point start = Clock::now();
        const vuko::Result<vuko::ConnectionTables> tables = vuko::readConnectionTables();
        if (!tables) {
            std::printf("reading failed: %s\n", tables.error().text.c_str());
            return 1;
        }
        programs = vuko::programConnections(*tables).size();
        endpoints = tables->endpoints.size();
        // The first round loads the library and warms Wine's caches.
        if (i > 0) ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("connections reading (%zu endpoints, %zu programs): median %.2f ms, best %.2f ms\n", endpoints,
                programs, ms[ms.size() / 2], ms.front());
    return 0;
}
