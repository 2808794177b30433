// The printable report of a period: availability per day, every outage,
// hourly round-trip and loss averages, the probed addresses; and the
// outages as CSV.
#pragma once

#include <string>

#include "quality/quality.hpp"
#include "quality/quality_store.hpp"

namespace vuko::quality {

enum class ReportPeriod : uint8_t { thisMonth, last30Days };  // "Bu ay", "Son 30 gün"

struct ReportInput {
    ReportPeriod period = ReportPeriod::thisMonth;
    ZonedTime now;
    std::string computer;
    std::string gatewayAddress, internetAddress;
    QualityStore store;  // with what the tracker holds now
};

std::string qualityReportHtml(const ReportInput& in);
std::string qualityReportCsv(const ReportInput& in);
// "internet-kalitesi-YYYYMMDD-HHMMSS" (no extension), from now.
std::string qualityReportBaseName(ZonedTime now);

}  // namespace vuko::quality
