/*
 * Turns single JSON values into C++ scalars and back, and opens stored text for reading. The
 * record and list templates call the decodeValue overloads here, which share one Decoder: each
 * peeks at the kind, then reads the value, or reports it and skips it. A wrong type is only noted,
 * so reading goes on, while a bad time sets fatal, which stops the loops that called. The text
 * must have passed validate() first, because Reader does not check the grammar again.
 */
#include "core/json_bind.hpp"

#include <cmath>
#include <system_error>

namespace vuko::json {

// Folds only A to Z, so "SizeGB" equals "sizegb", while bytes outside ASCII must match exactly.
// The length test also keeps b[i] in bounds.
bool keyEqualFold(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Consumes nothing, so the caller must still skip the value. Only the first message is kept, but
// the count always rises: the optional overload compares it before and after to see whether its
// own value failed.
void Decoder::mismatch(Kind got, std::string_view field, std::string_view want) {
    ++typeErrors;
    if (typeError) return;
    std::string t = "json: cannot unmarshal ";
    t += kindName(got);
    t += field.empty() ? " into value" : " into field ";
    t += field;
    t += " of type ";
    t += want;
    typeError = Error{std::move(t)};
}

// For a literal already read, so there is nothing left to skip. Literal 1.5 in field days gives
// "json: cannot unmarshal number 1.5 into field days of type int64".
void Decoder::mismatchNumber(std::string_view literal, std::string_view field,
                             std::string_view want) {
    ++typeErrors;
    if (typeError) return;
    std::string t = "json: cannot unmarshal number ";
    t += literal;
    t += field.empty() ? " into value" : " into field ";
    t += field;
    t += " of type ";
    t += want;
    typeError = Error{std::move(t)};
}

void decodeValue(Decoder& d, std::string& v, std::string_view field) {
    const Kind k = d.reader.peek();
    if (k == Kind::String) {
        v = d.reader.readString();
    } else if (k == Kind::Null) {
        d.reader.readNull();
    } else {
        d.mismatch(k, field, "string");
        // Without the skip the reader would still stand on this value when the caller asks for the
        // next key.
        d.reader.skipValue();
    }
}

void decodeValue(Decoder& d, bool& v, std::string_view field) {
    const Kind k = d.reader.peek();
    if (k == Kind::Bool) {
        v = d.reader.readBool();
    } else if (k == Kind::Null) {
        d.reader.readNull();
    } else {
        d.mismatch(k, field, "bool");
        d.reader.skipValue();
    }
}

namespace {

// Reads a number literal into v with from_chars; a literal that does not
// fit the type exactly (fraction, exponent, sign, range) is a type error.
template <class N>
void decodeNumber(Decoder& d, N& v, std::string_view field, std::string_view typeName) {
    const Kind k = d.reader.peek();
    if (k == Kind::Null) {
        d.reader.readNull();
        return;
    }
    if (k != Kind::Number) {
        d.mismatch(k, field, typeName);
        d.reader.skipValue();
        return;
    }
    const std::string_view lit = d.reader.readNumber();
    // Parsed into a local so that a refused literal leaves v as it was.
    N parsed{};
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<N>) {
        r = std::from_chars(lit.data(), lit.data() + lit.size(), parsed);
        if (r.ec == std::errc() && !std::isfinite(parsed)) r.ec = std::errc::result_out_of_range;
    } else {
        r = std::from_chars(lit.data(), lit.data() + lit.size(), parsed);
    }
    // The end pointer matters as much as the error code: for int64, "1.5" and "1e3" both parse as
    // 1 without error but stop early. "-1" for uint64 fails outright.
    if (r.ec != std::errc() || r.ptr != lit.data() + lit.size()) {
        d.mismatchNumber(lit, field, typeName);
        return;
    }
    v = parsed;
}

}  // namespace

void decodeValue(Decoder& d, double& v, std::string_view field) {
    decodeNumber(d, v, field, "float64");
}
void decodeValue(Decoder& d, int64_t& v, std::string_view field) {
    decodeNumber(d, v, field, "int64");
}
void decodeValue(Decoder& d, uint64_t& v, std::string_view field) {
    decodeNumber(d, v, field, "uint64");
}

void decodeValue(Decoder& d, ZonedTime& v, std::string_view field) {
    const Kind k = d.reader.peek();
    if (k == Kind::Null) {
        d.reader.readNull();
        return;
    }
    if (k != Kind::String) {
        // The value is left unread; the loops test fatal before they touch the reader again.
        d.fatal = Error{"Time.UnmarshalJSON: input is not a JSON string"};
        return;
    }
    const std::string text = d.reader.readString();
    if (auto t = parseRFC3339(text)) {
        v = *t;
    } else {
        d.fatal = Error{"parsing time \"" + text + "\" in field " + std::string(field) +
                        ": not an RFC 3339 time"};
    }
}

void encodeValue(Writer& w, const std::string& v) { w.string(v); }
void encodeValue(Writer& w, bool v) { w.boolean(v); }
void encodeValue(Writer& w, double v) { w.number(v); }
void encodeValue(Writer& w, int64_t v) { w.integer(v); }
void encodeValue(Writer& w, uint64_t v) { w.unsignedInteger(v); }

void encodeValue(Writer& w, const ZonedTime& v) {
    const int64_t year = v.civil().year;
    if (year < 0 || year > 9999) {
        // Not representable in RFC 3339; the encoding as a whole fails.
        w.number(std::nan(""));
        return;
    }
    w.string(formatRFC3339(v));
}

StoredText openStored(std::string_view text, Kind want, std::string_view typeName) {
    StoredText out;
    out.text = skipByteOrderMark(text);
    if (Status valid = validate(out.text); !valid) {
        out.refused = valid.error();
        return out;
    }
    // Peeks through a temporary Reader, so out.text still starts at the whole value for the
    // caller's own reader.
    const Kind top = Reader(out.text).peek();
    if (top == Kind::Null)
        out.null = true;
    else if (top != want)
        out.refused = Error{"json: cannot unmarshal " + std::string(kindName(top)) + " into value of type " +
                            std::string(typeName)};
    return out;
}

}  // namespace vuko::json
