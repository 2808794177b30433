/*
 * Pins down the JSON layer in both directions: which texts validate() accepts, how a Reader walks
 * a text, and what the Writer, formatNumber() and appendQuoted() produce. The two reader tests run
 * validate() on a text before they hand it to a Reader. Inputs and expected results mostly sit in
 * tables, and a loop reports a failing row together with its input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/json.hpp"

namespace vuko::json {
namespace {

TEST(JsonValidate, AcceptsValuesAndRefusesMalformedInput) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"{}", true},
        {" [1, -2.5e+3, true, false, null, \"a\\u00e9\\n\"] ", true},
        {"{\"a\":{\"b\":[{}]}}", true},
        {"", false},
        {"{", false},
        {"{\"a\":1,}", false},
        {"[1 2]", false},
        {"01", false},
        {"1.", false},
        {"-", false},
        {"tru", false},
        {"\"a\nb\"", false},  // raw control character in a string
        {"\"\\x\"", false},
        {"\"\\u12G4\"", false},
        {"{} {}", false},
        {"{\"a\" 1}", false},
        {"\xEF\xBB\xBF{}", false},  // a byte-order mark is not JSON
    };
    for (const Case& c : cases) EXPECT_EQ(validate(c.text).ok(), c.valid) << c.text;
}

TEST(JsonValidate, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    // The brackets balance, so depth is the only reason left to refuse this text.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const Status s = validate(deep);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, "exceeded max depth");
    // The limit is inclusive: exactly kMaxDepth nested arrays still pass.
    const std::string allowed = std::string(kMaxDepth, '[') + std::string(kMaxDepth, ']');
    EXPECT_TRUE(validate(allowed).ok());
}

TEST(JsonValidate, ErrorTextsNameTheProblem) {
    EXPECT_EQ(validate("").error().text, "unexpected end of JSON input");
    EXPECT_EQ(validate("x").error().text, "invalid character 'x' looking for beginning of value");
    EXPECT_EQ(validate("{} 1").error().text, "invalid character '1' after top-level value");
}

TEST(JsonReader, SkipsDeepValuesIteratively) {
    // The 9000 pairs sit inside one outer array, so 9001 levels have to be within kMaxDepth. The 7
    // behind them shows that skipValue() stops right after the matching bracket and not at an
    // inner one.
    const std::string deep = "[" + std::string(9000, '[') + std::string(9000, ']') + ",7]";
    ASSERT_TRUE(validate(deep).ok());
    Reader r(deep);
    r.beginArray();
    ASSERT_TRUE(r.nextElement());
    r.skipValue();
    ASSERT_TRUE(r.nextElement());
    EXPECT_EQ(r.readNumber(), "7");
    EXPECT_FALSE(r.nextElement());
}

TEST(JsonReader, UnescapesStringsAndReplacesBadSequences) {
    struct Case {
        std::string json;
        std::string text;
    };
    const Case cases[] = {
        {"\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\"", "a\"b\\c/d\b\f\n\r\t"},
        {"\"\\u00e7\\u011f\"", "\xC3\xA7\xC4\x9F"},
        {"\"\\ud83d\\ude00\"", "\xF0\x9F\x98\x80"},          // surrogate pair
        {"\"\\ud83d x\"", "\xEF\xBF\xBD x"},                  // lone high surrogate
        {"\"\\ude00\"", "\xEF\xBF\xBD"},                      // lone low surrogate
        {"\"a\xFF" "b\"", "a\xEF\xBF\xBD" "b"},               // invalid byte
        {"\"\xC3\"", "\xEF\xBF\xBD"},                         // truncated sequence
        {"\"\xED\xA0\x80\"", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // encoded surrogate
    };
    for (const Case& c : cases) {
        // validate() lets lone surrogates and invalid UTF-8 through; putting U+FFFD in their place
        // is the work of readString(). The encoded surrogate ED A0 80 gives three replacements,
        // one for each byte.
        ASSERT_TRUE(validate(c.json).ok()) << c.json;
        Reader r(c.json);
        EXPECT_EQ(r.readString(), c.text) << c.json;
    }
}

TEST(JsonWriter, NumbersUseShortestRoundTripFormWithoutExponentInTheMiddleRange) {
    struct Case {
        double v;
        const char* text;
    };
    // Apart from zero, plain digits are used from 1e-6 up to just below 1e21: 1e20 is written out
    // in full, while 1e21 and 1e-7 get an exponent.
    const Case cases[] = {
        {0, "0"},           {237.5, "237.5"},     {0.1, "0.1"},
        {-2.25, "-2.25"},   {1e20, "100000000000000000000"},
        {1e21, "1e+21"},    {1e-6, "0.000001"},   {1e-7, "1e-7"},
        {1.5e-10, "1.5e-10"}, {123456789.125, "123456789.125"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatNumber(c.v), c.text) << c.v;
}

TEST(JsonWriter, NonFiniteNumbersFailTheEncoding) {
    Writer w(false);
    // JSON has no NaN, so number() marks the writer as failed, and the caller learns of it through
    // failed().
    w.number(std::nan(""));
    EXPECT_TRUE(w.failed());
}

TEST(JsonWriter, EscapesHtmlCharactersSeparatorsAndInvalidUtf8) {
    std::string out;
    // The apostrophe, DEL (7F) and valid UTF-8 such as C3 A7 pass unchanged, while the stray FF
    // comes out as the six-character escape for U+FFFD, not as raw bytes.
    appendQuoted(out, "<a href='x'>&\"\\\x01\x7F\xE2\x80\xA8\xE2\x80\xA9\xFF\xC3\xA7");
    EXPECT_EQ(out,
              "\"\\u003ca href='x'\\u003e\\u0026\\\"\\\\\\u0001\x7F\\u2028\\u2029\\ufffd\xC3\xA7\"");
}

TEST(JsonWriter, IndentsTwoSpacesPerLevelAndKeepsEmptyContainersTight) {
    Writer w(true);
    w.beginObject();
    w.key("a");
    w.integer(1);
    w.key("list");
    w.beginArray();
    w.string("x");
    // As an array element the empty object gets its own line, but nothing is put between its
    // braces.
    w.beginObject();
    w.endObject();
    w.endArray();
    w.key("empty");
    w.beginArray();
    w.endArray();
    w.key("none");
    w.null();
    w.endObject();
    EXPECT_EQ(w.text(),
              "{\n  \"a\": 1,\n  \"list\": [\n    \"x\",\n    {}\n  ],\n  \"empty\": [],\n"
              "  \"none\": null\n}");
}

}  // namespace
}  // namespace vuko::json
