/*
 * Checks the order of program names and the name after which a full software list was cut.
 */
#include "core/software_order.hpp"

#include <gtest/gtest.h>

namespace vuko {
namespace {

TEST(ProgramOrder, LettersByTheirBaseThenCaseIgnoredAccentsKept) {
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"7-Zip", "Çay Saati", -1},        {"Çay Saati", "DISK ARACI", -1},
        {"DISK ARACI", "Dısk Aracı", -1},  {"internet gezgini", "İnternet Gezgini", -1},
        {"Wireshark", "WIRESHARK", 0},     {"Şirket", "şirket", 0},
        {"Spotify", "Ürün", -1},           {"Öğrenci", "Ozan", -1},
        {"App", "apple", -1},              {"", "a", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareProgramNames(c.a, c.b), c.order) << c.a << " / " << c.b;
        // Swapping the names has to flip the sign, or sorting with this comparison would be
        // undefined.
        EXPECT_EQ(compareProgramNames(c.b, c.a), -c.order) << c.b << " / " << c.a;
    }
}

TEST(ProgramOrder, AListOf120OrMoreWasCutAfterItsGreatestName) {
    std::vector<Software> list;
    // 119 entries are one short of the limit. The next one goes to the front, so taking the last
    // entry instead of the greatest would fail.
    for (int i = 0; i < 119; ++i) list.push_back({"P" + std::to_string(100 + i), ""});
    EXPECT_FALSE(cutAfter(list).has_value());
    EXPECT_FALSE(cutAfter(std::nullopt).has_value());
    list.insert(list.begin(), Software{"Z son", ""});  // an older record in another order
    EXPECT_EQ(cutAfter(list), "Z son");
}

}  // namespace
}  // namespace vuko
