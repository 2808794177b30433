#include <gtest/gtest.h>

#include "collect/runner_output.hpp"

namespace vuko {
namespace {

// Code page 857 for the letters the cases use, as Turkish Windows has it.
std::string fromCp857(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        switch (c) {
            case 0x8D: out += "ı"; break;
            case 0x9F: out += "ş"; break;
            case 0xA7: out += "ğ"; break;
            case 0x98: out += "İ"; break;
            default: out += c < 0x80 ? std::string(1, char(c)) : std::string("?");
        }
    }
    return out;
}

TEST(ConsoleText, Utf8StaysOemIsDecodedAndTheMarkIsSkipped) {
    const struct {
        std::string bytes;
        bool cut;
        std::string want;
    } cases[] = {
        {"Reply from 127.0.0.1", false, "Reply from 127.0.0.1"},
        {"yanıtı", false, "yanıtı"},
        {"\xEF\xBB\xBF{\"computer\": \"PC\"}", false, "{\"computer\": \"PC\"}"},
        {"\xEF\xBB\xBFyan\x8Dt\x8D", false, "yanıtı"},
        {"yan\x8Dt\x8D", false, "yanıtı"},
        {"\x98stek zaman a\x9F\x8Dm\x8D", false, "İstek zaman aşımı"},
        // One byte of another code page makes the whole output that code page.
        {"ağ yan\x8Dt\x8D", false, "a?ş yanıtı"},
        // A character split by the output limit is dropped, not decoded.
        {"ağ\xC4", true, "ağ"},
        {"ağ\xE2\x80", true, "ağ"},
        {"ağ\xC4", false, "a?ş?"},
        {"", false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(consoleText(c.bytes, c.cut, fromCp857), c.want) << c.bytes;
}

TEST(ConsoleText, BoundTextsNameTheBound) {
    EXPECT_EQ(outputLimitText(), "çıktı 4 MiB sınırını aştı");
    EXPECT_EQ(runLimitText(kRunHiddenLimit), "30 saniyelik süre sınırı aşıldı");
    EXPECT_EQ(kOutputLimit, 4u * 1024 * 1024);
}

}  // namespace
}  // namespace vuko
