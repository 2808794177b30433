// Binding records to JSON keys. A record opts in by specialising Fields<T>
// with a static each(record, visitor) that names its keys in order:
//
//   template <> struct Fields<Disk> {
//       static constexpr const char* name = "Disk";
//       template <class R, class V> static void each(R& d, V&& v) {
//           v("name", d.Name); v("sizeGB", d.SizeGB); ...
//       }
//   };
//
// Reading: exact key first, then a key equal without regard to case; unknown
// keys skipped; null keeps scalars and empties lists; a wrongly typed value
// leaves its field and is reported at the end; a bad time ends the read.
#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "core/result.hpp"
#include "core/text.hpp"
#include "core/zoned_time.hpp"

namespace vuko::json {

enum FieldFlags : int { kPlain = 0, kOmitEmpty = 1 };

template <class T>
struct Fields;

template <class T>
concept Record = requires { Fields<T>::name; };

// Key equality without regard to case, as object keys are matched.
bool keyEqualFold(std::string_view a, std::string_view b);

class Decoder {
public:
    explicit Decoder(std::string_view validated) : reader(validated) {}

    Reader reader;
    std::optional<Error> typeError;  // the first wrongly typed value
    int typeErrors = 0;
    std::optional<Error> fatal;      // ends the read

    void mismatch(Kind got, std::string_view field, std::string_view want);
    void mismatchNumber(std::string_view literal, std::string_view field, std::string_view want);
};

void decodeValue(Decoder& d, std::string& v, std::string_view field);
void decodeValue(Decoder& d, bool& v, std::string_view field);
void decodeValue(Decoder& d, double& v, std::string_view field);
void decodeValue(Decoder& d, int64_t& v, std::string_view field);
void decodeValue(Decoder& d, uint64_t& v, std::string_view field);
void decodeValue(Decoder& d, ZonedTime& v, std::string_view field);

template <class T>
void decodeValue(Decoder& d, std::optional<std::vector<T>>& v, std::string_view field);
template <class T>
void decodeValue(Decoder& d, std::optional<T>& v, std::string_view field);
template <class T>
void decodeValue(Decoder& d, std::vector<T>& v, std::string_view field);
template <Record T>
void decodeValue(Decoder& d, T& rec, std::string_view field);

template <class T>
void decodeElements(Decoder& d, std::vector<T>& v, std::string_view field) {
    v.clear();
    d.reader.beginArray();
    while (!d.fatal && d.reader.nextElement()) {
        v.emplace_back();
        decodeValue(d, v.back(), field);
    }
}

template <class T>
void decodeValue(Decoder& d, std::vector<T>& v, std::string_view field) {
    const Kind k = d.reader.peek();
    if (k == Kind::Null) {
        d.reader.readNull();
        v.clear();
    } else if (k != Kind::Array) {
        d.mismatch(k, field, "list");
        d.reader.skipValue();
    } else {
        decodeElements(d, v, field);
    }
}

// An optional list: null means "never filled".
template <class T>
void decodeValue(Decoder& d, std::optional<std::vector<T>>& v, std::string_view field) {
    const Kind k = d.reader.peek();
    if (k == Kind::Null) {
        d.reader.readNull();
        v.reset();
    } else if (k != Kind::Array) {
        d.mismatch(k, field, "list");
        d.reader.skipValue();
    } else {
        if (!v) v.emplace();
        decodeElements(d, *v, field);
    }
}

// An optional scalar: null means absent; a wrongly typed value leaves it.
template <class T>
void decodeValue(Decoder& d, std::optional<T>& v, std::string_view field) {
    if (d.reader.peek() == Kind::Null) {
        d.reader.readNull();
        v.reset();
        return;
    }
    T value = v.value_or(T{});
    const int errorsBefore = d.typeErrors;
    decodeValue(d, value, field);
    if (d.typeErrors == errorsBefore) v = std::move(value);
}

template <Record T>
void decodeValue(Decoder& d, T& rec, std::string_view field) {
    const Kind k = d.reader.peek();
    if (k == Kind::Null) {
        d.reader.readNull();
        return;
    }
    if (k != Kind::Object) {
        d.mismatch(k, field, Fields<T>::name);
        d.reader.skipValue();
        return;
    }
    d.reader.beginObject();
    std::string key;
    while (!d.fatal && d.reader.nextKey(key)) {
        bool found = false;
        Fields<T>::each(rec, [&](std::string_view name, auto& member, int = kPlain) {
            if (!found && name == key) {
                found = true;
                decodeValue(d, member, name);
            }
        });
        if (!found) {
            Fields<T>::each(rec, [&](std::string_view name, auto& member, int = kPlain) {
                if (!found && keyEqualFold(name, key)) {
                    found = true;
                    decodeValue(d, member, name);
                }
            });
        }
        if (!found) d.reader.skipValue();
    }
}

// A stored file's text opened for reading record by record: its byte-order
// mark skipped and its grammar checked. A top-level null is an empty file;
// a value of another kind than `want` is refused as not of type typeName.
struct StoredText {
    std::string_view text;         // after the mark
    std::optional<Error> refused;  // not JSON, or not of the kind wanted
    bool null = false;
};
StoredText openStored(std::string_view text, Kind want, std::string_view typeName);

// Decodes text into target. Input that is not JSON changes nothing; a
// leading byte-order mark is skipped.
template <class T>
Status decodeJson(std::string_view text, T& target) {
    text = skipByteOrderMark(text);
    if (Status valid = validate(text); !valid) return valid;
    Decoder d(text);
    decodeValue(d, target, "");
    if (d.fatal) return *d.fatal;
    if (d.typeError) return *d.typeError;
    return Status::success();
}

// ---- writing ----

void encodeValue(Writer& w, const std::string& v);
void encodeValue(Writer& w, bool v);
void encodeValue(Writer& w, double v);
void encodeValue(Writer& w, int64_t v);
void encodeValue(Writer& w, uint64_t v);
void encodeValue(Writer& w, const ZonedTime& v);

inline bool isEmptyValue(const std::string& v) { return v.empty(); }
inline bool isEmptyValue(double v) { return v == 0; }
inline bool isEmptyValue(uint64_t v) { return v == 0; }
inline bool isEmptyValue(int64_t v) { return v == 0; }
inline bool isEmptyValue(bool v) { return !v; }
template <class T>
bool isEmptyValue(const T&) {
    return false;
}

template <class T>
void encodeValue(Writer& w, const std::vector<T>& v);
template <class T>
void encodeValue(Writer& w, const std::optional<T>& v);
template <Record T>
void encodeValue(Writer& w, const T& rec);

template <class T>
void encodeValue(Writer& w, const std::vector<T>& v) {
    w.beginArray();
    for (const T& e : v) encodeValue(w, e);
    w.endArray();
}

template <class T>
void encodeValue(Writer& w, const std::optional<T>& v) {
    if (v)
        encodeValue(w, *v);
    else
        w.null();
}

template <Record T>
void encodeValue(Writer& w, const T& rec) {
    w.beginObject();
    Fields<T>::each(rec, [&](std::string_view name, const auto& member, int flags = kPlain) {
        if ((flags & kOmitEmpty) && isEmptyValue(member)) return;
        w.key(name);
        encodeValue(w, member);
    });
    w.endObject();
}

// Indented output uses two spaces per level, one key or element per line.
template <class T>
Result<std::string> encodeJson(const T& value, bool indented) {
    Writer w(indented);
    encodeValue(w, value);
    if (w.failed()) return Error{"json: unsupported value"};
    return w.take();
}

}  // namespace vuko::json
