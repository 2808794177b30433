/*
 * Pins the wording of three formatters: adapter status, MAC address and link speed. They take
 * plain values, so tables of inputs and expected texts are enough.
 */
#include "collect/native_net_text.hpp"

#include <gtest/gtest.h>

namespace vuko {
namespace {

TEST(AdapterStatusText, MapsInterfaceStatesToGetNetAdapterWords) {
    // The administrative state is decided first: with adminUp false even oper 1 reads "Disabled".
    // Next, a disconnected medium turns both 2 and 7 into "Disconnected". Codes without a word of
    // their own, such as 99, give "Unknown".
    struct Case {
        int oper;
        bool adminUp;
        bool mediaDisconnected;
        const char* want;
    } cases[] = {
        {1, true, false, "Up"},
        {2, true, true, "Disconnected"},
        {2, true, false, "Down"},
        {1, false, false, "Disabled"},
        {2, false, true, "Disabled"},
        {6, true, false, "Not Present"},
        {7, true, true, "Disconnected"},
        {5, true, false, "Dormant"},
        {99, true, false, "Unknown"},
    };
    for (const Case& c : cases) EXPECT_EQ(adapterStatusText(c.oper, c.adminUp, c.mediaDisconnected), c.want) << c.oper;
}

TEST(MacText, UpperCaseHexJoinedByHyphens) {
    const unsigned char mac[] = {0x00, 0x15, 0x5d, 0x01, 0xab, 0xff};
    EXPECT_EQ(macText(mac, 6), "00-15-5D-01-AB-FF");
    EXPECT_EQ(macText(mac, 0), "");
}

// Units step by 1000, not 1024: 1500 becomes 1.5 Kbps while 999 stays in bps. Trailing zeros are
// dropped, so 1000000000 reads "1 Gbps".
TEST(LinkSpeedText, LargestUnitWithShortestNumber) {
    struct Case {
        uint64_t bps;
        const char* want;
    } cases[] = {
        {1000000000, "1 Gbps"}, {2500000000, "2.5 Gbps"}, {10000000000, "10 Gbps"},
        {100000000, "100 Mbps"}, {1500, "1.5 Kbps"},     {999, "999 bps"}, {0, "0 bps"},
    };
    for (const Case& c : cases) EXPECT_EQ(linkSpeedText(c.bps), c.want);
}

}  // namespace
}  // namespace vuko
