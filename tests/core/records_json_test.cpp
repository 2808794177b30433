/*
 * Checks how Snapshot, Adapter and Config records turn into JSON and back through encodeJson() and
 * decodeJson(). Decoding writes into an object that already has values, so a key that does not
 * appear in the text leaves its field alone. The tests separate three kinds of bad input: text
 * that is not JSON changes nothing, a wrongly typed value costs only its own field, and a bad time
 * stops the read with the earlier fields already set. A failed status therefore does not mean that
 * the object is untouched.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/records_json.hpp"

namespace vuko {
namespace {

std::string compact(const auto& value) {
    // A failed encoding is recorded as a test failure and gives an empty string, so the error
    // result is never dereferenced.
    Result<std::string> r = json::encodeJson(value, false);
    EXPECT_TRUE(r.ok());
    return r.ok() ? *r : std::string();
}

Snapshot sampleSnapshot() {
    Snapshot s;
    s.ID = "1741172829500000000";
    s.At = *parseRFC3339("2025-03-05T14:07:09.5+03:00");
    s.Computer = "MASA-PC";
    s.OS = "Microsoft Windows 11 Pro";
    s.Firewall = "Domain: True, Private: True";
    s.Disks = std::vector<Disk>{{"C:", "Yerel disk bölümü", 237.5, 12.25}};
    s.Software = std::vector<Software>{{"7-Zip <x64>", "23.01"}, {"Notepad++ & co", ""}};
    s.Processes = std::vector<KV>{{"chrome", "512 MB RAM"}};
    // Set but empty, unlike Notes, which stays unset: the first is written as [] and the second as
    // null, and a round trip has to keep them apart.
    s.Services = std::vector<KV>{};
    Adapter a;
    a.Name = "Ethernet";
    a.Status = "Up";
    a.IPv4 = "192.168.1.20";
    // The largest 64-bit value. A double cannot hold it exactly, so a detour through floating
    // point would show in the round trip.
    a.InBytes = 18446744073709551615ull;
    a.DownMbps = 10.5;
    a.HasPackets = true;
    a.InPackets = 42;
    s.Adapters = std::vector<Adapter>{a};
    return s;
}

TEST(RecordsJson, AnAuditOfTheProgramHasNullNotesAndKeysInFieldOrder) {
    Snapshot s;
    s.At = *parseRFC3339("2025-03-05T14:07:09+03:00");
    s.Disks = std::vector<Disk>{};
    EXPECT_EQ(compact(s),
              "{\"id\":\"\",\"at\":\"2025-03-05T14:07:09+03:00\",\"computer\":\"\",\"os\":\"\","
              "\"osBuild\":\"\",\"uptime\":\"\",\"cpu\":\"\",\"gpu\":\"\",\"totalRam\":\"\","
              "\"mainboard\":\"\",\"manufacturer\":\"\",\"model\":\"\",\"bios\":\"\","
              "\"firewall\":\"\",\"antivirus\":\"\",\"gateway\":\"\",\"dns\":\"\",\"disks\":[],"
              "\"software\":null,\"processes\":null,\"services\":null,\"adapters\":null,"
              "\"notes\":null}");
}

TEST(RecordsJson, AnEmptyAdapterWritesOnlyItsEightFixedKeys) {
    // Zero counters such as inBytes are still written, while the seven optional keys checked below
    // are left out as long as they are empty or zero.
    EXPECT_EQ(compact(Adapter{}),
              "{\"name\":\"\",\"status\":\"\",\"ipv4\":\"\",\"inBytes\":0,\"outBytes\":0,"
              "\"downMbps\":0,\"upMbps\":0,\"hasPackets\":false}");
    Adapter full;
    full.Description = "Intel";
    full.MAC = "AA-BB";
    full.LinkSpeed = "1 Gbps";
    full.InPackets = 1;
    full.OutPackets = 2;
    full.DownPps = 3;
    full.UpPps = 4;
    const std::string text = compact(full);
    for (const char* key : {"\"description\"", "\"mac\"", "\"linkSpeed\"", "\"inPackets\"",
                            "\"outPackets\"", "\"downPps\"", "\"upPps\""})
        EXPECT_NE(text.find(key), std::string::npos) << key;
}

TEST(RecordsJson, ASnapshotSurvivesARoundTrip) {
    const Snapshot s = sampleSnapshot();
    const std::string text = *json::encodeJson(s, true);
    Snapshot back;
    ASSERT_TRUE(json::decodeJson(text, back).ok());
    // Comparing the two texts covers every written field at once, without an equality operator for
    // Snapshot.
    EXPECT_EQ(*json::encodeJson(back, true), text);
    EXPECT_EQ(back.At.offsetSeconds, 3 * 3600);
    EXPECT_EQ(items(back.Adapters).at(0).InBytes, 18446744073709551615ull);
    EXPECT_FALSE(back.Notes.has_value());
}

TEST(RecordsJson, KeysMatchExactlyFirstThenWithoutRegardToCase) {
    Config c;
    // The unknown key holds a nested value, which has to be skipped as a whole for the read to
    // succeed.
    ASSERT_TRUE(json::decodeJson(R"({"CPULimit": 75, "NOTIFY": false, "unknown": [1,{"a":2}]})", c).ok());
    EXPECT_EQ(c.CPULimit, 75);
    EXPECT_FALSE(c.Notify);
    // Not in the text, so the default of Config stays.
    EXPECT_EQ(c.RAMLimit, 90);

    // The exact key wins over an earlier case-insensitive one only by order:
    // each key is applied as it comes.
    ASSERT_TRUE(json::decodeJson(R"({"CpuLimit": 10, "cpuLimit": 20})", c).ok());
    EXPECT_EQ(c.CPULimit, 20);
}

TEST(RecordsJson, NullKeepsScalarsAndEmptiesLists) {
    Snapshot s = sampleSnapshot();
    // A null time is accepted and ignored like a null scalar; it does not end the read as a
    // malformed time does.
    ASSERT_TRUE(json::decodeJson(R"({"computer": null, "software": null, "at": null})", s).ok());
    EXPECT_EQ(s.Computer, "MASA-PC");
    EXPECT_FALSE(s.Software.has_value());
    EXPECT_FALSE(s.At.isZero());
}

TEST(RecordsJson, AListKeyReplacesTheWholeList) {
    Snapshot s = sampleSnapshot();
    // The sample already holds two programs. Were the first one reused for the new element, its
    // version 23.01 would still be there.
    ASSERT_TRUE(json::decodeJson(R"({"software": [{"name": "Yeni"}]})", s).ok());
    ASSERT_EQ(items(s.Software).size(), 1u);
    EXPECT_EQ(items(s.Software)[0].Name, "Yeni");
    EXPECT_EQ(items(s.Software)[0].Version, "");
}

TEST(RecordsJson, WronglyTypedValuesLeaveTheirFieldAndTheRestIsRead) {
    struct Case {
        const char* json;
    };
    // The wrong cpuLimit comes first in each text, so a ramLimit of 50 proves that reading went
    // on. An integer field refuses a fraction and an exponent, even 1e2, which equals 100, and a
    // number too large for 64 bits.
    const char* cases[] = {
        R"({"cpuLimit": "75", "ramLimit": 50})",
        R"({"cpuLimit": 75.5, "ramLimit": 50})",
        R"({"cpuLimit": 1e2, "ramLimit": 50})",
        R"({"cpuLimit": 99999999999999999999, "ramLimit": 50})",
        R"({"cpuLimit": [1], "ramLimit": 50})",
        R"({"cpuLimit": true, "ramLimit": 50})",
    };
    for (const char* text : cases) {
        Config c;
        const Status s = json::decodeJson(text, c);
        EXPECT_FALSE(s.ok()) << text;
        EXPECT_EQ(c.CPULimit, 90) << text;
        EXPECT_EQ(c.RAMLimit, 50) << text;
    }
    Adapter a;
    // A negative number does not wrap around in an unsigned field; the field keeps its 0.
    EXPECT_FALSE(json::decodeJson(R"({"inBytes": -5, "outBytes": 7})", a).ok());
    EXPECT_EQ(a.InBytes, 0u);
    EXPECT_EQ(a.OutBytes, 7u);
}

TEST(RecordsJson, AWrongElementInAListKeepsItsPlace) {
    Snapshot s;
    // The first disk has one bad field and the second element is no object at all. Both still take
    // a place in the list, so later elements would not shift.
    const Status st = json::decodeJson(R"({"disks": [{"name": "C:", "sizeGB": "x"}, 5], "os": "W"})", s);
    EXPECT_FALSE(st.ok());
    ASSERT_EQ(items(s.Disks).size(), 2u);
    EXPECT_EQ(items(s.Disks)[0].Name, "C:");
    EXPECT_EQ(s.OS, "W");
}

TEST(RecordsJson, ABadTimeEndsTheReadWhereItStands) {
    for (const char* text : {R"({"computer": "A", "at": "yesterday", "os": "B"})",
                             R"({"computer": "A", "at": 12, "os": "B"})",
                             R"({"computer": "A", "at": "2025-13-01T00:00:00Z", "os": "B"})"}) {
        // The computer stands before the bad time and is kept; the os stands after it and is never
        // reached. Month 13 counts as a bad time just like plain words or a number.
        Snapshot s;
        EXPECT_FALSE(json::decodeJson(text, s).ok()) << text;
        EXPECT_EQ(s.Computer, "A") << text;
        EXPECT_EQ(s.OS, "") << text;
    }
}

TEST(RecordsJson, ALeadingByteOrderMarkIsSkipped) {
    Config c;
    // validate() refuses the mark, so decodeJson() has to drop these three bytes before it checks
    // the text.
    ASSERT_TRUE(json::decodeJson("\xEF\xBB\xBF{\"cpuLimit\": 75}", c).ok());
    EXPECT_EQ(c.CPULimit, 75);
    Snapshot s;
    ASSERT_TRUE(json::decodeJson("\xEF\xBB\xBF {\"computer\": \"PC\"}", s).ok());
    EXPECT_EQ(s.Computer, "PC");
    // Only at the very start.
    EXPECT_FALSE(json::decodeJson(" \xEF\xBB\xBF{}", c).ok());
}

TEST(RecordsJson, InputThatIsNotJsonChangesNothing) {
    Config c;
    c.CPULimit = 33;
    for (const char* text : {"", "{\"cpuLimit\": 75", "not json", "\x00\x01\x02"}) {
        // In the text cut off after 75 the value itself is complete, yet 33 stays: the whole text
        // is checked before a field is written.
        EXPECT_FALSE(json::decodeJson(text, c).ok());
        EXPECT_EQ(c.CPULimit, 33);
    }
}

TEST(RecordsJson, ATimeOutsideTheFourDigitYearsCannotBeWritten) {
    Snapshot s;
    // RFC 3339 has room for four year digits only, so the first moment of the year 10000 makes the
    // encoding fail.
    s.At = ZonedTime::fromCivil({10000, 1, 1, 0, 0, 0, 0}, 0);
    EXPECT_FALSE(json::encodeJson(s, false).ok());
}

}  // namespace
}  // namespace vuko
