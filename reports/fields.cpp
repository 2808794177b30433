#include "reports/fields.hpp"

#include <array>
#include <string>

#include "core/text.hpp"
#include "reports/security_texts.hpp"

namespace vuko {

namespace {

// Language-neutral simple lower-casing, reduced to what the placeholder test
// can observe. Of all code points whose simple lower-case form differs from
// themselves, only A-Z, U+0130 (capital dotted I -> i) and U+212A (Kelvin
// sign -> k) lower to a letter of the placeholder words or to any ASCII
// character at all; every other one lowers to a non-ASCII letter that no
// placeholder contains (the em dash has no case), and none is or becomes
// white space. Leaving those unchanged therefore gives the same answer for
// every input. Checked against the whole Unicode 14 table.
std::string lowerForPlaceholders(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const DecodedRune d = decodeRune(text, i);
        if (d.valid && d.rune >= 'A' && d.rune <= 'Z')
            out += static_cast<char>(d.rune - 'A' + 'a');
        else if (d.valid && d.rune == 0x0130)
            out += 'i';
        else if (d.valid && d.rune == 0x212A)
            out += 'k';
        else
            out.append(text.substr(i, d.size));
        i += d.size;
    }
    return out;
}

}  // namespace

bool validValue(std::string_view text) {
    static constexpr std::array<std::string_view, 7> kPlaceholders = {
        "bilinmiyor", "desteklenmiyor", "<nil>", "<null>", "null", "-", "\u2014"};
    const std::string lowered = lowerForPlaceholders(text);
    const std::string_view t = trimSpace(lowered);
    if (t.empty()) return false;
    for (std::string_view p : kPlaceholders)
        if (t == p) return false;
    return true;
}

std::vector<KV> snapshotFields(const Snapshot& snapshot) {
    std::vector<KV> out;
    if (snapshot.At.isZero()) return out;
    const std::array<KV, 16> rows = {{
        {"Tarih", formatDayMonthYearTime(snapshot.At, true)},
        {"Ruzedivoru", snapshot.Computer},
        {"İşletim Rurozii", snapshot.OS},
        {"Windows Derlemesi", snapshot.OSBuild},
        {"Rurozi Açık Kalma", snapshot.Uptime},
        {"İşlemci", snapshot.CPU},
        {"Ekran Kartı", snapshot.GPU},
        {"Bellek", snapshot.TotalRAM},
        {"Anakart", snapshot.Mainboard},
        {"Üretici", snapshot.Manufacturer},
        {"Model", snapshot.Model},
        {"BIOS", snapshot.BIOS},
        {"Güvenlik Duvarı", firewallText(snapshot.Firewall)},
        {"Microsoft Defender", defenderText(snapshot.Antivirus)},
        {"Ağ Geçidi", snapshot.Gateway},
        {"DNS", snapshot.DNS},
    }};
    out.reserve(rows.size());
    for (const KV& row : rows)
        if (validValue(row.Value)) out.push_back(row);
    return out;
}

}  // namespace vuko
