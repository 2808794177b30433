/*
 * Turns one run of the adapter script into Adapter records. The runner's text goes to
 * decodeAdapterReport, which parses the JSON into private mirror structs through the Fields
 * bindings, then moves each named row into an Adapter and converts its counters from double to
 * 64-bit integers. A failed run ends before decoding, and a failed parse gives an error instead of
 * a partial reading.
 */
#include "collect/adapters.hpp"

#include <cmath>

#include "collect/scripts.hpp"
#include "core/json_bind.hpp"
#include "core/programs.hpp"

namespace vuko {

namespace {

// The report as the script prints it; counters travel as doubles.
struct ReportedAdapter {
    std::string name, description, status, ipv4, mac, linkSpeed;
    double inBytes = 0, outBytes = 0;
    bool hasPackets = false;
    double inPackets = 0, outPackets = 0;
};

struct AdapterReport {
    std::vector<ReportedAdapter> adapters;
    std::optional<int64_t> tcpCount;
};

}  // namespace

namespace json {

template <>
struct Fields<ReportedAdapter> {
    static constexpr const char* name = "adapter";
    template <class R, class V>
    static void each(R& a, V&& v) {
        // The quoted keys are what ties a field to the script's JSON, so a key has to change
        // together with the script's output, while a struct field can be renamed freely.
        v("name", a.name);
        v("description", a.description);
        v("status", a.status);
        v("ipv4", a.ipv4);
        v("mac", a.mac);
        v("linkSpeed", a.linkSpeed);
        v("inBytes", a.inBytes);
        v("outBytes", a.outBytes);
        v("hasPackets", a.hasPackets);
        v("inPackets", a.inPackets);
        v("outPackets", a.outPackets);
    }
};

template <>
struct Fields<AdapterReport> {
    static constexpr const char* name = "adapter report";
    template <class R, class V>
    static void each(R& r, V&& v) {
        v("adapters", r.adapters);
        v("tcpCount", r.tcpCount);
    }
};

}  // namespace json

uint64_t counterFromDouble(double value) {
    // 2^64 is exactly representable; anything at or above it would be
    // undefined to convert.
    constexpr double kLimit = 18446744073709551616.0;
    // Negated so that not-a-number, for which every comparison is false, also ends here.
    if (!(value > 0)) return 0;
    // The largest double below 2^64 is 2^64 - 2048, so whatever gets past this test fits the cast.
    if (value >= kLimit) return UINT64_MAX;
    return static_cast<uint64_t>(value);
}

Result<AdapterReading> decodeAdapterReport(std::string_view output) {
    AdapterReport report;
    if (Status s = json::decodeJson(output, report); !s)
        return Error{"Ağ verisi çözümlenemedi: " + s.error().text};

    // source and tcpCountRead keep their defaults, Script and true, which fit a reading taken from
    // a script run.
    AdapterReading reading;
    reading.tcpCount = report.tcpCount;
    reading.adapters.reserve(report.adapters.size());
    for (ReportedAdapter& r : report.adapters) {
        // Nameless rows are dropped, so the reserved size is an upper bound.
        if (r.name.empty()) continue;
        Adapter a;
        a.Name = std::move(r.name);
        a.Description = std::move(r.description);
        a.Status = std::move(r.status);
        a.IPv4 = std::move(r.ipv4);
        a.MAC = std::move(r.mac);
        a.LinkSpeed = std::move(r.linkSpeed);
        a.InBytes = counterFromDouble(r.inBytes);
        a.OutBytes = counterFromDouble(r.outBytes);
        a.HasPackets = r.hasPackets;
        a.InPackets = counterFromDouble(r.inPackets);
        a.OutPackets = counterFromDouble(r.outPackets);
        reading.adapters.push_back(std::move(a));
    }
    return reading;
}

Result<AdapterReading> readNetAdapters(Deadline deadline, const OutputRunner& run) {
    Result<std::string> output =
        run(deadline, programs::kPowerShell, programs::powerShellScript(adapterScript()));
    if (!output) return output.error();
    return decodeAdapterReport(*output);
}

}  // namespace vuko
