// The two JSON reports the product's PowerShell scripts print, in the same
// keys, order and types, as one compact line each.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.hpp"

namespace vuko::standin {

// One adapter as the adapter script emits it; counters travel as doubles.
struct AdapterEntry {
    std::string name;
    std::string description;
    std::string status;
    std::string ipv4;
    std::string mac;
    std::string linkSpeed;
    double inBytes = 0;
    double outBytes = 0;
    bool hasPackets = false;
    double inPackets = 0;
    double outPackets = 0;
};

struct AdapterReport {
    std::vector<AdapterEntry> adapters;
    std::optional<int64_t> tcpCount;  // null when the TCP table could not be read
};

std::string adapterReportJson(const AdapterReport& report);

// The audit's nineteen values; every scalar is text, the lists are always
// written as arrays.
struct AuditReport {
    std::string computer;
    std::string os;
    std::string osBuild;
    std::string uptime;
    std::string cpu;
    std::string gpu;
    std::string totalRam;
    std::string mainboard;
    std::string manufacturer;
    std::string model;
    std::string bios;
    std::string firewall;
    std::string antivirus;
    std::string gateway;
    std::string dns;
    std::vector<Disk> disks;
    std::vector<Software> software;
    std::vector<KV> processes;
    std::vector<KV> services;
};

std::string auditReportJson(const AuditReport& report);

// The report as the product's scripts print it, whatever the console's code
// page: every character beyond ASCII as a \uXXXX escape, one beyond U+FFFF
// as a surrogate pair.
std::string asciiJson(std::string_view json);

}  // namespace vuko::standin
