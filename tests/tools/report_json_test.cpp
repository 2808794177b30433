#include "tools/powershell_standin/report_json.hpp"

#include <gtest/gtest.h>

#include "core/json.hpp"
#include "core/records_json.hpp"
#include "tests/tools/json_shape.hpp"

namespace vuko::standin {
namespace {

using vuko::testing::AdapterReportRecord;

AdapterEntry sampleAdapter() {
    AdapterEntry a;
    // The quotes here and the <, > and & below need escaping in the output, so the exact-text test
    // covers each of them.
    a.name = "Ethernet \"2\"";
    a.description = "Intel(R) <Gigabit> & co";
    a.status = "Up";
    a.ipv4 = "192.0.2.10, 192.0.2.11";
    a.mac = "00-15-5D-01-02-03";
    a.linkSpeed = "1 Gbps";
    // More than 32 bits can hold, and expected in the output as plain digits without exponent or
    // fraction.
    a.inBytes = 12345678901.0;
    a.outBytes = 0;
    a.hasPackets = true;
    a.inPackets = 42;
    a.outPackets = 7;
    return a;
}

TEST(AdapterReportJson, OneCompactLineWithTheElevenKeysInOrder) {
    AdapterReport report{{sampleAdapter()}, 12};
    const std::string text = adapterReportJson(report);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text,
              "{\"adapters\":[{\"name\":\"Ethernet \\\"2\\\"\",\"description\":\"Intel(R) \\u003cGigabit\\u003e "
              "\\u0026 co\",\"status\":\"Up\",\"ipv4\":\"192.0.2.10, 192.0.2.11\",\"mac\":\"00-15-5D-01-02-03\","
              "\"linkSpeed\":\"1 Gbps\",\"inBytes\":12345678901,\"outBytes\":0,\"hasPackets\":true,"
              "\"inPackets\":42,\"outPackets\":7}],\"tcpCount\":12}");
}

TEST(AdapterReportJson, ReadsBackIntoTheProductsShape) {
    // The second adapter keeps its defaults apart from the name, and the count is absent.
    AdapterReport report{{sampleAdapter(), AdapterEntry{}}, std::nullopt};
    report.adapters[1].name = "Wi-Fi";
    const std::string text = adapterReportJson(report);
    AdapterReportRecord back;
    back.tcpCount = 5;
    ASSERT_TRUE(json::decodeJson(text, back).ok());
    ASSERT_EQ(back.adapters.size(), 2u);
    EXPECT_EQ(back.adapters[0].name, "Ethernet \"2\"");
    EXPECT_EQ(back.adapters[0].description, "Intel(R) <Gigabit> & co");
    EXPECT_EQ(back.adapters[0].inBytes, 12345678901.0);
    EXPECT_TRUE(back.adapters[0].hasPackets);
    EXPECT_EQ(back.adapters[1].name, "Wi-Fi");
    EXPECT_FALSE(back.adapters[1].hasPackets);
    // The last 16 characters are exactly this text: an absent count is written as null and its key
    // is not left out.
    EXPECT_EQ(text.substr(text.size() - 16), "\"tcpCount\":null}");
}

TEST(AdapterReportJson, NoAdaptersIsAnEmptyArray) {
    // A count of zero stays 0 and is distinct from the null of an absent count.
    EXPECT_EQ(adapterReportJson({{}, 0}), "{\"adapters\":[],\"tcpCount\":0}");
}

// Services and several texts, such as the graphics card and the firewall, are left unset on
// purpose: the key test expects their keys all the same.
AuditReport sampleAudit() {
    AuditReport r;
    r.computer = "MASAÜSTÜ-1";
    r.os = "Microsoft Windows 11 Pro";
    r.osBuild = "22631";
    r.uptime = "2 gün 20 saat";
    r.cpu = "Intel(R) Core(TM) i7";
    r.totalRam = "15.9 GB";
    r.mainboard = "ASUSTeK PRIME";
    r.gateway = "192.0.2.1";
    r.dns = "192.0.2.53, 198.51.100.53";
    r.disks = {{"C:", "Yerel disk bölümü", 475.8, 120.5}};
    r.software = {{"7-Zip \"x64\"", "23.01"}, {"Line\nBreak", ""}};
    r.processes = {{"explorer", "412 MB RAM"}};
    return r;
}

TEST(AuditReportJson, NineteenKeysInOrderAndArraysAlwaysArrays) {
    const std::string text = auditReportJson(sampleAudit());
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(vuko::testing::topLevelKeys(text), vuko::testing::kAuditKeys);
    const auto disks = vuko::testing::arrayElements(text, "disks");
    ASSERT_EQ(disks.size(), 1u);
    EXPECT_EQ(disks[0].keys, vuko::testing::kDiskKeys);
    EXPECT_EQ(vuko::testing::arrayElements(text, "software")[0].keys, vuko::testing::kSoftwareKeys);
    EXPECT_EQ(vuko::testing::arrayElements(text, "processes")[0].keys, vuko::testing::kKeyValueKeys);
    // An empty list must be written as [], neither null nor left out.
    EXPECT_NE(text.find("\"services\":[]"), std::string::npos);
    EXPECT_NE(text.find("\"sizeGB\":475.8,\"freeGB\":120.5"), std::string::npos);
    // Non-ASCII text stays UTF-8; only what JSON requires is escaped.
    EXPECT_NE(text.find("\"computer\":\"MASAÜSTÜ-1\""), std::string::npos);
    EXPECT_NE(text.find("\"Line\\nBreak\""), std::string::npos);
}

TEST(AuditReportJson, TheProductDecodesItIntoASnapshot) {
    Snapshot s;
    ASSERT_TRUE(json::decodeJson(auditReportJson(sampleAudit()), s).ok());
    EXPECT_EQ(s.Computer, "MASAÜSTÜ-1");
    EXPECT_EQ(s.OS, "Microsoft Windows 11 Pro");
    EXPECT_EQ(s.Uptime, "2 gün 20 saat");
    EXPECT_EQ(s.DNS, "192.0.2.53, 198.51.100.53");
    ASSERT_EQ(items(s.Disks).size(), 1u);
    // Exact equality: the number's text has to read back as the same double.
    EXPECT_EQ(items(s.Disks)[0].SizeGB, 475.8);
    ASSERT_EQ(items(s.Software).size(), 2u);
    EXPECT_EQ(items(s.Software)[0].Name, "7-Zip \"x64\"");
    EXPECT_EQ(items(s.Software)[1].Name, "Line\nBreak");
    // An empty services array decodes to a list that is present but empty. Adapters and notes are
    // not among the audit's keys, so they stay without a value; the two states must not be mixed
    // up.
    ASSERT_TRUE(s.Services.has_value());
    EXPECT_TRUE(s.Services->empty());
    EXPECT_FALSE(s.Adapters.has_value());
    EXPECT_FALSE(s.Notes.has_value());
}

TEST(AsciiJson, EscapesEveryNonAsciiCharacterAndDecodesTheSame) {
    // The rows are fragments, not whole JSON texts, and escapes already present pass through
    // unchanged. For the surrogate pair, U+1F4F6 less 0x10000 is 0xF4F6; its upper bits 0x3D give
    // d83d and its low ten bits 0x0F6 give dcf6. The literal with \xFF is split because the b
    // after it would otherwise be read as another hex digit.
    const struct {
        const char* raw;
        const char* ascii;
    } cases[] = {
        {"plain \\\"x\"", "plain \\\"x\""},
        {"Yerel Ağ Bağlantısı", "Yerel A\\u011f Ba\\u011flant\\u0131s\\u0131"},
        {"İ", "\\u0130"},
        {"\xF0\x9F\x93\xB6", "\\ud83d\\udcf6"},  // beyond U+FFFF: a surrogate pair
        {"a\xFF" "b", "a\\ufffdb"},               // an invalid byte
    };
    for (const auto& c : cases) EXPECT_EQ(asciiJson(c.raw), c.ascii) << c.raw;

    const std::string raw = auditReportJson(sampleAudit());
    const std::string ascii = asciiJson(raw);
    // Without the cast, a signed char would make bytes from 128 up negative, and they would pass
    // the check.
    for (char ch : ascii) ASSERT_LT(static_cast<unsigned char>(ch), 128u);
    Snapshot a, b;
    ASSERT_TRUE(json::decodeJson(raw, a).ok());
    ASSERT_TRUE(json::decodeJson(ascii, b).ok());
    // Compared with the literal, not with the other snapshot, so two decodes that went wrong in
    // the same way would not pass.
    EXPECT_EQ(b.Computer, "MASAÜSTÜ-1");
    EXPECT_EQ(b.Uptime, a.Uptime);
    EXPECT_EQ(items(b.Disks)[0].Type, items(a.Disks)[0].Type);
}

}  // namespace
}  // namespace vuko::standin
