/*
 * Turns the two reports into JSON text and makes finished JSON pure ASCII. adapterReportJson and
 * auditReportJson write their members in a fixed order through a json::Writer, and each key must
 * be written directly before its value. asciiJson works on the finished text and knows nothing of
 * the reports; the main program applies it to live reports just before printing.
 */
#include "tools/powershell_standin/report_json.hpp"

#include "core/json.hpp"
#include "core/text.hpp"

namespace vuko::standin {

namespace {

void text(json::Writer& w, const char* key, const std::string& value) {
    w.key(key);
    w.string(value);
}

void number(json::Writer& w, const char* key, double value) {
    w.key(key);
    w.number(value);
}

// Writes the list as an array of key and value objects rather than one object, which preserves its
// order and allows the same key twice, as with two processes of one name.
void keyValues(json::Writer& w, const char* key, const std::vector<KV>& list) {
    w.key(key);
    w.beginArray();
    for (const KV& kv : list) {
        w.beginObject();
        text(w, "key", kv.Key);
        text(w, "value", kv.Value);
        w.endObject();
    }
    w.endArray();
}

}  // namespace

std::string adapterReportJson(const AdapterReport& report) {
    json::Writer w(false);
    w.beginObject();
    w.key("adapters");
    w.beginArray();
    for (const AdapterEntry& a : report.adapters) {
        w.beginObject();
        text(w, "name", a.name);
        text(w, "description", a.description);
        text(w, "status", a.status);
        text(w, "ipv4", a.ipv4);
        text(w, "mac", a.mac);
        text(w, "linkSpeed", a.linkSpeed);
        number(w, "inBytes", a.inBytes);
        number(w, "outBytes", a.outBytes);
        // The packet counts below are written whatever this flag says.
        w.key("hasPackets");
        w.boolean(a.hasPackets);
        number(w, "inPackets", a.inPackets);
        number(w, "outPackets", a.outPackets);
        w.endObject();
    }
    w.endArray();
    w.key("tcpCount");
    // An absent count becomes null, which keeps it apart from a real count of 0.
    if (report.tcpCount) {
        w.integer(*report.tcpCount);
    } else {
        w.null();
    }
    w.endObject();
    return w.take();
}

std::string auditReportJson(const AuditReport& r) {
    json::Writer w(false);
    w.beginObject();
    // Empty texts are written as well, so a failed reading still has its key in the object.
    text(w, "computer", r.computer);
    text(w, "os", r.os);
    text(w, "osBuild", r.osBuild);
    text(w, "uptime", r.uptime);
    text(w, "cpu", r.cpu);
    text(w, "gpu", r.gpu);
    text(w, "totalRam", r.totalRam);
    text(w, "mainboard", r.mainboard);
    text(w, "manufacturer", r.manufacturer);
    text(w, "model", r.model);
    text(w, "bios", r.bios);
    text(w, "firewall", r.firewall);
    text(w, "antivirus", r.antivirus);
    text(w, "gateway", r.gateway);
    text(w, "dns", r.dns);
    w.key("disks");
    w.beginArray();
    for (const Disk& d : r.disks) {
        w.beginObject();
        text(w, "name", d.Name);
        text(w, "type", d.Type);
        number(w, "sizeGB", d.SizeGB);
        number(w, "freeGB", d.FreeGB);
        w.endObject();
    }
    w.endArray();
    w.key("software");
    w.beginArray();
    for (const Software& s : r.software) {
        w.beginObject();
        text(w, "name", s.Name);
        text(w, "version", s.Version);
        w.endObject();
    }
    w.endArray();
    keyValues(w, "processes", r.processes);
    keyValues(w, "services", r.services);
    w.endObject();
    return w.take();
}

std::string asciiJson(std::string_view json) {
    static constexpr char kHex[] = "0123456789abcdef";
    auto escape = [](std::string& out, char32_t unit) {
        out += "\\u";
        // Takes four bits at a time from the top, so U+011F gives 011f with its leading zero.
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
    };
    std::string out;
    out.reserve(json.size());
    for (size_t i = 0; i < json.size();) {
        const DecodedRune r = decodeRune(json, i);
        i += r.size;
        // ASCII passes unchanged, which keeps the structure and the escapes already present.
        if (r.rune < 0x80) {
            out += static_cast<char>(r.rune);
        } else if (r.rune < 0x10000) {
            escape(out, r.rune);
        } else {
            // Characters above U+FFFF need a surrogate pair. U+1F600 leaves 0xF600; its upper bits
            // 0x3D give d83d and its lower ten bits 0x200 give de00.
            const char32_t v = r.rune - 0x10000;
            escape(out, 0xD800 + (v >> 10));
            escape(out, 0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

}  // namespace vuko::standin
