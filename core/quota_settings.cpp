#include "core/quota_settings.hpp"

namespace vuko {

bool correctQuotaSettings(Config& cfg) {
    const double limit = cfg.DataLimitGB;
    const int64_t day = cfg.DataLimitStartDay;
    if (!(cfg.DataLimitGB >= 0)) cfg.DataLimitGB = 0;  // negative or not a number
    if (cfg.DataLimitGB > kMaxQuotaGB) cfg.DataLimitGB = kMaxQuotaGB;
    if (cfg.DataLimitStartDay < 1) cfg.DataLimitStartDay = 1;
    if (cfg.DataLimitStartDay > kMaxQuotaStartDay) cfg.DataLimitStartDay = kMaxQuotaStartDay;
    // A limit that was not a number compares unequal: it changed.
    return !(limit == cfg.DataLimitGB) || day != cfg.DataLimitStartDay;
}

QuotaSettings quotaSettings(Config cfg) {
    correctQuotaSettings(cfg);
    return QuotaSettings{cfg.DataLimitGB, static_cast<int>(cfg.DataLimitStartDay), cfg.DataLimitAdapter};
}

}  // namespace vuko
