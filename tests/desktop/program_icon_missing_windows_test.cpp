// A program file without the icon resource: every size answers 0, and once
// answered it is not tried again.
#include <gtest/gtest.h>

#include <atomic>

#include "desktop/program_icon_windows.hpp"

namespace vuko {
namespace {

TEST(ProgramIconMissing, ZeroForEverySize) {
    ProgramIcons icons;
    for (int32_t size : {16, 32, 48, 256}) {
        EXPECT_EQ(icons.at(size), nullptr) << size;
        EXPECT_EQ(icons.at(size), nullptr) << size;
    }
}

TEST(ProgramIconMissing, ZeroIsKeptWithoutNewAttempts) {
    iconCache cache;
    std::atomic<int> attempts{0};
    IconLoader loader = systemIconLoader();
    loader.loadImage = [&](HMODULE m, int32_t size) {
        ++attempts;
        return systemIconLoader().loadImage(m, size);
    };
    loader.loadIcon = [&](HMODULE m) {
        ++attempts;
        return systemIconLoader().loadIcon(m);
    };
    EXPECT_EQ(loadProgramIcon(cache, 32, loader), nullptr);
    EXPECT_EQ(attempts, 2);  // scaled image, then the default size
    EXPECT_EQ(loadProgramIcon(cache, 32, loader), nullptr);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(cache.find(32), std::optional<HICON>(nullptr));
}

}  // namespace
}  // namespace vuko
