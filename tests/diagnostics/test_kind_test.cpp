/*
 * Checks the mapping between NetworkTestKind and its text in both directions: each kind gives its
 * name, that name parses back to the same kind, and other texts give one fixed error.
 */
#include "diagnostics/test_kind.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace vuko {
namespace {

TEST(NetworkTestKind, EachNameReadsBackAsItsKind) {
    const std::pair<NetworkTestKind, std::string> table[] = {{NetworkTestKind::ping, "ping"},
                                                             {NetworkTestKind::dns, "dns"},
                                                             {NetworkTestKind::trace, "trace"},
                                                             {NetworkTestKind::port, "port"}};
    for (const auto& [kind, name] : table) {
        EXPECT_EQ(networkTestName(kind), name);
        const Result<NetworkTestKind> parsed = parseNetworkTest(name);
        // ASSERT, not EXPECT: the value is read just below and exists only if parsing succeeded.
        ASSERT_TRUE(parsed.ok()) << name;
        EXPECT_EQ(*parsed, kind) << name;
    }
}

// Only the exact lower-case name is a test; "traceroute" is the page's
// button label, not a kind.
TEST(NetworkTestKind, AnyOtherTextIsRefused) {
    // "port " and " ping" show that spaces are not trimmed, and the empty text is refused like an
    // unknown name.
    for (const char* text : {"", "Ping", "PING", "DNS", "Trace", "traceroute", "tracert", "port ", " ping",
                             "tcp", "bogus", "x"}) {
        const Result<NetworkTestKind> parsed = parseNetworkTest(text);
        ASSERT_FALSE(parsed.ok()) << text;
        EXPECT_EQ(parsed.error().text, "tanınmayan test") << text;
    }
}

}  // namespace
}  // namespace vuko
