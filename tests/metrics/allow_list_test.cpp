// Who may read the endpoint.
#include <gtest/gtest.h>

#include "metrics/allow_list.hpp"

namespace vuko {
namespace {

// value() throws on text that does not parse, so a mistyped peer in the table fails the test
// instead of being compared.
Ipv4Address ip(const char* text) { return parseIpv4(text).value(); }

TEST(AllowList, Decisions) {
    struct Case {
        std::vector<std::string> allow;
        const char* peer;
        bool allowed;
    };
    const Case cases[] = {
        {{}, "127.0.0.1", true},
        {{}, "127.5.6.7", true},
        {{}, "192.168.1.10", false},
        {{"192.168.1.10"}, "192.168.1.10", true},
        {{"192.168.1.10"}, "192.168.1.11", false},
        {{"192.168.1.0/24"}, "192.168.1.255", true},
        {{"192.168.1.0/24"}, "192.168.2.1", false},
        {{"192.168.1.77/24"}, "192.168.1.3", true},  // host bits ignored
        {{"10.0.0.0/8"}, "10.255.0.1", true},
        {{"10.0.0.0/8"}, "11.0.0.1", false},
        {{"0.0.0.0/0"}, "203.0.113.9", true},
        {{"203.0.113.9/32"}, "203.0.113.9", true},
        {{"203.0.113.9/32"}, "203.0.113.8", false},
        {{"10.0.0.1", "172.16.0.0/12"}, "172.31.255.255", true},
        {{"10.0.0.1", "172.16.0.0/12"}, "172.32.0.0", false},
        {{"garbage", "10.0.0.0/33"}, "10.0.0.1", false},
        {{"192.168.1.0/24"}, "128.0.0.1", false},  // not loopback: 128 is not 127
    };
    for (const Case& c : cases) {
        const std::vector<Ipv4Block> blocks = parseAllowList(c.allow);
        EXPECT_EQ(peerAllowed(ip(c.peer), blocks), c.allowed)
            << c.peer << " with " << (c.allow.empty() ? "no entries" : c.allow.front());
    }
}

// A bare address counts as /32. A prefix must be 0 to 32 without a leading zero, so /08 is
// refused, as are spaces and a second slash.
TEST(AllowList, EntriesThatParse) {
    struct Case {
        const char* text;
        bool valid;
        int prefix;
    };
    const Case cases[] = {
        {"10.0.0.1", true, 32},   {"10.0.0.0/0", true, 0},   {"10.0.0.0/32", true, 32},
        {"10.0.0.0/33", false, 0}, {"10.0.0.0/08", false, 0}, {"10.0.0.0/-1", false, 0},
        {"10.0.0.0/", false, 0},  {"/24", false, 0},         {"10.0.0.0/24/1", false, 0},
        {"10.0.0.0 /24", false, 0}, {"::1", false, 0},       {"", false, 0},
    };
    for (const Case& c : cases) {
        const std::optional<Ipv4Block> block = parseIpv4Block(c.text);
        // ASSERT ends the test at the first mismatch, and the text names the entry.
        ASSERT_EQ(block.has_value(), c.valid) << c.text;
        // For refused entries there is no block to read, so the 0 in their prefix column is never
        // compared.
        if (block) {
            EXPECT_EQ(block->prefix, c.prefix) << c.text;
        }
    }
}

}  // namespace
}  // namespace vuko
