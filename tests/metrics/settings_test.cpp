// The endpoint's settings: what metricsListen accepts, how load corrects
// both keys, and what a start makes of them.
#include <gtest/gtest.h>

#include "metrics/metrics_settings.hpp"

namespace vuko {
namespace {

// Follows the two endpoint settings from text to decision. parseMetricsListen() accepts one exact
// spelling of address and port, correctMetricsSettings() repairs a loaded Config in place and
// reports whether it changed anything, and metricsPlan() decides between off, listening and
// refusing. The tests run tables of cases through these steps and end with the wording shown to
// the user.
TEST(MetricsListen, ParsesAddressAndPort) {
    struct Case {
        const char* text;
        bool valid;
        uint32_t address;
        uint16_t port;
    };
    // Ports run from 1 to 65535. Leading zeros are refused in the port and in an octet, as are
    // signs, trailing spaces, host names and IPv6.
    const Case cases[] = {
        {"127.0.0.1:9478", true, 0x7F000001, 9478},
        {"0.0.0.0:9478", true, 0, 9478},
        {"192.168.1.5:1", true, 0xC0A80105, 1},
        {"10.0.0.1:65535", true, 0x0A000001, 65535},
        {"10.0.0.1:65536", false, 0, 0},
        {"10.0.0.1:0", false, 0, 0},
        {"10.0.0.1:09478", false, 0, 0},
        {"10.0.0.1:", false, 0, 0},
        {"10.0.0.1", false, 0, 0},
        {":9478", false, 0, 0},
        {"localhost:9478", false, 0, 0},
        {"256.0.0.1:9478", false, 0, 0},
        {"10.0.0:9478", false, 0, 0},
        {"10.0.0.1.2:9478", false, 0, 0},
        {"010.0.0.1:9478", false, 0, 0},
        {"[::1]:9478", false, 0, 0},
        {"10.0.0.1:+80", false, 0, 0},
        {"10.0.0.1:9478 ", false, 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<MetricsListen> listen = parseMetricsListen(c.text);
        ASSERT_EQ(listen.has_value(), c.valid) << c.text;
        // A refused text has no address or port to compare.
        if (!listen) continue;
        EXPECT_EQ(listen->address.value, c.address) << c.text;
        EXPECT_EQ(listen->port, c.port) << c.text;
        // Writing the parsed value gives back the very same text, which holds because one address
        // and port have a single accepted spelling.
        EXPECT_EQ(listenText(*listen), c.text);
    }
}

TEST(MetricsSettings, CorrectedWhenLoaded) {
    struct Case {
        const char* name;
        std::string listen;
        std::vector<std::string> allow;
        std::string listenAfter;
        std::vector<std::string> allowAfter;
        bool changed;
    };
    // A listen value that cannot be parsed is emptied, which means off, while allow entries are
    // dropped one by one and the good ones keep their order. Trimming spaces counts as a change.
    const Case cases[] = {
        {"defaults", "", {}, "", {}, false},
        {"valid as written", "0.0.0.0:9478", {"10.0.0.5", "192.168.1.0/24"}, "0.0.0.0:9478",
         {"10.0.0.5", "192.168.1.0/24"}, false},
        {"spaces trimmed", " 127.0.0.1:9478\t", {" 10.0.0.5 "}, "127.0.0.1:9478", {"10.0.0.5"}, true},
        {"malformed listen is off", "127.0.0.1", {}, "", {}, true},
        {"port out of range is off", "127.0.0.1:70000", {}, "", {}, true},
        {"malformed entries dropped", "0.0.0.0:9478",
         {"10.0.0.5", "10.0.0.300", "10.0.0.0/33", "", "host.example", "10.0.0.0/", "192.168.1.0/24"},
         "0.0.0.0:9478", {"10.0.0.5", "192.168.1.0/24"}, true},
        {"every entry dropped", "0.0.0.0:9478", {"x", "1.2.3"}, "0.0.0.0:9478", {}, true},
    };
    for (const Case& c : cases) {
        Config cfg;
        cfg.MetricsListen = c.listen;
        cfg.MetricsAllow = c.allow;
        // Stands for the settings that have nothing to do with the endpoint; the correction must
        // leave it alone.
        cfg.CPULimit = 77;
        EXPECT_EQ(correctMetricsSettings(cfg), c.changed) << c.name;
        EXPECT_EQ(cfg.MetricsListen, c.listenAfter) << c.name;
        EXPECT_EQ(cfg.MetricsAllow, c.allowAfter) << c.name;
        EXPECT_EQ(cfg.CPULimit, 77) << c.name;
        // A second pass finds nothing to do, so loading a corrected Config does not report a
        // change again.
        EXPECT_FALSE(correctMetricsSettings(cfg)) << c.name << ": a corrected setting stays";
    }
}

TEST(MetricsSettings, StartPlan) {
    using Kind = MetricsPlan::Kind;
    struct Case {
        std::string listen;
        std::vector<std::string> allow;
        Kind kind;
        size_t allowed;
    };
    // Loopback addresses may listen with an empty list; others need at least one usable entry.
    // "nonsense" does not count as one, although no correction ran before: of two entries one is
    // left, and alone it leads to a refusal. When the endpoint is off, its entries are not taken
    // over.
    const Case cases[] = {
        {"", {"10.0.0.5"}, Kind::Off, 0},
        {"127.0.0.1:9478", {}, Kind::Listen, 0},
        {"127.0.0.2:9478", {}, Kind::Listen, 0},
        {"0.0.0.0:9478", {}, Kind::RefusedEmptyAllowList, 0},
        {"192.168.1.5:9478", {}, Kind::RefusedEmptyAllowList, 0},
        {"0.0.0.0:9478", {"10.0.0.5", "nonsense"}, Kind::Listen, 1},
        {"0.0.0.0:9478", {"nonsense"}, Kind::RefusedEmptyAllowList, 0},
    };
    for (const Case& c : cases) {
        Config cfg;
        cfg.MetricsListen = c.listen;
        cfg.MetricsAllow = c.allow;
        const MetricsPlan plan = metricsPlan(cfg);
        EXPECT_EQ(plan.kind, c.kind) << c.listen;
        EXPECT_EQ(plan.allowed.size(), c.allowed) << c.listen;
    }
}

TEST(MetricsSettings, TextsOfTheBanner) {
    EXPECT_EQ(kEmptyAllowListText, "Ölçüm ucu açılmadı: izin verilen adres listesi boş");
    // The server test on an occupied port expects this same sentence from a real start, so a
    // change of wording touches both.
    EXPECT_EQ(portInUseText(9478), "Ölçüm ucu açılamadı: 9478 kullanımda");
}

}  // namespace
}  // namespace vuko
