// The figures the endpoint gives, and their Prometheus text form (0.0.4).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vuko {

struct AdapterMetrics {
    std::string name;
    uint64_t receivedBytes = 0;  // since the program started
    uint64_t sentBytes = 0;
    std::optional<double> speedBitsPerSecond;  // the link speed, when known
    bool up = false;
};

struct AuditMetrics {
    int64_t unixSeconds = 0;  // when the last audit ended, or failed
    bool success = false;
    // Against the audit before it; none when there is no earlier one.
    std::optional<uint64_t> programsAdded;
    std::optional<uint64_t> programsRemoved;
};

// One probe target of the connection-quality watch.
struct ProbeMetrics {
    std::string target;  // "gateway" or "internet"
    uint64_t sent = 0, lost = 0;  // since the program started
    std::optional<double> rttSeconds;  // the last minute's average
};

struct QualityMetrics {
    std::vector<ProbeMetrics> probes;
    bool outageActive = false;
    uint64_t outagesTotal = 0;  // since the program started
};

// Plain figures, each absent when the program does not hold it yet.
struct MetricsFigures {
    std::optional<double> cpuRatio;  // 0..1
    std::optional<uint64_t> memoryUsedBytes;
    std::optional<uint64_t> memoryTotalBytes;
    std::vector<AdapterMetrics> adapters;
    std::optional<int64_t> tcpEstablished;  // none when the last pass did not read it
    uint64_t usageTodayBytes = 0;
    uint64_t usageMonthBytes = 0;
    std::optional<uint64_t> quotaLimitBytes;  // none without a quota
    std::optional<uint64_t> quotaUsedBytes;
    std::optional<AuditMetrics> lastAudit;
    std::optional<QualityMetrics> quality;  // none while the watch is off
    std::string version;
    std::string computer;
};

// HELP and TYPE once per family, families with no sample left out, label
// values escaped (backslash, double quote, line feed), invalid UTF-8 as
// U+FFFD.
std::string exposition(const MetricsFigures& figures);

// A label value as the text format writes it between its quotes.
std::string escapeLabelValue(std::string_view value);

}  // namespace vuko
