// Test helpers that look at the shape of a JSON report: its keys in order,
// and the adapter report read back into a record of the same shape.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json_bind.hpp"

namespace vuko::testing {

// The keys the product reads, in the order the scripts print them.
inline const std::vector<std::string> kAdapterReportKeys = {"adapters", "tcpCount"};
inline const std::vector<std::string> kAdapterKeys = {"name",     "description", "status",     "ipv4",
                                                      "mac",      "linkSpeed",   "inBytes",    "outBytes",
                                                      "hasPackets", "inPackets", "outPackets"};
inline const std::vector<std::string> kAuditKeys = {
    "computer", "os",       "osBuild", "uptime",  "cpu",   "gpu",      "totalRam",  "mainboard", "manufacturer", "model",
    "bios",     "firewall", "antivirus", "gateway", "dns", "disks",    "software",  "processes", "services"};
inline const std::vector<std::string> kDiskKeys = {"name", "type", "sizeGB", "freeGB"};
inline const std::vector<std::string> kSoftwareKeys = {"name", "version"};
inline const std::vector<std::string> kKeyValueKeys = {"key", "value"};

// Keys of the top-level object, in order; empty when the text is not a JSON object.
std::vector<std::string> topLevelKeys(std::string_view text);

// For the array under arrayKey of the top-level object: each element's JSON
// kind and, for objects, its keys in order.
struct Element {
    json::Kind kind;
    std::vector<std::string> keys;
};
std::vector<Element> arrayElements(std::string_view text, std::string_view arrayKey);

// The adapter report as the product decodes it: texts, doubles, a flag.
struct ReportAdapter {
    std::string name, description, status, ipv4, mac, linkSpeed;
    double inBytes = -1, outBytes = -1;
    bool hasPackets = false;
    double inPackets = -1, outPackets = -1;
};
struct AdapterReportRecord {
    std::vector<ReportAdapter> adapters;
    std::optional<int64_t> tcpCount;
};

}  // namespace vuko::testing

namespace vuko::json {

template <>
struct Fields<testing::ReportAdapter> {
    static constexpr const char* name = "ReportAdapter";
    template <class R, class V>
    static void each(R& a, V&& v) {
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
struct Fields<testing::AdapterReportRecord> {
    static constexpr const char* name = "AdapterReport";
    template <class R, class V>
    static void each(R& r, V&& v) {
        v("adapters", r.adapters);
        v("tcpCount", r.tcpCount);
    }
};

}  // namespace vuko::json
