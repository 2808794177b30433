/*
 * Checks the small Win32 helpers: text conversion in both directions, the single instance mutex,
 * system error texts and the program's own path.
 */
#include <gtest/gtest.h>

#include "core/single_instance_windows.hpp"
#include "core/win32_windows.hpp"

namespace vuko {
namespace {

TEST(U16, NulTextsCannotBePassedToWin32) {
    // The explicit length 3 keeps the NUL inside the string; a plain literal would end at "a".
    EXPECT_EQ(u16(std::string("a\0b", 3)).get(), nullptr);
    const U16 empty = u16("");
    ASSERT_NE(empty.get(), nullptr);
    EXPECT_EQ(empty.get()[0], L'\0');
    EXPECT_STREQ(u16("Ağ İ").get(), L"A\x011F \x0130");
}

TEST(U16, WideTextComesBackAsUtf8) {
    EXPECT_EQ(fromWide(L"Rurozi \x015F\x0131"), "Rurozi şı");
}

TEST(SingleInstance, TheSecondHolderOfTheMutexIsRefused) {
    EXPECT_TRUE(takeSingleInstance());
    // The first call's hold is still in place, even for the same process.
    EXPECT_FALSE(takeSingleInstance());
}

TEST(Win32Errors, TheSystemTextIsUsedWithoutLineEnd) {
    const std::string text = win32ErrorText(ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text.back(), '\n');
}

TEST(OwnPath, NamesThisTestProgram) {
    EXPECT_NE(ownProgramPath().find("core_windows_tests"), std::string::npos);
}

}  // namespace
}  // namespace vuko
