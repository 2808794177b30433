/*
 * Pins the text helpers to exact bytes: trimming, UTF-8 to UTF-16 and back, cutting, and
 * capitalising. Malformed input is part of the contract: trimming keeps a bad byte, while
 * conversion replaces it.
 */
#include <gtest/gtest.h>

#include "core/text.hpp"

namespace vuko {
namespace {

TEST(Text, TrimSpaceRemovesUnicodeWhiteSpaceAtBothEnds) {
    EXPECT_EQ(trimSpace("  word\r\n"), "word");
    // The bytes are a no-break space, an ideographic space and, at the end, a line separator.
    EXPECT_EQ(trimSpace("\xC2\xA0\xE3\x80\x80 Bilinmiyor\t\xE2\x80\xA8"), "Bilinmiyor");
    EXPECT_EQ(trimSpace("\xE2\x80\x8B" "x"), "\xE2\x80\x8B" "x");  // zero-width space is not white space
    EXPECT_EQ(trimSpace(" \xFF "), "\xFF");
    EXPECT_EQ(trimSpace("   "), "");
}

TEST(Text, Utf16RoundTripAndReplacement) {
    const std::string s = "Ağ \xF0\x9F\x98\x80 İ";
    EXPECT_EQ(fromUtf16(toUtf16(s)), s);
    EXPECT_EQ(toUtf16("\xFF").size(), 1u);
    EXPECT_EQ(toUtf16("\xFF")[0], u'\xFFFD');
    // A high surrogate with no low one after it becomes U+FFFD, and the letter behind it survives.
    const std::u16string lone = {0xD800, u'a'};
    EXPECT_EQ(fromUtf16(lone), "\xEF\xBF\xBD" "a");
}

TEST(Text, CutCountsBytesNotCharacters) {
    EXPECT_EQ(cutWithEllipsis("abc", 3), "abc");
    EXPECT_EQ(cutWithEllipsis("abcd", 3), "abc\xE2\x80\xA6");
    // Each ç takes two bytes, so three bytes end after the first byte of the second ç.
    EXPECT_EQ(cutWithEllipsis("\xC3\xA7\xC3\xA7", 3), "\xC3\xA7\xC3\xE2\x80\xA6");
}

TEST(Text, SentenceStartsCapitalisesEachSentenceInTurkish) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"autostart kaydı yazılamadı: erişim engellendi", "Autostart kaydı yazılamadı: erişim engellendi"},
        {"ilk deneme", "İlk deneme"},
        {"ışık yok", "Işık yok"},
        {"çalışan EXE değişmez. yeniden deneyin. şimdi! ödeme? üç", "Çalışan EXE değişmez. Yeniden deneyin. Şimdi! Ödeme? Üç"},
        {"Zaten büyük. 1.1.1.1 yanıt vermedi", "Zaten büyük. 1.1.1.1 yanıt vermedi"},
        {"C:\\Program Files\\a.exe bulunamadı", "C:\\Program Files\\a.exe bulunamadı"},
        {"\"x\" yok", "\"x\" yok"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(sentenceStarts(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace vuko
