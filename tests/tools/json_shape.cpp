/*
 * Lists the keys of a top-level JSON object, and the kinds and keys of the elements of one of its
 * arrays, in the order the text has them. Both functions validate the whole text before a
 * json::Reader walks it, and return an empty list for text that is invalid or not an object.
 */
#include "tests/tools/json_shape.hpp"

namespace vuko::testing {

std::vector<std::string> topLevelKeys(std::string_view text) {
    std::vector<std::string> keys;
    if (!json::validate(text)) return keys;
    json::Reader r(text);
    if (r.peek() != json::Kind::Object) return keys;
    r.beginObject();
    std::string key;
    while (r.nextKey(key)) {
        keys.push_back(key);
        r.skipValue();
    }
    return keys;
}

std::vector<Element> arrayElements(std::string_view text, std::string_view arrayKey) {
    std::vector<Element> out;
    if (!json::validate(text)) return out;
    json::Reader r(text);
    if (r.peek() != json::Kind::Object) return out;
    r.beginObject();
    std::string key;
    while (r.nextKey(key)) {
        // A value of another kind under arrayKey is skipped too, so the caller can't tell it from
        // an absent or empty array.
        if (key != arrayKey || r.peek() != json::Kind::Array) {
            r.skipValue();
            continue;
        }
        r.beginArray();
        while (r.nextElement()) {
            // Peeking leaves the value unread; each branch below must consume it before the next
            // nextElement.
            Element e{r.peek(), {}};
            if (e.kind != json::Kind::Object) {
                r.skipValue();
            } else {
                r.beginObject();
                std::string inner;
                while (r.nextKey(inner)) {
                    e.keys.push_back(inner);
                    r.skipValue();
                }
            }
            out.push_back(std::move(e));
        }
    }
    return out;
}

}  // namespace vuko::testing
