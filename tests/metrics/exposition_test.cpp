// The exposition text from fixed figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "metrics/exposition.hpp"
#include "tests/metrics/exposition_fixture.hpp"

namespace vuko {
namespace {

// Splits on '\n' and drops it, so the newline that ends the text adds no empty last element, while
// a blank line in the middle comes out as an empty string. A raw newline inside a label value
// would cut its sample in two, and neither half would match an expected line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Compares whole lines, not substrings: a search for "vuko_outages_total 3" is not met by
// "vuko_outages_total 30".
bool hasLine(const std::string& text, const std::string& line) {
    for (const std::string& l : lines(text))
        if (l == line) return true;
    return false;
}

// Number formatting is part of what is checked, since the samples are matched as text. The
// fixture's link speeds are divided by 8: 1e9 must come out as 1.25e+08 and 866.7e6 as 108337500.
// The counter 18446744073709551615 is the largest 64-bit value, and its last digits would be lost
// on the way through a double.
TEST(Exposition, FixtureSamples) {
    const std::string text = exposition(fixtureFigures());
    const char* expected[] = {
        "# HELP vuko_cpu_usage_ratio CPU use over the last pass, 0 to 1.",
        "# TYPE vuko_cpu_usage_ratio gauge",
        "vuko_cpu_usage_ratio 0.125",
        "vuko_memory_used_bytes 6442450944",
        "vuko_memory_total_bytes 17179869184",
        "# TYPE vuko_network_receive_bytes_total counter",
        "vuko_network_receive_bytes_total{adapter=\"Ethernet\"} 123456789012",
        "vuko_network_transmit_bytes_total{adapter=\"Ethernet\"} 9876543210",
        "vuko_network_receive_bytes_total{adapter=\"Wi-Fi \\\"Ofis\\\"\"} 1",
        "vuko_network_receive_bytes_total{adapter=\"C:\\\\Ağ\\\\Köprü\"} 0",
        "vuko_network_receive_bytes_total{adapter=\"satır\\nbölücü\"} 5",
        "vuko_network_receive_bytes_total{adapter=\"Yerel Ağ Bağlantısı* 10 ıİşŞğĞüÜöÖçÇ\"} 18446744073709551615",
        "vuko_network_link_speed_bytes_per_second{adapter=\"Ethernet\"} 1.25e+08",
        "vuko_network_link_speed_bytes_per_second{adapter=\"Wi-Fi \\\"Ofis\\\"\"} 108337500",
        "vuko_network_up{adapter=\"Ethernet\"} 1",
        "vuko_network_up{adapter=\"C:\\\\Ağ\\\\Köprü\"} 0",
        "vuko_tcp_connections_established 42",
        "vuko_data_usage_today_bytes 1073741824",
        "vuko_data_usage_month_bytes 53687091200",
        "vuko_quota_limit_bytes 107374182400",
        "vuko_quota_used_bytes 42949672960",
        "vuko_last_audit_timestamp_seconds 1765706400",
        "vuko_last_audit_success 1",
        "vuko_last_audit_programs_added 3",
        "vuko_last_audit_programs_removed 1",
        "# TYPE vuko_probe_sent_total counter",
        "vuko_probe_sent_total{target=\"gateway\"} 43200",
        "vuko_probe_lost_total{target=\"internet\"} 97",
        "vuko_probe_rtt_seconds{target=\"internet\"} 0.0234",
        "# TYPE vuko_outage_active gauge",
        "vuko_outage_active 1",
        "# TYPE vuko_outages_total counter",
        "vuko_outages_total 3",
        "vuko_build_info{version=\"3.3.0\",computer=\"OFİS-PC \\\"7\\\"\"} 1",
    };
    for (const char* line : expected) EXPECT_TRUE(hasLine(text, line)) << line << "\nin:\n" << text;
    // An adapter without a known speed has no speed sample.
    EXPECT_EQ(text.find("vuko_network_link_speed_bytes_per_second{adapter=\"C:"), std::string::npos);
    // Checked apart from the lines above, because lines() gives the same result with or without a
    // final newline.
    EXPECT_EQ(text.back(), '\n');
}

// Walks the text once, with the last name in typed as the family now open. A sample must carry
// that name, so a family whose samples are split by another family's heading fails, and so does a
// second TYPE line for the same name. HELP lines are passed over.
TEST(Exposition, EachFamilyHeadedOnceBeforeItsSamples) {
    const std::vector<std::string> all = lines(exposition(fixtureFigures()));
    std::vector<std::string> typed;
    for (const std::string& l : all) {
        if (l.rfind("# TYPE ", 0) == 0) {
            // "# TYPE " is 7 characters long and the name runs to the next space: in "# TYPE
            // vuko_cpu_usage_ratio gauge" that space is at 27, which gives 20 characters.
            const std::string name = l.substr(7, l.find(' ', 7) - 7);
            EXPECT_EQ(std::count(typed.begin(), typed.end(), name), 0) << name;
            typed.push_back(name);
        } else if (l[0] != '#') {
            // A sample's name ends at "{" when it has labels and at the space before the value
            // when it has none. A blank line also gets here, with an empty name, and fails the
            // comparison below.
            const std::string name = l.substr(0, l.find_first_of("{ "));
            // Must stop the test, not just record a failure: back() on an empty vector is
            // undefined.
            ASSERT_FALSE(typed.empty()) << l;
            EXPECT_EQ(typed.back(), name) << "sample outside its family: " << l;
        }
    }
    // Counts the families of the fully filled fixture, so a family added to or removed from the
    // exposition changes this number.
    EXPECT_EQ(typed.size(), 22u);
}

// The names are searched for in the whole text, so an absent figure may not leave even its HELP or
// TYPE line behind. Today's usage is different: unset, it is still written, as 0.
TEST(Exposition, AbsentFiguresLeaveTheirFamiliesOut) {
    MetricsFigures f;
    f.version = "3.3.0";
    f.computer = "PC";
    const std::string text = exposition(f);
    for (const char* name : {"vuko_cpu_usage_ratio", "vuko_memory_used_bytes", "vuko_network_receive_bytes_total",
                             "vuko_tcp_connections_established", "vuko_quota_limit_bytes",
                             "vuko_last_audit_success", "vuko_last_audit_programs_added", "vuko_probe_sent_total",
                             "vuko_outage_active", "vuko_outages_total"})
        EXPECT_EQ(text.find(name), std::string::npos) << name;
    EXPECT_TRUE(hasLine(text, "vuko_data_usage_today_bytes 0"));
    EXPECT_TRUE(hasLine(text, "vuko_build_info{version=\"3.3.0\",computer=\"PC\"} 1"));
}

TEST(Exposition, LabelValuesEscapedAndValidUtf8) {
    struct Case {
        std::string raw;
        std::string written;
    };
    // The third-last mixed case, backslash, quote and newline in a row, turns 3 characters into 6.
    // It fails if the escapes are applied one after another in the wrong order, since a backslash
    // added for the quote would then be doubled. A byte that is not valid UTF-8 becomes U+FFFD,
    // the bytes ef bf bd, and a tab passes unchanged.
    const Case cases[] = {
        {"plain", "plain"},
        {"a\"b", "a\\\"b"},
        {"a\\b", "a\\\\b"},
        {"a\nb", "a\\nb"},
        {"\\\"\n", "\\\\\\\"\\n"},
        {"çğıöşü ÇĞİÖŞÜ", "çğıöşü ÇĞİÖŞÜ"},
        {"bad \xff byte", "bad \xef\xbf\xbd byte"},
        {"tab\tkept", "tab\tkept"},
    };
    for (const Case& c : cases) EXPECT_EQ(escapeLabelValue(c.raw), c.written) << c.raw;
}

}  // namespace
}  // namespace vuko
