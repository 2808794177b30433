// Figures with every family filled and adapter names the format must
// escape; shared by the exposition's tests and the promtool check.
#pragma once

#include "metrics/exposition.hpp"

namespace vuko {

inline MetricsFigures fixtureFigures() {
    MetricsFigures f;
    f.cpuRatio = 0.125;
    f.memoryUsedBytes = 6442450944;
    f.memoryTotalBytes = 17179869184;
    f.adapters = {
        {"Ethernet", 123456789012, 9876543210, 1e9, true},
        {"Wi-Fi \"Ofis\"", 1, 2, 866.7e6, true},
        {"C:\\Ağ\\Köprü", 0, 0, std::nullopt, false},
        {"satır\nbölücü", 5, 6, 100e6, false},
        {"Yerel Ağ Bağlantısı* 10 ıİşŞğĞüÜöÖçÇ", 18446744073709551615ULL, 7, 10e3, true},
    };
    f.tcpEstablished = 42;
    f.usageTodayBytes = 1073741824;
    f.usageMonthBytes = 53687091200;
    f.quotaLimitBytes = 107374182400;
    f.quotaUsedBytes = 42949672960;
    f.lastAudit = AuditMetrics{1765706400, true, 3, 1};
    f.quality = QualityMetrics{{{"gateway", 43200, 12, 0.0021}, {"internet", 43200, 97, 0.0234}}, true, 3};
    f.version = "3.3.0";
    f.computer = "OFİS-PC \"7\"";
    return f;
}

}  // namespace vuko
