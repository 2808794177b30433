// JSON tokenising: a validator, a pull reader over validated text, and a
// writer. The binding of records to keys is in core/json_bind.hpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace vuko::json {

// Deeper input is refused as a whole, like any other syntax error.
constexpr size_t kMaxDepth = 10000;

// Checks that text is exactly one JSON value, white space around it allowed.
// Iterative, so no nesting depth can exhaust the stack.
Status validate(std::string_view text);

enum class Kind { Null, Bool, Number, String, Array, Object };

const char* kindName(Kind k);

// Reads text that validate() accepted; it does not re-check the grammar.
class Reader {
public:
    explicit Reader(std::string_view validated) : s_(validated) {}

    Kind peek();
    void readNull();
    bool readBool();
    std::string_view readNumber();  // the literal as written
    std::string readString();       // unescaped; bad UTF-8 and lone surrogates become U+FFFD

    void beginObject();
    // Reads the next key, or consumes the closing brace and returns false.
    bool nextKey(std::string& key);
    void beginArray();
    // Positions at the next element, or consumes the closing bracket.
    bool nextElement();

    // Skips one value of any depth without recursion.
    void skipValue();

    // Where the reader stands, to come back to a value's start and skip it.
    size_t offset() const { return pos_; }
    void seek(size_t offset) { pos_ = offset; }

private:
    void skipSpace();
    std::string_view s_;
    size_t pos_ = 0;
    bool first_ = false;
};

// Writes compact JSON, or indented like two-space MarshalIndent.
class Writer {
public:
    explicit Writer(bool indented) : indented_(indented) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view k);
    void string(std::string_view s);
    void boolean(bool b);
    void null();
    void integer(int64_t v);
    void unsignedInteger(uint64_t v);
    // Not-a-number and infinities cannot be written; they make the
    // whole encoding fail (see failed()).
    void number(double v);

    bool failed() const { return failed_; }
    const std::string& text() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    void beforeValue();
    void newline();
    std::string out_;
    bool indented_;
    bool failed_ = false;
    // Per open container: whether it has an element yet.
    std::vector<bool> hasElement_;
    bool afterKey_ = false;
};

// Shortest text that reads back to v; no exponent between 1e-6 and 1e21.
std::string formatNumber(double v);
// JSON string with the extra escapes of < > & U+2028 U+2029; bad UTF-8 as \ufffd.
void appendQuoted(std::string& out, std::string_view s);

}  // namespace vuko::json
