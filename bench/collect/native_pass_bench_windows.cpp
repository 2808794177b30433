// One monitor pass with the counters read in-process, timed under Wine, and
// its parts: the interface table, the address table that the list is
// watched by, the TCP count, the sampler, and what happens only when the
// list is renewed (the LUID look-ups, the list made from the table). For
// scale, the raw IP Helper calls the reader chose between. Prints median and
// best in milliseconds; run by hand.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "collect/adapter_source.hpp"
#include "collect/monitor.hpp"
#include "collect/native_net.hpp"
#include "collect/native_net_list.hpp"
#include "core/win32_windows.hpp"

#include <iphlpapi.h>

namespace vuko {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 60;

void report(const char* what, const std::function<void()>& step) {
    step();  // first call: library loading, caches
    std::vector<double> ms;
    for (int i = 0; i < kRounds; ++i) {
        const Clock::time_point start = Clock::now();
        step();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s median %7.3f ms   best %7.3f ms\n", what, ms[ms.size() / 2], ms.front());
}

// The adapters the stand-in would list: interfaces that count traffic.
std::vector<Adapter> adaptersOfTheTable() {
    std::vector<Adapter> list;
    MIB_IF_TABLE2* table = nullptr;
    if (GetIfTable2(&table) != NO_ERROR) return list;
    for (ULONG i = 0; i < table->NumEntries && list.size() < 8; ++i) {
        const MIB_IF_ROW2& row = table->Table[i];
        if (row.InterfaceAndOperStatusFlags.FilterInterface || row.InOctets + row.OutOctets == 0) continue;
        Adapter a;
        a.Name = fromWide(row.Alias);
        list.push_back(a);
    }
    FreeMibTable(table);
    return list;
}

template <class Table>
void tcpTable(ULONG (*query)(Table*, ULONG*, WINBOOL)) {
    static std::vector<unsigned char> buffer(1 << 20);
    ULONG size = static_cast<ULONG>(buffer.size());
    (void)query(reinterpret_cast<Table*>(buffer.data()), &size, FALSE);
}

int run() {
    const std::vector<Adapter> listed = adaptersOfTheTable();
    std::printf("adapters listed: %zu\n\n", listed.size());
    if (listed.empty()) return 1;

    const NativeNet net = systemNativeNet();
    App app("C:\\nonexistent\\bench");
    Clock::time_point mono = Clock::now();
    AdapterSource source([&] { return Result<AdapterReading>(AdapterReading{listed, 0}); }, net,
                         [&] { return mono; });
    MonitorDeps deps;
    deps.now = [&] { return PassTime{nowLocal(), mono}; };
    deps.sample = [] { return performance(); };
    deps.readAdapters = [&] { return source.read(); };
    deps.notifyTray = [](std::string_view, std::string_view) {};
    deps.startAudit = [] {};
    deps.waitTick = [] { return false; };
    LiveMonitor monitor(app, deps);
    // Passes 4 s apart in the source's eyes, so the script is not asked
    // again within the measurement.
    int passes = 0;
    report("whole pass (sample, read, rates, publish)", [&] {
        monitor.pass();
        mono += std::chrono::milliseconds(100);
        ++passes;
    });
    std::printf("  (the script was asked %s after the first pass)\n\n",
                app.live.NetError.empty() && app.live.Adapters.size() == listed.size() ? "never" : "AGAIN");

    std::printf("its parts:\n");
    report("  interface table (GetIfTable2)", [&] { (void)net.interfaces(); });
    report("  IPv4 addresses (GetUnicastIpAddressTable)", [&] { (void)net.ipv4Addresses(); });
    report("  TCP count (GetTcpTable + GetTcp6Table)", [&] { (void)net.establishedTcp(); });
    report("  CPU and memory (GetSystemTimes, ...)", [] { (void)performance(); });
    report("  reading and rates without the sampler", [&] {
        Result<AdapterReading> r = source.read();
        mono += std::chrono::milliseconds(100);
    });
    std::printf("\nonly when the list is renewed (first pass, a change):\n");
    report("  LUIDs of all listed names", [&] {
        for (const Adapter& a : listed) (void)net.luidOf(a.Name);
    });
    report("  list from the table (GetIpInterfaceTable)", [&] {
        Result<std::vector<InterfaceRow>> table = net.interfaces();
        Result<std::vector<InterfaceAddress>> addresses = net.ipv4Addresses();
        Result<std::vector<uint64_t>> ip = net.ipInterfaces();
        if (!table || !addresses) return;
        (void)tableList(*table, *addresses, ip ? std::optional(*ip) : std::nullopt);
    });

    std::printf("\nraw calls, for comparison:\n");
    report("  GetIfEntry2, one adapter", [&] {
        MIB_IF_ROW2 row{};
        (void)ConvertInterfaceAliasToLuid(u16(listed[0].Name).get(), &row.InterfaceLuid);
        (void)GetIfEntry2(&row);
    });
    report("  GetTcpTable2 (with owners)", [] { tcpTable<MIB_TCPTABLE2>(GetTcpTable2); });
    report("  GetTcp6Table2 (with owners)", [] { tcpTable<MIB_TCP6TABLE2>(GetTcp6Table2); });
    report("  GetTcpTable", [] { tcpTable<MIB_TCPTABLE>(GetTcpTable); });
    report("  GetTcp6Table", [] { tcpTable<MIB_TCP6TABLE>(GetTcp6Table); });
    return 0;
}

}  // namespace
}  // namespace vuko

int main() { return vuko::run(); }
