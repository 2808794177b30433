/*
 * Checks when a host address is looked up and which address it gives meanwhile. ScriptedResolver
 * replaces the name lookup and records what it was asked, while the tests pass made-up steady
 * times to at(), so minutes go by without waiting. Calls to at() go in rising time, since a result
 * depends on the lookups before it.
 */
#include "probe/host_address.hpp"

#include <gtest/gtest.h>

namespace vuko {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

Ipv4Address ip(const char* text) { return *parseIpv4(text); }

// A resolver that answers from a list, one answer per lookup, and counts.
struct ScriptedResolver {
    // Needs at least one answer. The last is never removed, so it is repeated for further lookups.
    std::vector<Result<Ipv4Address>> answers;
    std::vector<std::string> asked{};
    // The returned function holds this: the resolver must outlive the HostAddress and stay in
    // place.
    Ipv4Resolver fn() {
        return [this](const std::string& name) -> Result<Ipv4Address> {
            asked.push_back(name);
            Result<Ipv4Address> answer = answers.front();
            if (answers.size() > 1) answers.erase(answers.begin());
            return answer;
        };
    }
};

TEST(HostAddress, AWrittenAddressIsNeverLookedUp) {
    ScriptedResolver resolver{{Error{"no lookups expected"}}};
    HostAddress host("1.1.1.1", resolver.fn());
    const Clock::time_point start{};
    for (auto t : {0min, 10min, 11min, 600min}) EXPECT_EQ(host.at(start + t), ip("1.1.1.1"));
    EXPECT_TRUE(resolver.asked.empty());
}

TEST(HostAddress, ANameIsLookedUpAtMostOnceEveryTenMinutes) {
    ScriptedResolver resolver{{ip("192.0.2.7"), ip("192.0.2.8"), ip("192.0.2.9")}};
    HostAddress host("kalite.test", resolver.fn());
    const Clock::time_point start{};
    // One round every 2 s for 25 minutes.
    std::vector<std::pair<std::chrono::seconds, Ipv4Address>> changes;
    std::optional<Ipv4Address> last;
    // The last round is at 1498 s, so lookups fall at 0, 600 and 1200 s; a fourth would be due at
    // 1800 s.
    for (std::chrono::seconds t = 0s; t < 25min; t += 2s) {
        const std::optional<Ipv4Address> now = host.at(start + t);
        ASSERT_TRUE(now);
        if (now != last) changes.emplace_back(t, *now);
        last = now;
    }
    EXPECT_EQ(resolver.asked.size(), 3u);
    const std::vector<std::pair<std::chrono::seconds, Ipv4Address>> expected = {
        {0s, ip("192.0.2.7")}, {600s, ip("192.0.2.8")}, {1200s, ip("192.0.2.9")}};
    EXPECT_EQ(changes, expected);
}

TEST(HostAddress, AFailedLookupIsTriedAgainAfterAMinuteAndTheLastAddressKept) {
    ScriptedResolver resolver{{Error{"ad çözülemedi"}, ip("192.0.2.7"), Error{"ad çözülemedi"}, ip("192.0.2.8")}};
    HostAddress host("kalite.test", resolver.fn());
    const Clock::time_point start{};
    EXPECT_EQ(host.at(start), std::nullopt) << "never found yet: nothing to probe";
    EXPECT_EQ(host.lookupError(), "ad çözülemedi");
    EXPECT_EQ(host.at(start + 59s), std::nullopt);
    EXPECT_EQ(resolver.asked.size(), 1u);
    EXPECT_EQ(host.at(start + 60s), ip("192.0.2.7"));
    EXPECT_TRUE(host.lookupError().empty());
    // The address found at 60 s is due again at 660 s. That lookup fails, so the next comes a
    // minute later: not yet at 700 s, but at 720 s.
    EXPECT_EQ(host.at(start + 660s), ip("192.0.2.7")) << "a failed lookup keeps the last address";
    EXPECT_EQ(host.at(start + 700s), ip("192.0.2.7"));
    EXPECT_EQ(host.at(start + 720s), ip("192.0.2.8"));
    EXPECT_EQ(resolver.asked.size(), 4u);
}

}  // namespace
}  // namespace vuko
