/*
 * Builds the report as one string by appending in a fixed order. Each section head closes the
 * table before it and, apart from the notes head, opens the next one, so the markup stays balanced
 * only while renderHTMLReport keeps this sequence. Text from the snapshot passes through
 * appendHtmlEscaped, by way of appendRow for table cells and directly for notes.
 */
#include "reports/html_report.hpp"

#include <charconv>
#include <cstdio>
#include <initializer_list>

#include "reports/fields.hpp"

namespace vuko {

namespace {

constexpr std::string_view kHead =
    "<!doctype html><html lang=\"tr\"><meta charset=\"utf-8\">"
    "<title>Vuko Ruzedivoru Rurozi Raporu</title><style>"
    "body{font-family:Segoe UI,Arial,sans-serif;color:#17303b;max-width:880px;"
    "margin:35px auto;padding:20px}"
    "h1{color:#047f88}"
    "h2{border-bottom:2px solid #07bbc3;padding-bottom:7px;margin-top:30px}"
    "table{width:100%;border-collapse:collapse}"
    "td,th{padding:9px;border-bottom:1px solid #ddd;text-align:left;overflow-wrap:anywhere}"
    "td:first-child{width:32%;font-weight:600}"
    "small{color:#666}"
    " @media print{body{margin:0}}"
    "</style>"
    "<h1>Vuko Ruzedivoru</h1>"
    "<p>Ağ ve Rurozi Zirazu — Rurozi Raporu</p>"
    "<small>Bu rapor, bilgisayarınızda yerel olarak oluşturuldu. "
    "Ağ cihazı listesi envanterin tamamı değildir.</small>"
    "<h2>Rurozi Özeti</h2><table>";

constexpr std::string_view kDisksHead =
    "</table><h2>Diskler</h2><table><tr><th>Ad</th><th>Tür</th><th>Boyut (GB)</th>"
    "<th>Boş alan (GB)</th></tr>";
constexpr std::string_view kAdaptersHead =
    "</table><h2>Ağ Adaptörleri</h2><table><tr><th>Ad</th><th>Durum</th><th>IP</th>"
    "<th>MAC</th></tr>";
constexpr std::string_view kSoftwareHead = "</table><h2>Yazılımlar</h2><table>";
constexpr std::string_view kNotesHead = "</table><h2>Notlar</h2>";

// Every cell is escaped; the numbers come through unchanged.
void appendRow(std::string& out, std::initializer_list<std::string_view> cells) {
    out += "<tr><td>";
    bool first = true;
    for (std::string_view cell : cells) {
        if (!first) out += "</td><td>";
        appendHtmlEscaped(out, cell);
        first = false;
    }
    out += "</td></tr>";
}

}  // namespace

void appendHtmlEscaped(std::string& out, std::string_view text) {
    // Going byte by byte is sound for UTF-8: the bytes of a multi-byte character are all 0x80 or
    // above and cannot equal one of the five ASCII characters. Text that is already escaped is
    // escaped again, so &lt; becomes &amp;lt;.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '\'': out += "&#39;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&#34;"; break;
            default: out += c;
        }
    }
}

std::string formatOneDecimal(double value) {
    // to_chars rounds the exact binary value, so 0.25 gives 0.2 and 0.35
    // (stored as 0.34999…) gives 0.3, as a correctly rounded printer must.
    char buf[400];
    // The largest double has 309 digits before the point, so with sign, point and one decimal 312
    // characters are enough and the buffer holds every value. to_chars writes no terminator, hence
    // the string is built from the pointer range.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1);
    return std::string(buf, r.ptr);
}

std::string renderHTMLReport(const Snapshot& snapshot, const ZonedTime& exportDate) {
    std::string out;
    // Only an estimate to spare regrowth: 56 list entries give (16 + 56) * 96 = 6912 bytes for
    // rows. Longer text still fits.
    const size_t rowEstimate = 16 + items(snapshot.Disks).size() + items(snapshot.Adapters).size() +
                               items(snapshot.Software).size() + items(snapshot.Notes).size();
    out.reserve(kHead.size() + 1024 + rowEstimate * 96);
    out += kHead;

    for (const KV& kv : snapshotFields(snapshot)) appendRow(out, {kv.Key, kv.Value});

    out += kDisksHead;
    // The strings from formatOneDecimal live until the end of the full expression, so the views in
    // the list stay valid while appendRow copies them.
    for (const Disk& d : items(snapshot.Disks))
        appendRow(out, {d.Name, d.Type, formatOneDecimal(d.SizeGB), formatOneDecimal(d.FreeGB)});

    out += kAdaptersHead;
    for (const Adapter& a : items(snapshot.Adapters))
        appendRow(out, {a.Name, a.Status, a.IPv4, a.MAC});

    out += kSoftwareHead;
    for (const Software& s : items(snapshot.Software))
        appendRow(out, {s.Name, s.Version});

    out += kNotesHead;
    for (const std::string& note : items(snapshot.Notes)) {
        out += "<p>• ";
        appendHtmlEscaped(out, note);
        out += "</p>";
    }

    const CivilTime day = exportDate.civil();
    char date[32];
    std::snprintf(date, sizeof date, "%02d.%02d.%04lld", day.day, day.month,
                  static_cast<long long>(day.year));
    out += "<small>Vuko Ruzedivoru — ";
    out += date;
    out += "</small></html>";
    return out;
}

}  // namespace vuko
