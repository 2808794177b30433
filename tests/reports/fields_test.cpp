/*
 * Pins how snapshotFields turns an audit into labelled rows for display, and how validValue
 * decides whether a text counts as a value. A row whose text is only a placeholder is left out, so
 * later rows move up. Tests that read rows by index therefore start from fullAudit(), where no row
 * drops out, or list the keys they expect. The last test covers the two texts that are reworded
 * for display.
 */
#include "reports/fields.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.hpp"

namespace vuko {
namespace {

std::vector<std::string> keys(const std::vector<KV>& rows) {
    std::vector<std::string> out;
    for (const KV& kv : rows) out.push_back(kv.Key);
    return out;
}

TEST(SnapshotFields, ZeroTimeGivesNothingEvenWhenFilled) {
    // A zero time means there is no audit, and it outweighs all the filled texts.
    Snapshot s = testing::fullAudit();
    s.At = ZonedTime{};
    EXPECT_TRUE(snapshotFields(s).empty());
}

TEST(SnapshotFields, AllSixteenInOrderWithExactLabels) {
    const std::vector<KV> rows = snapshotFields(testing::fullAudit());
    const std::vector<std::string> expected = {
        "Tarih", "Ruzedivoru", "İşletim Rurozii", "Windows Derlemesi", "Rurozi Açık Kalma",
        "İşlemci", "Ekran Kartı", "Bellek", "Anakart", "Üretici", "Model", "BIOS",
        "Güvenlik Duvarı", "Microsoft Defender", "Ağ Geçidi", "DNS"};
    EXPECT_EQ(keys(rows), expected);
    EXPECT_EQ(rows[0].Value, "05.03.2025 14:07:09");
    EXPECT_EQ(rows[1].Value, "MASA-PC");
    // Index 15 is the last of the sixteen rows and holds only because nothing in fullAudit() is a
    // placeholder.
    EXPECT_EQ(rows[15].Value, "192.168.1.1, 8.8.8.8");
}

TEST(SnapshotFields, OnlyTimeGivesTheDateAlone) {
    Snapshot s;
    // The other texts are still empty and are dropped like placeholders, which leaves only the
    // date row.
    s.At = testing::auditTime();
    const std::vector<KV> rows = snapshotFields(s);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Key, "Tarih");
    EXPECT_EQ(rows[0].Value, "05.03.2025 14:07:09");
}

TEST(SnapshotFields, DateUsesTheOffsetTheTimeCarries) {
    Snapshot s;
    // 23:30 UTC on 31.12.2024 is already the next year at UTC+03:00.
    s.At = ZonedTime::fromCivil(CivilTime{2024, 12, 31, 23, 30, 5, 0}, 0);
    // Setting offsetSeconds keeps the instant and moves only the local reading: 23:30:05 plus 3
    // hours is 02:30:05 the next day, and minus 5 hours is 18:30:05 the same day.
    s.At.offsetSeconds = 3 * 3600;
    EXPECT_EQ(snapshotFields(s)[0].Value, "01.01.2025 02:30:05");
    s.At.offsetSeconds = -5 * 3600;
    EXPECT_EQ(snapshotFields(s)[0].Value, "31.12.2024 18:30:05");
}

TEST(SnapshotFields, PlaceholdersLeaveGapsAndValuesStayUntrimmed) {
    Snapshot s = testing::fullAudit();
    // Five texts become placeholders here (OS, GPU, Antivirus, Computer, DNS), so 16 rows shrink
    // to 11. Blanks around a placeholder are ignored for the decision only.
    s.OS = "  Bilinmiyor  ";
    s.GPU = "\u2014";
    s.Antivirus = "NULL";
    s.Computer = "";
    s.BIOS = "  Award 6.0 ";
    s.DNS = "-";
    const std::vector<KV> rows = snapshotFields(s);
    const std::vector<std::string> expected = {
        "Tarih", "Windows Derlemesi", "Rurozi Açık Kalma", "İşlemci", "Bellek", "Anakart",
        "Üretici", "Model", "BIOS", "Güvenlik Duvarı", "Ağ Geçidi"};
    EXPECT_EQ(keys(rows), expected);
    // BIOS has moved up from index 11 to 8, as three rows before it are gone. Its value keeps the
    // outer blanks, so trimming must not leak into the shown text.
    EXPECT_EQ(rows[8].Value, "  Award 6.0 ");
}

TEST(SnapshotFields, CallerRecordUnchanged) {
    Snapshot s = testing::fullAudit();
    // Shown values are built from copies; the stored text must keep its blanks.
    s.OS = " x ";
    (void)snapshotFields(s);
    EXPECT_EQ(s.OS, " x ");
}

struct ValueCase {
    const char* text;
    bool valid;
};

class ValidValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValidValue, Decides) {
    // The quotes in the message make blank and empty cases visible when one fails.
    EXPECT_EQ(validValue(GetParam().text), GetParam().valid) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Placeholders, ValidValue,
    ::testing::Values(
        ValueCase{"", false}, ValueCase{"   ", false}, ValueCase{"\t\r\n", false},
        ValueCase{"\u00a0\u3000\u2028", false},  // Unicode white space only
        ValueCase{"bilinmiyor", false}, ValueCase{"Bilinmiyor", false},
        ValueCase{"BİLİNMİYOR", false},     // dotted capital İ
        ValueCase{"BILINMIYOR", false},     // plain capital I
        ValueCase{"  Bilinmiyor  ", false}, ValueCase{"\u00a0bilinmiyor\u2003", false},
        ValueCase{"desteklenmiyor", false}, ValueCase{"DESTEKLENMİYOR", false},
        ValueCase{"DESTE\u212aLENMIYOR", false},  // Kelvin sign lowers to k
        ValueCase{"<nil>", false}, ValueCase{"<NIL>", false}, ValueCase{"<null>", false},
        ValueCase{"<Null>", false}, ValueCase{"null", false}, ValueCase{"NULL", false},
        ValueCase{" Null ", false}, ValueCase{"-", false}, ValueCase{" - ", false},
        ValueCase{"\u2014", false}, ValueCase{" \u2014 ", false},
        // Near misses are real values.
        ValueCase{"\u2013", true},                 // en dash
        ValueCase{"--", true}, ValueCase{"Bilinmiyor.", true},
        ValueCase{"bilinmiyor değer", true}, ValueCase{"null pointer", true},
        ValueCase{"nil", true}, ValueCase{"<none>", true},
        ValueCase{"b\u0131l\u0131nm\u0131yor", true},  // dotless ı is not i
        ValueCase{"de\u017fteklenmiyor", true},         // long s does not lower to s
        ValueCase{"bilinmiyor\u200b", true},            // zero-width space is not white space
        ValueCase{"Windows 11", true}, ValueCase{" x ", true}, ValueCase{"0", true},
        ValueCase{"\xff", true}));  // invalid UTF-8 is kept as text

// PowerShell writes the signature time in the invariant culture (month
// first) and the firewall in English; the stored text keeps that form.
TEST(SnapshotFields, DefenderAndFirewallAreShownInTurkish) {
    // Each case pairs two stored texts with their shown forms. "03/09/2026 07:08:09" is read month
    // first and becomes "09.03.2026 07:08", without seconds. "13/09/2026" has no valid month, so
    // that time stays as stored while the True before it still becomes "Açık". An unknown profile
    // such as "İş" keeps its name and only its state is translated.
    const struct {
        const char* firewall;
        const char* antivirus;
        const char* firewallShown;
        const char* antivirusShown;
    } cases[] = {
        {"Domain: True, Private: True, Public: False", "Microsoft Defender: True / İmza zamanı: 03/09/2026 07:08:09",
         "Etki alanı: Açık, Özel: Açık, Ortak: Kapalı", "Açık · İmza: 09.03.2026 07:08"},
        {"Domain: NotConfigured, Public: True", "Microsoft Defender: False / İmza zamanı: 12/31/2025 23:59:59",
         "Etki alanı: Yapılandırılmamış, Ortak: Açık", "Kapalı · İmza: 31.12.2025 23:59"},
        {"Domain: Açık, Private: Açık, Public: Kapalı", "Microsoft Defender: True",
         "Etki alanı: Açık, Özel: Açık, Ortak: Kapalı", "Açık"},
        // What cannot be read is shown as stored.
        {"Domain: True, İş: True", "Microsoft Defender: True / İmza zamanı: 2026-03-09",
         "Etki alanı: Açık, İş: Açık", "Açık · İmza: 2026-03-09"},
        {"Açık", "Gerçek zamanlı koruma açık", "Açık", "Gerçek zamanlı koruma açık"},
        {"Domain: True", "Microsoft Defender: True / İmza zamanı: 13/09/2026 07:08:09", "Etki alanı: Açık",
         "Açık · İmza: 13/09/2026 07:08:09"},
    };
    for (const auto& c : cases) {
        Snapshot s = testing::fullAudit();
        s.Firewall = c.firewall;
        s.Antivirus = c.antivirus;
        const std::vector<KV> rows = snapshotFields(s);
        // Rows 12 and 13 are the firewall and Defender rows; the indexes hold because no case uses
        // a placeholder.
        EXPECT_EQ(rows[12].Value, c.firewallShown) << c.firewall;
        EXPECT_EQ(rows[13].Value, c.antivirusShown) << c.antivirus;
        // Only the shown row is translated; the record keeps the original wording.
        EXPECT_EQ(s.Antivirus, c.antivirus);
    }
}

}  // namespace
}  // namespace vuko
