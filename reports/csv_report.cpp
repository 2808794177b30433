/*
 * Writes an audit's listed facts as CSV, putting quotes only around fields that need them; an
 * audit without a time has no facts and gives the byte-order mark alone.
 */
#include "reports/csv_report.hpp"

#include "core/text.hpp"
#include "reports/fields.hpp"

namespace vuko {

namespace {

bool needsQuotes(std::string_view field) {
    if (field.empty()) return false;
    if (field == "\\.") return true;
    if (field.find_first_of(",\"\r\n") != std::string_view::npos) return true;
    // Decoding the first character, not just its first byte, also catches white space of several
    // bytes.
    const DecodedRune first = decodeRune(field, 0);
    return first.valid && isUnicodeSpace(first.rune);
}

}  // namespace

void appendCsvField(std::string& out, std::string_view field) {
    if (!needsQuotes(field)) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        // An inner quote is doubled, so a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

std::string renderCSVReport(const Snapshot& snapshot) {
    std::string out = "\xEF\xBB\xBF";
    for (const KV& kv : snapshotFields(snapshot)) {
        appendCsvField(out, kv.Key);
        out += ',';
        appendCsvField(out, kv.Value);
        out += '\n';
    }
    return out;
}

}  // namespace vuko
