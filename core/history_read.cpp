/*
 * Turns stored history text into snapshots, keeping the good entries when others are bad.
 * openStored decides whether the text can be read at all, then one decoder walks the array. A
 * single problem is reported, the first fatal one before a wrong type, missing times or dropped
 * entries.
 */
#include "core/history_read.hpp"

#include <deque>

#include "core/records_json.hpp"
#include "core/text.hpp"

namespace vuko {

HistoryRead decodeHistory(std::string_view text) {
    HistoryRead out;
    const json::StoredText stored = json::openStored(text, json::Kind::Array, "[]Snapshot");
    if (stored.refused) {
        out.problem = stored.refused;
        out.readable = false;
        return out;
    }
    if (stored.null) return out;
    json::Decoder d(stored.text);
    std::deque<Snapshot> kept;
    size_t leftOut = 0, dropped = 0;
    d.reader.beginArray();
    while (d.reader.nextElement()) {
        const size_t start = d.reader.offset();
        Snapshot entry;
        json::decodeValue(d, entry, "");
        if (d.fatal) {
            // The rest of this entry is skipped; the next one is read as usual.
            if (!out.problem) out.problem = d.fatal;
            d.fatal.reset();
            // The failed decode stopped somewhere inside the entry, so the reader returns to its
            // start and steps over it whole.
            d.reader.seek(start);
            d.reader.skipValue();
            ++leftOut;
            continue;
        }
        if (entry.At.isZero()) {
            ++leftOut;
            continue;
        }
        kept.push_back(std::move(entry));
        // Trimming while reading bounds the memory: of 1003 good entries the first three are
        // dropped.
        if (kept.size() > kHistoryReadLimit) {
            kept.pop_front();
            ++dropped;
        }
    }
    if (!out.problem && d.typeError) out.problem = d.typeError;
    if (!out.problem && leftOut > 0)
        out.problem = Error{std::to_string(leftOut) + " kayıt zamanı okunamadığı için alınmadı"};
    if (!out.problem && dropped > 0)
        out.problem = Error{"en eski " + std::to_string(dropped) + " kayıt sınırın dışında kaldı"};
    out.entries.assign(std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
    return out;
}

}  // namespace vuko
