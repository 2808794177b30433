// Audits shared by the report tests.
#pragma once

#include "core/records.hpp"
#include "core/zoned_time.hpp"

namespace vuko::testing {

// 05.03.2025 14:07:09 at UTC+03:00.
inline ZonedTime auditTime() {
    // The civil time is local to the offset given, so this instant is 11:07:09 UTC. The offset
    // travels with the value and decides how it is shown.
    return ZonedTime::fromCivil(CivilTime{2025, 3, 5, 14, 7, 9, 0}, 3 * 3600);
}

// An audit with every text filled.
inline Snapshot fullAudit() {
    // None of these texts may be a placeholder, because tests read rows by fixed index. The lists
    // stay unset.
    Snapshot s;
    s.At = auditTime();
    s.Computer = "MASA-PC";
    s.OS = "Microsoft Windows 11 Pro";
    s.OSBuild = "22631";
    s.Uptime = "2 gün 3 saat";
    s.CPU = "Intel(R) Core(TM) i7";
    s.GPU = "NVIDIA GeForce RTX 3060";
    s.TotalRAM = "15.9 GB";
    s.Mainboard = "ASUSTeK PRIME B560M-A";
    s.Manufacturer = "ASUS";
    s.Model = "System Product Name";
    s.BIOS = "1601";
    s.Firewall = "Domain: Açık, Private: Açık, Public: Kapalı";
    s.Antivirus = "Açık, imza: 05.03.2025";
    s.Gateway = "192.168.1.1";
    s.DNS = "192.168.1.1, 8.8.8.8";
    return s;
}

}  // namespace vuko::testing

namespace vuko::testing {

// The audit behind expected/full.html and expected/full.csv: texts that need
// escaping and quoting, three placeholder values, disks that test rounding.
inline Snapshot reportAudit() {
    // A change here needs matching changes in the expected files, and the JSON export test reads
    // the first disk's size as exactly 237.46.
    Snapshot s;
    s.At = auditTime();
    s.Computer = "Ali & Ayşe's \"PC\" <ev>";
    s.OS = "Microsoft Windows 11 Pro";
    s.OSBuild = "22631";
    s.Uptime = "";
    // The outer blanks matter: a leading blank makes the CSV writer quote the field.
    s.CPU = " Intel(R) Core(TM) i7-10700 ";
    s.GPU = "\u2014";
    s.TotalRAM = "15.9 GB";
    s.Mainboard = "ASUSTeK \"PRIME\" B560M";
    s.Manufacturer = "Bilinmiyor";
    // A field that is exactly a backslash and a dot is a special case in appendCsvField and gets
    // quotes.
    s.Model = "\\.";
    s.BIOS = "1601";
    s.Firewall = "Domain: Açık, Private: Açık, Public: Kapalı";
    // A line break inside a value has to stay within one quoted CSV field.
    s.Antivirus = "Açık\nimza: 05.03.2025";
    s.Gateway = "\u00a0192.168.1.1";
    s.DNS = "192.168.1.1";
    // formatOneDecimal gives 237.5 and 0.0, 1024.0 and 0.2, then 0.3 and 0.1 for these sizes.
    s.Disks = std::vector<Disk>{{"C:", "Yerel disk bölümü", 237.46, 0},
                                {"D:", "Yerel disk bölümü", 1024, 0.25},
                                {"E&F", "Yerel disk bölümü", 0.35, 0.05}};
    Adapter wired;
    wired.Name = "Ethernet";
    wired.Status = "Up";
    wired.IPv4 = "192.168.1.20, 10.0.0.2";
    wired.MAC = "AA-BB-CC-DD-EE-FF";
    // Addresses are left unset, so the reports also meet an adapter with empty columns.
    Adapter wireless;
    wireless.Name = "Wi-Fi <2>";
    wireless.Status = "Disconnected";
    s.Adapters = std::vector<Adapter>{wired, wireless};
    s.Software = std::vector<Software>{{"Tom & Jerry's <Game>", "1.0"}, {"7-Zip", ""}};
    s.Notes = std::vector<std::string>{"not 1 & \"iki\"", "ikinci"};
    return s;
}

// 06.03.2025, the day after the audit.
inline ZonedTime exportDay() {
    // One day after the audit, so a report that mixes up the audit date and the export date fails.
    return ZonedTime::fromCivil(CivilTime{2025, 3, 6, 9, 0, 0, 0}, 3 * 3600);
}

}  // namespace vuko::testing
