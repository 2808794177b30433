/*
 * Checks how interface table rows become the adapter list: listedByDefault decides about one row,
 * and tableList applies that choice to a whole table, joins in the addresses and formats the
 * texts. The rows are made by hand, so no real network is touched. The first test covers which
 * rows are kept, with and without knowledge of the interfaces that carry IP; the second covers the
 * texts of the kept ones.
 */
#include "collect/native_net_list.hpp"

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace vuko {
namespace {

constexpr uint32_t kEthernet = 6, kWifi = 71, kPpp = 23;

// Builds a row that is up (operStatus 1) with a non-ASCII description, so UTF-8 text passes
// through the list as well; tests overwrite the fields they care about.
InterfaceRow row(uint64_t luid, const char* alias, uint32_t type, bool hardware, bool filter = false) {
    InterfaceRow r;
    r.luid = luid;
    r.alias = alias;
    r.description = std::string(alias) + " sürücüsü";
    r.type = type;
    r.hardware = hardware;
    r.filter = filter;
    r.operStatus = 1;
    return r;
}

TEST(NativeNetList, LeavesOutWhatGetNetAdapterHides) {
    const struct {
        InterfaceRow row;
        bool listed;
    } cases[] = {
        {row(1, "Loopback Pseudo-Interface 1", kIfTypeSoftwareLoopback, false), false},
        {row(2, "Ethernet", kEthernet, true), true},
        {row(3, "Wi-Fi", kWifi, true), true},
        {row(4, "Ethernet-WFP Native MAC Layer LightWeight Filter-0000", kEthernet, true, true), false},
        {row(5, "Teredo Tunneling Pseudo-Interface", kIfTypeTunnel, false), false},
        {row(6, "isatap.{GUID}", kIfTypeTunnel, true), false},
        {row(7, "vEthernet (Default Switch)", kEthernet, false), true},  // carries IP
        {row(8, "Local Area Connection* 3", kEthernet, false), false},  // WAN Miniport (IP)
        {row(9, "VPN bağlantısı", kPpp, false), true},                   // carries IP
        {row(10, "Local Area Connection* 9", kPpp, false), false},       // WAN Miniport (PPPOE)
    };
    // Holds the loopback (1) and both tunnels (5, 6) on purpose: carrying IP must not get them
    // listed. Rows 7 and 9 have no hardware behind them and get in through this list alone, while
    // 8 and 10 are missing from it and stay out.
    const std::vector<uint64_t> ip{1, 2, 3, 5, 6, 7, 9};
    std::vector<InterfaceRow> table;
    std::vector<std::string> want;
    for (const auto& c : cases) {
        EXPECT_EQ(listedByDefault(c.row, ip), c.listed) << c.row.alias;
        table.push_back(c.row);
        if (c.listed) want.push_back(c.row.alias);
    }
    const TableList list = tableList(table, {}, ip);
    std::vector<std::string> names;
    for (const Adapter& a : list.adapters) names.push_back(a.Name);
    EXPECT_EQ(names, want);
    // The luids run parallel to the adapters and keep the table's order.
    EXPECT_EQ(list.luids, (std::vector<uint64_t>{2, 3, 7, 9}));

    // Not knowing which interfaces carry IP: the device-backed ones only.
    EXPECT_TRUE(listedByDefault(cases[1].row, std::nullopt));
    // The same row 7 was listed above, when its luid was among those carrying IP.
    EXPECT_FALSE(listedByDefault(cases[6].row, std::nullopt));
    EXPECT_FALSE(listedByDefault(cases[0].row, std::nullopt));
}

TEST(NativeNetList, TextsAsTheScriptGivesThem) {
    InterfaceRow r = row(11, "Ethernet 2", kEthernet, true);
    r.description = "Realtek PCIe GbE Family Controller";
    // The explicit length 6 is needed because the first byte is zero, which would end a plain C
    // string at once.
    r.physicalAddress = std::string("\x00\x15\x5d\x01\xab\xff", 6);
    r.linkSpeed = 1000000000;
    r.inOctets = 5;
    InterfaceRow unplugged = row(12, "Ethernet 3", kEthernet, true);
    unplugged.operStatus = 2;
    unplugged.mediaDisconnected = true;
    InterfaceRow nameless = row(13, "", kEthernet, true);
    // Luid 11 has two addresses that are not adjacent; they are joined in the order given here.
    // Luid 99 matches no row, so its address must not turn up anywhere.
    const std::vector<InterfaceAddress> addresses{
        {11, "192.168.1.20"}, {12, "169.254.3.4"}, {11, "10.0.0.7"}, {99, "10.9.9.9"}};

    const TableList list = tableList({r, unplugged, nameless}, addresses, std::nullopt);
    ASSERT_EQ(list.adapters.size(), 2u);  // an interface without a name is left out, as the script's
    using testing_support::AdapterTexts;
    EXPECT_EQ(testing_support::texts(list.adapters[0]),
              (AdapterTexts{"Ethernet 2", "Realtek PCIe GbE Family Controller", "Up", "192.168.1.20, 10.0.0.7",
                            "00-15-5D-01-AB-FF", "1 Gbps"}));
    EXPECT_EQ(list.adapters[0].InBytes, 0u);  // counters come with each pass
    EXPECT_EQ(testing_support::texts(list.adapters[1]),
              (AdapterTexts{"Ethernet 3", "Ethernet 3 sürücüsü", "Disconnected", "169.254.3.4", "", "0 bps"}));
}

}  // namespace
}  // namespace vuko
