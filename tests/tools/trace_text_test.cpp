#include "tools/tracert_standin/trace_text.hpp"

#include <gtest/gtest.h>

#include "core/programs.hpp"

namespace vuko::tracert {
namespace {

using Args = std::vector<std::string>;

// The list comes from programs::tracertArguments, the product's own builder, so a switch added
// there that the parser does not know fails this test.
TEST(ParseTraceArguments, TheProductsArgumentList) {
    auto got = parseTraceArguments(programs::tracertArguments("127.0.0.1"));
    ASSERT_TRUE(got.ok());
    EXPECT_FALSE(got->resolveNames);
    EXPECT_EQ(got->maxHops, 12);
    EXPECT_EQ(got->timeoutMs, 700u);
    EXPECT_EQ(got->target, "127.0.0.1");
}

TEST(ParseTraceArguments, DefaultsAndOtherOrders) {
    auto plain = parseTraceArguments({"localhost"});
    ASSERT_TRUE(plain.ok());
    EXPECT_TRUE(plain->resolveNames);
    EXPECT_EQ(plain->maxHops, 30);
    EXPECT_EQ(plain->timeoutMs, 4000u);
    // Options are accepted with / or -, in either letter case and in another order than the
    // product uses. 255 is the highest hop count allowed, since 256 is refused below.
    auto reordered = parseTraceArguments({"/W", "50", "-H", "255", "/d", "::1"});
    ASSERT_TRUE(reordered.ok());
    EXPECT_EQ(reordered->maxHops, 255);
    EXPECT_EQ(reordered->timeoutMs, 50u);
    EXPECT_EQ(reordered->target, "::1");
}

TEST(ParseTraceArguments, RefusesAnythingElse) {
    struct Case {
        Args args;
        const char* message;  // printed before the usage text
    } cases[] = {
        {{}, ""},
        {{"-d"}, ""},
        {{"-d", "-x", "127.0.0.1"}, "Bad option -x."},
        {{"-h", "0", "127.0.0.1"}, "Bad value for option -h, valid range is from 1 to 255."},
        {{"-h", "256", "127.0.0.1"}, "Bad value for option -h, valid range is from 1 to 255."},
        {{"-w", "0", "127.0.0.1"}, "Bad value for option -w."},
        {{"-h", "x", "127.0.0.1"}, "A value must be supplied for option -h."},
        {{"-w"}, "A value must be supplied for option -w."},
        {{"127.0.0.1", "-d"}, ""},
        {{"a", "b"}, ""},
    };
    // An empty message stands for a refusal with no complaint of its own: no target, two targets,
    // or an option after the target. ASSERT_FALSE stops the test before error() is read from a
    // successful result.
    for (const Case& c : cases) {
        auto got = parseTraceArguments(c.args);
        ASSERT_FALSE(got.ok()) << c.message;
        EXPECT_EQ(got.error().text, c.message);
    }
    EXPECT_NE(usageText().find("Usage: tracert"), std::string::npos);
}

TEST(TraceText, HeaderForAnAddressAndForAName) {
    EXPECT_EQ(headerText("127.0.0.1", "127.0.0.1", true, 12),
              "\r\nTracing route to 127.0.0.1 over a maximum of 12 hops\r\n\r\n");
    EXPECT_EQ(headerText("localhost", "127.0.0.1", false, 30),
              "\r\nTracing route to localhost [127.0.0.1]\r\nover a maximum of 30 hops:\r\n\r\n");
}

TEST(TraceText, HopLinesInTracertsColumns) {
    // The empty braces leave a probe unanswered, which prints as a star, while an answered probe
    // of 0 ms prints as "<1 ms".
    const Probe fast{true, 0}, slow{true, 15}, none{};
    EXPECT_EQ(hopLine(1, {fast, fast, fast}, "127.0.0.1"), "  1    <1 ms    <1 ms    <1 ms  127.0.0.1\r\n");
    EXPECT_EQ(hopLine(12, {slow, none, fast}, "192.0.2.1"), " 12    15 ms     *       <1 ms  192.0.2.1\r\n");
    // With three unanswered probes the address passed in is not printed; the timeout text takes
    // its place.
    EXPECT_EQ(hopLine(2, {none, none, none}, "0.0.0.0"), "  2     *        *        *     Request timed out.\r\n");
    EXPECT_EQ(unreachableLine(3, "192.0.2.1", "Destination host unreachable."),
              "  3  192.0.2.1  reports: Destination host unreachable.\r\n");
    EXPECT_EQ(kTraceComplete, "\r\nTrace complete.\r\n");
}

}  // namespace
}  // namespace vuko::tracert
