/*
 * Checks how appendTrafficSample turns a Live record into one point of the traffic history. The
 * caller owns both the history and the time of the last accepted sample, and passes them to each
 * call. A record without a time, with a network error or with the instant already seen is refused;
 * an accepted one adds a point with totals and a table by adapter name.
 */
#include "collect/traffic.hpp"

#include <gtest/gtest.h>

namespace vuko {
namespace {

Adapter adapter(std::string name, double down, double up, double rx, double tx,
                bool hasPackets) {
    Adapter a;
    a.Name = std::move(name);
    a.DownMbps = down;
    a.UpMbps = up;
    a.DownPps = rx;
    a.UpPps = tx;
    a.HasPackets = hasPackets;
    return a;
}

// The instant depends on the second alone; the three hour offset only changes how it is displayed.
Live liveAt(int64_t second) {
    Live l;
    l.At = ZonedTime::fromUnixNanos(second * 1000000000LL, 3 * 3600);
    return l;
}

// The rates are sums of binary fractions, so 1.25 + 2.5 is exactly 3.75 and EXPECT_EQ is enough.
// One adapter with packet counts is sufficient to set hasPackets on the total, while the TCP count
// belongs to the total and not to the adapters' own points.
TEST(TrafficHistory, SumsAdaptersAndSplitsByName) {
    std::vector<trafficPoint> history;
    ZonedTime last;
    Live l = liveAt(100);
    l.Adapters = {adapter("Ethernet", 1.25, 0.5, 10, 4, true),
                  adapter("Wi-Fi", 2.5, 0.25, 0, 0, false)};
    l.TCPCount = 17;

    ASSERT_TRUE(appendTrafficSample(history, last, l));
    ASSERT_EQ(history.size(), 1u);
    const trafficPoint& p = history[0];
    EXPECT_TRUE(p.at.sameInstant(l.At));
    EXPECT_EQ(p.down, 3.75);
    EXPECT_EQ(p.up, 0.75);
    EXPECT_EQ(p.rx, 10);
    EXPECT_EQ(p.tx, 4);
    EXPECT_TRUE(p.hasPackets);
    EXPECT_TRUE(p.hasTCP);
    EXPECT_EQ(p.tcp, 17);
    ASSERT_EQ(p.perAdapter.size(), 2u);
    const trafficPoint& wifi = p.perAdapter.at("Wi-Fi");
    EXPECT_EQ(wifi.down, 2.5);
    EXPECT_EQ(wifi.up, 0.25);
    EXPECT_FALSE(wifi.hasPackets);
    EXPECT_FALSE(wifi.hasTCP);
    EXPECT_EQ(wifi.tcp, 0);
    EXPECT_TRUE(wifi.perAdapter.empty());
    EXPECT_TRUE(wifi.at.sameInstant(l.At));
    EXPECT_TRUE(last.sameInstant(l.At));
}

TEST(TrafficHistory, LaterAdapterWithSameNameWinsInTable) {
    std::vector<trafficPoint> history;
    ZonedTime last;
    Live l = liveAt(5);
    l.Adapters = {adapter("X", 1, 0, 0, 0, false), adapter("X", 2, 0, 0, 0, true)};
    ASSERT_TRUE(appendTrafficSample(history, last, l));
    EXPECT_EQ(history[0].down, 3);  // both count in the total
    ASSERT_EQ(history[0].perAdapter.size(), 1u);
    EXPECT_EQ(history[0].perAdapter.at("X").down, 2);
    EXPECT_TRUE(history[0].perAdapter.at("X").hasPackets);
}

TEST(TrafficHistory, SkipsUnpublishedFailedAndRepeatedSamples) {
    std::vector<trafficPoint> history;
    ZonedTime last;

    EXPECT_FALSE(appendTrafficSample(history, last, Live{}));  // never published

    Live failed = liveAt(10);
    failed.NetError = "powershell.exe: exit status 1: ";
    EXPECT_FALSE(appendTrafficSample(history, last, failed));
    // A refused record must leave the last time alone; otherwise a good record with the same time
    // would be taken for a repeat.
    EXPECT_TRUE(last.isZero());

    Live ok = liveAt(11);
    EXPECT_TRUE(appendTrafficSample(history, last, ok));
    EXPECT_FALSE(appendTrafficSample(history, last, ok));  // same record twice

    // The same instant seen in another offset is still the same sample.
    Live sameInstant = ok;
    sameInstant.At.offsetSeconds = 0;
    EXPECT_FALSE(appendTrafficSample(history, last, sameInstant));
    EXPECT_EQ(history.size(), 1u);
}

TEST(TrafficHistory, NoAdaptersGivesEmptyPoint) {
    std::vector<trafficPoint> history;
    ZonedTime last;
    ASSERT_TRUE(appendTrafficSample(history, last, liveAt(1)));
    const trafficPoint& p = history[0];
    EXPECT_EQ(p.down, 0);
    EXPECT_EQ(p.up, 0);
    EXPECT_EQ(p.rx, 0);
    EXPECT_EQ(p.tx, 0);
    EXPECT_FALSE(p.hasPackets);
    EXPECT_FALSE(p.hasTCP);
    EXPECT_TRUE(p.perAdapter.empty());
}

// A count of zero is a real reading and sets hasTCP; the previous test shows that an unset count
// does not.
TEST(TrafficHistory, TcpCountAbsentOrZero) {
    std::vector<trafficPoint> history;
    ZonedTime last;
    Live zero = liveAt(2);
    zero.TCPCount = 0;
    ASSERT_TRUE(appendTrafficSample(history, last, zero));
    EXPECT_TRUE(history[0].hasTCP);
    EXPECT_EQ(history[0].tcp, 0);
}

TEST(TrafficHistory, KeepsNewest75) {
    std::vector<trafficPoint> history;
    ZonedTime last;
    for (int i = 1; i <= 76; ++i) {
        // Every sample needs its own second, or it would be refused as a repeat. The download rate
        // equals the sample number, which shows below which samples remain.
        Live l = liveAt(i);
        l.Adapters = {adapter("A", i, 0, 0, 0, false)};
        ASSERT_TRUE(appendTrafficSample(history, last, l));
    }
    ASSERT_EQ(history.size(), kTrafficHistoryLimit);
    EXPECT_EQ(history.front().down, 2);  // the first sample was dropped
    EXPECT_EQ(history.back().down, 76);
}

}  // namespace
}  // namespace vuko
