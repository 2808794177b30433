/*
 * Checks how quality settings from the configuration are brought into range. The table runs
 * correctQualitySettings on a Config and looks at both the corrected fields and the returned flag,
 * which tells whether anything was changed. The second half calls qualitySettings on
 * configurations that were not corrected first and expects usable values from it all the same.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quality/quality_settings.hpp"

namespace vuko::quality {
namespace {

// Input first, then the wanted result; changed is the wanted return value.
struct SettingsCase {
    int64_t interval;
    std::string host, gateway;
    int64_t wantInterval;
    std::string wantHost, wantGateway;
    bool changed;
};

TEST(QualitySettings, KeysAreHeldInTheirRange) {
    const std::vector<SettingsCase> cases = {
        {2, "1.1.1.1", "", 2, "1.1.1.1", "", false},
        {0, "1.1.1.1", "", 1, "1.1.1.1", "", true},
        {-7, "1.1.1.1", "", 1, "1.1.1.1", "", true},
        {61, "1.1.1.1", "", 60, "1.1.1.1", "", true},
        {60, "one.one.one.one", "192.168.1.1", 60, "one.one.one.one", "192.168.1.1", false},
        {5, " 9.9.9.9 ", " 10.0.0.1", 5, "9.9.9.9", "10.0.0.1", true},
        {5, "", "", 5, "1.1.1.1", "", true},
        {5, "-c 5 example.com", "", 5, "1.1.1.1", "", true},
        {5, "bad_host", "", 5, "1.1.1.1", "", true},
        {5, "example-.com", "", 5, "1.1.1.1", "", true},
        {5, "8.8.8.8", "256.1.1.1", 5, "8.8.8.8", "", true},
        {5, "8.8.8.8", "192.168.01.1", 5, "8.8.8.8", "", true},
        {5, "8.8.8.8", "192.168.1", 5, "8.8.8.8", "", true},
        {5, "8.8.8.8", "router.local", 5, "8.8.8.8", "", true},
        // Digits alone are an address or nothing: a lookup would read them
        // the old octal and short ways (8.0.0.1, 127.0.0.1, 1.0.0.1, 1.1.1.1).
        {5, "010.0.0.1", "", 5, "1.1.1.1", "", true},
        {5, "0177.0.0.1", "", 5, "1.1.1.1", "", true},
        {5, "1.1", "", 5, "1.1.1.1", "", true},
        {5, "16843009", "", 5, "1.1.1.1", "", true},
        {5, "1.2.3.4.5", "", 5, "1.1.1.1", "", true},
        {5, "dns9.quad9.net", "", 5, "dns9.quad9.net", "", false},
        {5, "1a.2b.3c", "", 5, "1a.2b.3c", "", false},
    };
    for (const SettingsCase& c : cases) {
        // The rows have no names, so the input itself identifies a failing one.
        SCOPED_TRACE(c.host + " / " + c.gateway + " / " + std::to_string(c.interval));
        Config cfg;
        cfg.QualityIntervalSeconds = c.interval;
        cfg.QualityHost = c.host;
        cfg.QualityGateway = c.gateway;
        EXPECT_EQ(correctQualitySettings(cfg), c.changed);
        EXPECT_EQ(cfg.QualityIntervalSeconds, c.wantInterval);
        EXPECT_EQ(cfg.QualityHost, c.wantHost);
        EXPECT_EQ(cfg.QualityGateway, c.wantGateway);
    }
    Config off;
    off.QualityEnabled = false;
    // Out of range on purpose: 500 s between rounds comes back as 60, a 500 s notice time as 30
    // and a 1 s save interval as 5. Being switched off does not skip the correction.
    off.QualityIntervalSeconds = 500;
    off.OutageNoticeSeconds = 500;
    off.SaveIntervalSeconds = 1;
    const QualitySettings s = qualitySettings(off);
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(s.interval, std::chrono::seconds(60));
    EXPECT_EQ(s.host, "1.1.1.1");
    EXPECT_EQ(s.outageNotice, std::chrono::seconds(30));
    EXPECT_EQ(s.saveInterval, std::chrono::seconds(5));
    Config shorter;
    // Values inside the range pass through as they are.
    shorter.OutageNoticeSeconds = 12;
    shorter.SaveIntervalSeconds = 20;
    EXPECT_EQ(qualitySettings(shorter).outageNotice, std::chrono::seconds(12));
    EXPECT_EQ(qualitySettings(shorter).saveInterval, std::chrono::seconds(20));
    EXPECT_EQ(qualitySettings(Config{}).outageNotice, kOutageNoticeAfter);
}

}  // namespace
}  // namespace vuko::quality
