#include "core/usage_read.hpp"

#include "core/text.hpp"
#include "core/usage_json.hpp"

namespace vuko {

namespace {

void readDays(json::Decoder& d, UsageRead& out, size_t& leftOut) {
    const json::Kind k = d.reader.peek();
    if (k != json::Kind::Array) {
        if (k != json::Kind::Null) d.mismatch(k, "days", "list");
        d.reader.skipValue();
        return;
    }
    d.reader.beginArray();
    while (d.reader.nextElement()) {
        UsageDay day;
        json::decodeValue(d, day, "days");
        if (!validUsageDate(day.Date)) {
            ++leftOut;
            continue;
        }
        for (const AdapterUsage& a : day.Adapters) addToDay(out.usage, day.Date, a);
    }
}

}  // namespace

UsageRead decodeUsage(std::string_view text) {
    UsageRead out;
    const json::StoredText stored = json::openStored(text, json::Kind::Object, "TrafficUsage");
    if (stored.refused) {
        out.problem = stored.refused;
        out.readable = false;
        return out;
    }
    if (stored.null) return out;
    json::Decoder d(stored.text);
    size_t leftOut = 0;
    d.reader.beginObject();
    std::string key;
    while (d.reader.nextKey(key)) {
        if (json::keyEqualFold(key, "days"))
            readDays(d, out, leftOut);
        else
            d.reader.skipValue();
    }
    if (d.typeError) out.problem = d.typeError;
    if (!out.problem && leftOut > 0)
        out.problem = Error{std::to_string(leftOut) + " gün tarihi okunamadığı için alınmadı"};
    return out;
}

}  // namespace vuko
