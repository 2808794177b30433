// Audits shared by the report tests.
#pragma once

#include "core/records.hpp"
#include "core/zoned_time.hpp"

namespace vuko::testing {

// 05.03.2025 14:07:09 at UTC+03:00.
inline ZonedTime auditTime() {
    return ZonedTime::fromCivil(CivilTime{2025, 3, 5, 14, 7, 9, 0}, 3 * 3600);
}

// An audit with every text filled.
inline Snapshot fullAudit() {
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
