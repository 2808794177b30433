// The plain records of audits, live samples and settings. They hold values
// only; their JSON form lives in core/records_json.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/timing_settings.hpp"
#include "core/zoned_time.hpp"

namespace vuko {

// A list that can also be "never filled": written as null, not [].
template <class T>
using List = std::optional<std::vector<T>>;

template <class T>
const std::vector<T>& items(const List<T>& list) {
    static const std::vector<T> empty;
    return list ? *list : empty;
}

struct Disk {
    std::string Name;
    std::string Type;
    double SizeGB = 0;
    double FreeGB = 0;
};

struct Software {
    std::string Name;
    std::string Version;
};

struct KV {
    std::string Key;
    std::string Value;
};

struct Adapter {
    std::string Name;
    std::string Description;
    std::string Status;
    std::string IPv4;
    std::string MAC;
    std::string LinkSpeed;
    uint64_t InBytes = 0;
    uint64_t OutBytes = 0;
    double DownMbps = 0;
    double UpMbps = 0;
    bool HasPackets = false;
    uint64_t InPackets = 0;
    uint64_t OutPackets = 0;
    double DownPps = 0;
    double UpPps = 0;
};

struct Snapshot {
    std::string ID;
    ZonedTime At;
    std::string Computer;
    std::string OS;
    std::string OSBuild;
    std::string Uptime;
    std::string CPU;
    std::string GPU;
    std::string TotalRAM;
    std::string Mainboard;
    std::string Manufacturer;
    std::string Model;
    std::string BIOS;
    std::string Firewall;
    std::string Antivirus;
    std::string Gateway;
    std::string DNS;
    List<vuko::Disk> Disks;
    List<vuko::Software> Software;
    List<vuko::KV> Processes;
    List<vuko::KV> Services;
    List<vuko::Adapter> Adapters;
    List<std::string> Notes;
};

// The latest live sample; kept in memory only.
struct Live {
    ZonedTime At;
    double CPU = 0;
    double RAM = 0;
    double TotalMemGB = 0;
    double UsedMemGB = 0;
    // A published list is never changed afterwards, so readers may share it.
    std::vector<Adapter> Adapters;
    std::string NetError;  // the last reading failed: its text
    // The readings failed on several passes in a row: why, in the user's
    // words; empty again after a good one.
    std::string NetFailure;
    std::optional<int64_t> TCPCount;
};

// The last audit failed, and none has succeeded since (kept in memory only).
struct AuditFailure {
    ZonedTime at;
    std::string reason;  // in the user's words: the cause and what PowerShell printed
};

struct Config {
    bool AutoStart = false;
    int64_t ScheduleMinutes = 0;
    int64_t CPULimit = 90;
    int64_t RAMLimit = 90;
    bool Notify = true;
    bool Minimized = false;
    // The data quota of a billing cycle (core/quota_settings.hpp).
    double DataLimitGB = 0;  // 0: no quota
    int64_t DataLimitStartDay = 1;
    std::string DataLimitAdapter;  // empty: all adapters
    // The Prometheus endpoint (metrics/metrics_settings.hpp), read at start.
    std::string MetricsListen;  // "address:port"; empty: off
    std::vector<std::string> MetricsAllow;  // IPv4 addresses and CIDR blocks
    // Connection quality (quality/quality_settings.hpp).
    bool QualityEnabled = true;
    int64_t QualityIntervalSeconds = 2;
    std::string QualityHost = "1.1.1.1";  // an IPv4 address or a name
    std::string QualityGateway;           // empty: the default gateway
    // Advanced timing keys (core/timing_settings.hpp), read at start.
    int64_t SaveIntervalSeconds = kSaveIntervalRange.byDefault.count();
    int64_t OutageNoticeSeconds = kOutageNoticeRange.byDefault.count();
    int64_t AdapterRetrySeconds = kAdapterRetryRange.byDefault.count();
};

}  // namespace vuko
