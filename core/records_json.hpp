// The fixed JSON keys of the records, in field order.
#pragma once

#include "core/json_bind.hpp"
#include "core/records.hpp"

namespace vuko::json {

// Calls v once per member, in the order in which the keys are listed. R is deduced, so the same
// list can bind a const record for encoding and a mutable one for decoding.
template <>
struct Fields<Disk> {
    static constexpr const char* name = "Disk";
    template <class R, class V>
    static void each(R& d, V&& v) {
        v("name", d.Name);
        v("type", d.Type);
        v("sizeGB", d.SizeGB);
        v("freeGB", d.FreeGB);
    }
};

template <>
struct Fields<Software> {
    static constexpr const char* name = "Software";
    template <class R, class V>
    static void each(R& s, V&& v) {
        v("name", s.Name);
        v("version", s.Version);
    }
};

// The members reach v as references to kv itself, so a visitor that assigns to its second argument
// changes the record in place.
template <>
struct Fields<KV> {
    static constexpr const char* name = "KV";
    template <class R, class V>
    static void each(R& kv, V&& v) {
        v("key", kv.Key);
        v("value", kv.Value);
    }
};

// v is called here with two arguments or with three, so a visitor must accept both forms.
// kOmitEmpty marks single keys, not the whole record.
template <>
struct Fields<Adapter> {
    static constexpr const char* name = "Adapter";
    template <class R, class V>
    static void each(R& a, V&& v) {
        v("name", a.Name);
        v("description", a.Description, kOmitEmpty);
        v("status", a.Status);
        v("ipv4", a.IPv4);
        v("mac", a.MAC, kOmitEmpty);
        v("linkSpeed", a.LinkSpeed, kOmitEmpty);
        v("inBytes", a.InBytes);
        v("outBytes", a.OutBytes);
        v("downMbps", a.DownMbps);
        v("upMbps", a.UpMbps);
        // hasPackets is passed without kOmitEmpty, while the four packet fields after it carry the
        // mark.
        v("hasPackets", a.HasPackets);
        v("inPackets", a.InPackets, kOmitEmpty);
        v("outPackets", a.OutPackets, kOmitEmpty);
        v("downPps", a.DownPps, kOmitEmpty);
        v("upPps", a.UpPps, kOmitEmpty);
    }
};

// These keys are also the format of the stored history, which loadJSON reads into a vector of
// Snapshot. A key renamed here no longer matches entries already saved under the old one.
template <>
struct Fields<Snapshot> {
    static constexpr const char* name = "Snapshot";
    template <class R, class V>
    static void each(R& s, V&& v) {
        v("id", s.ID);
        v("at", s.At);
        v("computer", s.Computer);
        v("os", s.OS);
        v("osBuild", s.OSBuild);
        v("uptime", s.Uptime);
        v("cpu", s.CPU);
        v("gpu", s.GPU);
        v("totalRam", s.TotalRAM);
        v("mainboard", s.Mainboard);
        v("manufacturer", s.Manufacturer);
        v("model", s.Model);
        v("bios", s.BIOS);
        v("firewall", s.Firewall);
        v("antivirus", s.Antivirus);
        v("gateway", s.Gateway);
        v("dns", s.DNS);
        v("disks", s.Disks);
        v("software", s.Software);
        v("processes", s.Processes);
        v("services", s.Services);
        v("adapters", s.Adapters);
        v("notes", s.Notes);
    }
};

template <>
struct Fields<Config> {
    static constexpr const char* name = "Config";
    template <class R, class V>
    static void each(R& c, V&& v) {
        v("autoStart", c.AutoStart);
        v("scheduleMinutes", c.ScheduleMinutes);
        v("cpuLimit", c.CPULimit);
        v("ramLimit", c.RAMLimit);
        v("notify", c.Notify);
        v("minimized", c.Minimized);
        v("dataLimitGB", c.DataLimitGB);
        v("dataLimitStartDay", c.DataLimitStartDay);
        v("dataLimitAdapter", c.DataLimitAdapter);
        v("metricsListen", c.MetricsListen);
        v("metricsAllow", c.MetricsAllow);
        v("qualityEnabled", c.QualityEnabled);
        v("qualityIntervalSeconds", c.QualityIntervalSeconds);
        v("qualityHost", c.QualityHost);
        v("qualityGateway", c.QualityGateway);
        v("saveIntervalSeconds", c.SaveIntervalSeconds);
        v("outageNoticeSeconds", c.OutageNoticeSeconds);
        v("adapterRetrySeconds", c.AdapterRetrySeconds);
    }
};

}  // namespace vuko::json
