/*
 * Checks, reads and writes JSON text. Validator goes over the text once, with its own stack of
 * open brackets instead of recursion, and reports the first error. Reader then moves a position
 * through the text with few checks of its own, so it relies on text that validate has accepted.
 * Writer appends to one output and keeps a flag for each open object or array, from which it
 * places commas and line breaks.
 */
#include "core/json.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/text.hpp"

namespace vuko::json {

namespace {

// Only JSON's four white-space characters count; std::isspace would also take vertical tab and
// form feed.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Names a byte for an error text. Bytes outside printable ASCII appear as hex, so the first byte
// of a two-byte letter gives '\xc3' and not a broken piece of UTF-8.
std::string quoteChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\'') return "'\\''";
    if (c == '"') return "'\"'";
    if (u >= 0x20 && u < 0x7F) return std::string("'") + c + "'";
    char buf[16];
    std::snprintf(buf, sizeof buf, "'\\x%02x'", u);
    return buf;
}

Error syntax(const std::string& what) { return Error{what}; }

class Validator {
public:
    explicit Validator(std::string_view s) : s_(s) {}

    Status run() {
        // The OrClose states hold only directly after an opening bracket, so empty containers pass
        // and a trailing comma does not. In "[1,]" the states run ValueOrClose, After, Value, and
        // Value refuses the closing bracket.
        enum State { Value, ValueOrClose, Key, KeyOrClose, After };
        std::vector<char> stack;
        State st = Value;
        for (;;) {
            skipSpace();
            if (st == After) {
                // With no container open the top-level value is complete, and only white space may
                // follow it.
                if (stack.empty()) {
                    if (i_ != s_.size())
                        return syntax("invalid character " + quoteChar(s_[i_]) +
                                      " after top-level value");
                    return Status::success();
                }
                if (i_ == s_.size()) return eof();
                const char c = s_[i_++];
                // The innermost open bracket decides which characters fit. Closing it leaves st at
                // After, since the closed container is itself a finished value of its parent.
                if (stack.back() == '{') {
                    if (c == ',') st = Key;
                    else if (c == '}') stack.pop_back();
                    else
                        return syntax("invalid character " + quoteChar(c) +
                                      " after object key:value pair");
                } else {
                    if (c == ',') st = Value;
                    else if (c == ']') stack.pop_back();
                    else
                        return syntax("invalid character " + quoteChar(c) +
                                      " after array element");
                }
                continue;
            }
            if (i_ == s_.size()) return eof();
            const char c = s_[i_];
            if (st == Key || st == KeyOrClose) {
                if (st == KeyOrClose && c == '}') {
                    ++i_;
                    stack.pop_back();
                    st = After;
                    continue;
                }
                if (c != '"')
                    return syntax("invalid character " + quoteChar(c) +
                                  " looking for beginning of object key string");
                if (Status r = string(); !r) return r;
                skipSpace();
                if (i_ == s_.size()) return eof();
                if (s_[i_] != ':')
                    return syntax("invalid character " + quoteChar(s_[i_]) + " after object key");
                ++i_;
                st = Value;
                continue;
            }
            if (st == ValueOrClose && c == ']') {
                ++i_;
                stack.pop_back();
                st = After;
                continue;
            }
            if (c == '{' || c == '[') {
                // Tested before the push, so at most kMaxDepth containers are open at once.
                if (stack.size() >= kMaxDepth) return syntax("exceeded max depth");
                stack.push_back(c);
                ++i_;
                st = c == '{' ? KeyOrClose : ValueOrClose;
                continue;
            }
            // The first character picks the rule and is not consumed here; each helper starts on
            // it and leaves i_ just past the value.
            Status r = c == '"'                ? string()
                       : (c == '-' || isDigit(c)) ? number()
                       : c == 't'              ? literal("true")
                       : c == 'f'              ? literal("false")
                       : c == 'n'              ? literal("null")
                                               : Status(syntax("invalid character " + quoteChar(c) +
                                                    " looking for beginning of value"));
            if (!r) return r;
            st = After;
        }
    }

private:
    Status eof() { return syntax("unexpected end of JSON input"); }
    void skipSpace() {
        while (i_ < s_.size() && isSpace(s_[i_])) ++i_;
    }
    Status string() {
        ++i_;  // opening quote
        while (i_ < s_.size()) {
            const char c = s_[i_++];
            if (c == '"') return Status::success();
            // Without the cast, bytes from 0x80 up would be negative where char is signed and
            // would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return syntax("invalid character " + quoteChar(c) + " in string literal");
            if (c == '\\') {
                if (i_ == s_.size()) return eof();
                const char e = s_[i_++];
                if (e == 'u') {
                    for (int k = 0; k < 4; ++k) {
                        if (i_ == s_.size()) return eof();
                        if (!isHex(s_[i_]))
                            return syntax("invalid character " + quoteChar(s_[i_]) +
                                          " in \\u hexadecimal character escape");
                        ++i_;
                    }
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    return syntax("invalid character " + quoteChar(e) + " in string escape code");
                }
            }
        }
        return eof();
    }
    // Requires at least one digit, so "-", "1." and "1e+" fail at the point where the digit is
    // due.
    Status digits() {
        if (i_ == s_.size()) return eof();
        if (!isDigit(s_[i_]))
            return syntax("invalid character " + quoteChar(s_[i_]) + " in numeric literal");
        while (i_ < s_.size() && isDigit(s_[i_])) ++i_;
        return Status::success();
    }
    Status number() {
        if (s_[i_] == '-') ++i_;
        if (i_ == s_.size()) return eof();
        // A leading zero ends the integer part. In "01" the number stops after 0, and run then
        // refuses the 1 as a character after the value.
        if (s_[i_] == '0') {
            ++i_;
        } else if (Status r = digits(); !r) {
            return r;
        }
        if (i_ < s_.size() && s_[i_] == '.') {
            ++i_;
            if (Status r = digits(); !r) return r;
        }
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
            ++i_;
            if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
            if (Status r = digits(); !r) return r;
        }
        return Status::success();
    }
    // Compared letter by letter so that the error is exact: "tru" is an unexpected end, while
    // "trx" names the x.
    Status literal(std::string_view word) {
        for (char w : word) {
            if (i_ == s_.size()) return eof();
            if (s_[i_] != w)
                return syntax("invalid character " + quoteChar(s_[i_]) + " in literal " +
                              std::string(word));
            ++i_;
        }
        return Status::success();
    }

    std::string_view s_;
    size_t i_ = 0;
};

int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

}  // namespace

Status validate(std::string_view text) { return Validator(text).run(); }

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Null: return "null";
        case Kind::Bool: return "bool";
        case Kind::Number: return "number";
        case Kind::String: return "string";
        case Kind::Array: return "array";
        case Kind::Object: return "object";
    }
    return "value";
}

void Reader::skipSpace() {
    while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
}

// Judges by the first character and consumes only white space. A value must come next; in
// validated text whatever the other cases leave over is a minus sign or a digit.
Kind Reader::peek() {
    skipSpace();
    switch (s_[pos_]) {
        case 'n': return Kind::Null;
        case 't': case 'f': return Kind::Bool;
        case '"': return Kind::String;
        case '[': return Kind::Array;
        case '{': return Kind::Object;
        default: return Kind::Number;
    }
}

void Reader::readNull() {
    skipSpace();
    pos_ += 4;
}

bool Reader::readBool() {
    skipSpace();
    const bool v = s_[pos_] == 't';
    pos_ += v ? 4 : 5;
    return v;
}

// Returns the digits as written, without conversion, so a large integer loses no precision here.
// The loop need not check their order, which validate has already done.
std::string_view Reader::readNumber() {
    skipSpace();
    const size_t start = pos_;
    while (pos_ < s_.size() && (isDigit(s_[pos_]) || s_[pos_] == '-' || s_[pos_] == '+' ||
                                s_[pos_] == '.' || s_[pos_] == 'e' || s_[pos_] == 'E'))
        ++pos_;
    return s_.substr(start, pos_ - start);
}

std::string Reader::readString() {
    skipSpace();
    ++pos_;
    std::string out;
    for (;;) {
        const char c = s_[pos_];
        if (c == '"') {
            ++pos_;
            return out;
        }
        if (c != '\\') {
            // A run of ASCII needs no decoding: taken at once.
            size_t end = pos_;
            while (end < s_.size() && s_[end] != '"' && s_[end] != '\\' &&
                   static_cast<unsigned char>(s_[end]) < 0x80)
                ++end;
            if (end > pos_) {
                out.append(s_.substr(pos_, end - pos_));
                pos_ = end;
                continue;
            }
            // The byte here is 0x80 or above. An invalid sequence is replaced instead of refused,
            // because validate lets such bytes through.
            const DecodedRune d = decodeRune(s_, pos_);
            if (d.valid)
                out.append(s_.substr(pos_, d.size));
            else
                appendUtf8(out, kReplacementChar);
            pos_ += d.size;
            continue;
        }
        const char e = s_[pos_ + 1];
        pos_ += 2;
        switch (e) {
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                // Reads four digits without moving pos_, so the second half of a pair can be
                // examined and left in place.
                auto hex4 = [&](size_t at) {
                    char32_t v = 0;
                    for (size_t k = 0; k < 4; ++k) v = v * 16 + hexValue(s_[at + k]);
                    return v;
                };
                char32_t r = hex4(pos_);
                pos_ += 4;
                if (r >= 0xD800 && r <= 0xDBFF) {
                    // The six characters are the backslash, the u and four digits; the bound keeps
                    // the look ahead inside the text.
                    if (pos_ + 6 <= s_.size() && s_[pos_] == '\\' && s_[pos_ + 1] == 'u') {
                        const char32_t lo = hex4(pos_ + 2);
                        if (lo >= 0xDC00 && lo <= 0xDFFF) {
                            r = 0x10000 + ((r - 0xD800) << 10) + (lo - 0xDC00);
                            pos_ += 6;
                        } else {
                            r = kReplacementChar;
                        }
                    } else {
                        r = kReplacementChar;
                    }
                } else if (r >= 0xDC00 && r <= 0xDFFF) {
                    // A low half reached here had no high half before it.
                    r = kReplacementChar;
                }
                appendUtf8(out, r);
                break;
            }
            default: out += e; break;  // " \ /
        }
    }
}

void Reader::beginObject() {
    skipSpace();
    ++pos_;
    first_ = true;
}

// Leaves the reader just past the colon, so the caller must read or skip exactly one value before
// the next call. False means that the closing brace was consumed and the object is finished.
bool Reader::nextKey(std::string& key) {
    skipSpace();
    if (s_[pos_] == '}') {
        ++pos_;
        return false;
    }
    if (s_[pos_] == ',') ++pos_;
    key = readString();
    skipSpace();
    ++pos_;  // colon
    return true;
}

void Reader::beginArray() {
    skipSpace();
    ++pos_;
}

// Moves to the next element without reading it; the caller must consume exactly one value before
// calling again. False means that the closing bracket was consumed.
bool Reader::nextElement() {
    skipSpace();
    if (s_[pos_] == ']') {
        ++pos_;
        return false;
    }
    if (s_[pos_] == ',') ++pos_;
    return true;
}

// Steps over one value of any kind. Both kinds of bracket share one depth, which is enough because
// validated text closes them in order. For {"a":[1]} the depth goes 1, 2, 1, 0; a plain value
// leaves it at 0 and ends after one pass.
void Reader::skipValue() {
    skipSpace();
    size_t depth = 0;
    do {
        skipSpace();
        const char c = s_[pos_];
        if (c == '{' || c == '[') {
            ++depth;
            ++pos_;
        } else if (c == '}' || c == ']') {
            --depth;
            ++pos_;
        } else if (c == ',' || c == ':') {
            ++pos_;
        } else if (c == '"') {
            // Strings are passed over whole so that brackets inside them are not counted. A
            // backslash takes the next character with it, so an escaped quote does not end the
            // string.
            ++pos_;
            while (s_[pos_] != '"') pos_ += s_[pos_] == '\\' ? 2 : 1;
            ++pos_;
        } else if (c == 't' || c == 'n') {
            pos_ += 4;
        } else if (c == 'f') {
            pos_ += 5;
        } else {
            readNumber();
        }
    } while (depth > 0);
}

// ---- writing ----

std::string formatNumber(double v) {
    char buf[64];
    const double a = std::fabs(v);
    // Numbers from 1e-6 up to just below 1e21 are written without an exponent, as JavaScript does;
    // zero is kept out of the small case and is written as 0.
    if (a != 0 && (a < 1e-6 || a >= 1e21)) {
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
        std::string s(buf, r.ptr);
        const size_t n = s.size();
        // to_chars writes at least two exponent digits, so 1e-07 is shortened to 1e-7. Positive
        // exponents start at 21 here and have no leading zero.
        if (n >= 4 && s[n - 4] == 'e' && s[n - 3] == '-' && s[n - 2] == '0') s.erase(n - 2, 1);
        return s;
    }
    // Without a precision, to_chars gives the shortest digits that read back as the same double:
    // 0.1 stays 0.1.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

void appendQuoted(std::string& out, std::string_view s) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    if (c < 0x20 || c == '<' || c == '>' || c == '&') {
                        out += "\\u00";
                        out += hex[c >> 4];
                        out += hex[c & 0xF];
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        const DecodedRune d = decodeRune(s, i);
        if (!d.valid) {
            // Written as an escape, so the broken bytes do not reach the output.
            out += "\\ufffd";
        } else if (d.rune == 0x2028 || d.rune == 0x2029) {
            // These two separators are allowed in JSON strings, but older JavaScript took them for
            // line ends inside a literal.
            out += d.rune == 0x2028 ? "\\u2028" : "\\u2029";
        } else {
            out.append(s.substr(i, d.size));
        }
        i += d.size;
    }
    out += '"';
}

// hasElement_ has one entry for each open container, so its size is the nesting depth: two spaces
// for each level.
void Writer::newline() {
    out_ += '\n';
    out_.append(2 * hasElement_.size(), ' ');
}

// Runs before each key and value to place the comma. In {"a":1,"b":2} the key a sets the flag, the
// 1 follows its key and gets no comma, and the key b finds the flag set and writes one.
void Writer::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (hasElement_.empty()) return;
    if (hasElement_.back()) out_ += ',';
    hasElement_.back() = true;
    if (indented_) newline();
}

void Writer::beginObject() {
    beforeValue();
    out_ += '{';
    // Pushed after beforeValue, so that the comma in front of the brace is decided by the parent's
    // flag.
    hasElement_.push_back(false);
}

void Writer::endObject() {
    const bool any = hasElement_.back();
    // Popped before the line break, so the closing brace is indented like the line that opened it.
    // An empty object gets no break and stays {}.
    hasElement_.pop_back();
    if (any && indented_) newline();
    out_ += '}';
}

void Writer::beginArray() {
    beforeValue();
    out_ += '[';
    hasElement_.push_back(false);
}

void Writer::endArray() {
    const bool any = hasElement_.back();
    hasElement_.pop_back();
    if (any && indented_) newline();
    out_ += ']';
}

void Writer::key(std::string_view k) {
    beforeValue();
    appendQuoted(out_, k);
    out_ += indented_ ? ": " : ":";
    // Tells the next beforeValue that the value belongs to this key and needs neither comma nor
    // new line.
    afterKey_ = true;
}

void Writer::string(std::string_view s) {
    beforeValue();
    appendQuoted(out_, s);
}

void Writer::boolean(bool b) {
    beforeValue();
    out_ += b ? "true" : "false";
}

void Writer::null() {
    beforeValue();
    out_ += "null";
}

void Writer::integer(int64_t v) {
    beforeValue();
    out_ += std::to_string(v);
}

// Kept apart from integer because values above 2^63 - 1 do not fit an int64_t.
void Writer::unsignedInteger(uint64_t v) {
    beforeValue();
    out_ += std::to_string(v);
}

void Writer::number(double v) {
    beforeValue();
    // JSON has no NaN or infinity. null keeps the text well formed, and failed_ records that a
    // value was lost.
    if (!std::isfinite(v)) {
        failed_ = true;
        out_ += "null";
        return;
    }
    out_ += formatNumber(v);
}

}  // namespace vuko::json
