// The program icon with the real resource linked in, and the cache rules
// with a loader that counts.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "desktop/program_icon_windows.hpp"

namespace vuko {
namespace {

// Wraps loader callbacks so a test can see how often each one ran. The counters are atomic because
// one test loads from two threads. The lambdas hold this, so the object has to stay in place and
// outlive every use of its loader.
struct countingLoader {
    std::atomic<int> imageLoads{0}, iconLoads{0}, destroyed{0};
    IconLoader loader;

    // Either callback can be replaced alone, and the one left out is the system's own. Tests use
    // this to make scaling fail, or to hold a load back, while the rest still handles real icons.
    explicit countingLoader(std::function<HICON(HMODULE, int32_t)> image = systemIconLoader().loadImage,
                            std::function<HICON(HMODULE)> icon = systemIconLoader().loadIcon) {
        loader.loadImage = [this, image](HMODULE m, int32_t size) {
            ++imageLoads;
            return image(m, size);
        };
        loader.loadIcon = [this, icon](HMODULE m) {
            ++iconLoads;
            return icon(m);
        };
        // Really destroys the handle besides counting, so an icon dropped by the cache code does
        // not leak.
        loader.destroy = [this](HICON h) {
            ++destroyed;
            DestroyIcon(h);
        };
    }
};

// The cache is keyed by size, so 48 must not be answered with the handle kept for 32. Measuring
// the bitmap shows that the larger icon really has 48 pixels and is not the default size under
// another handle.
TEST(ProgramIcon, SameHandleForTheSameSize) {
    ProgramIcons icons;
    const HICON first = icons.at(32);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(icons.at(32), first);
    const HICON large = icons.at(48);
    ASSERT_NE(large, nullptr);
    EXPECT_NE(large, first);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(large, &info));
    BITMAP colour{};
    // An icon without a colour bitmap has only its mask, whose width is the icon's width too.
    // GetIconInfo hands out copies of both bitmaps, which the caller must delete.
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, 48);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
}

// The fallback must stay unused while the scaled load succeeds, hence zero iconLoads. A second
// call for 32 adds no load, but 16 is a new key and brings the count to two.
TEST(ProgramIcon, LoadsOncePerSize) {
    iconCache cache;
    countingLoader counting;
    const HICON a = loadProgramIcon(cache, 32, counting.loader);
    const HICON b = loadProgramIcon(cache, 32, counting.loader);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(counting.imageLoads, 1);
    EXPECT_EQ(counting.iconLoads, 0);
    loadProgramIcon(cache, 16, counting.loader);
    EXPECT_EQ(counting.imageLoads, 2);
}

// The fallback's result is stored under the requested size, 40, so the second call finds it and
// tries neither loader again.
TEST(ProgramIcon, FallsBackToTheDefaultSizeWhenScalingFails) {
    iconCache cache;
    countingLoader counting([](HMODULE, int32_t) { return HICON(nullptr); });
    const HICON icon = loadProgramIcon(cache, 40, counting.loader);
    EXPECT_NE(icon, nullptr);
    EXPECT_EQ(counting.iconLoads, 1);
    EXPECT_EQ(loadProgramIcon(cache, 40, counting.loader), icon);
    EXPECT_EQ(counting.iconLoads, 1);
}

// Waits until both threads have arrived. A plain mutex and condition
// variable: MinGW's std::latch (atomic wait) was seen to hang under Wine.
class twoThreadMeeting {
public:
    // The second thread to arrive wakes the first and passes straight through, as its condition
    // already holds. The condition also guards against spurious wakeups. The count is not reset,
    // so an object serves for one meeting.
    void arriveAndWait() {
        std::unique_lock lock(mu_);
        if (++arrived_ == 2) cv_.notify_all();
        cv_.wait(lock, [&] { return arrived_ >= 2; });
    }

private:
    std::mutex mu_;
    std::condition_variable cv_;
    int arrived_ = 0;
};

TEST(ProgramIcon, TwoThreadsAtOnceGetOneHandleAndTheLoserIsDestroyed) {
    iconCache cache;
    // Both threads load before either inserts.
    twoThreadMeeting bothLoaded;
    // Neither load returns until both have run, so both threads have missed the cache before
    // either can insert. This needs loadProgramIcon to load outside any lock the two calls share:
    // otherwise the second thread could not arrive and the test would hang.
    countingLoader counting([&](HMODULE m, int32_t size) {
        const HICON icon = systemIconLoader().loadImage(m, size);
        bothLoaded.arriveAndWait();
        return icon;
    });
    // Each thread writes its own slot, and the slots are read after both joins, so they need no
    // lock.
    HICON seen[2] = {};
    std::thread first([&] { seen[0] = loadProgramIcon(cache, 32, counting.loader); });
    std::thread second([&] { seen[1] = loadProgramIcon(cache, 32, counting.loader); });
    first.join();
    second.join();
    ASSERT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(counting.imageLoads, 2);
    EXPECT_EQ(counting.destroyed, 1);
    EXPECT_EQ(cache.find(32), std::optional<HICON>(seen[0]));
}

// The handles are made-up numbers that are just compared and never reach Windows. An empty
// optional means the size was not tried yet, while a stored null means it was tried and failed,
// and that answer is kept as well.
TEST(IconCache, FirstInsertionWins) {
    iconCache cache;
    const HICON a = reinterpret_cast<HICON>(uintptr_t(0x10));
    const HICON b = reinterpret_cast<HICON>(uintptr_t(0x20));
    EXPECT_EQ(cache.find(5), std::nullopt);
    EXPECT_EQ(cache.insertUnlessPresent(5, nullptr), nullptr);
    EXPECT_EQ(cache.insertUnlessPresent(5, a), nullptr);  // a stored 0 stays
    EXPECT_EQ(cache.insertUnlessPresent(6, a), a);
    EXPECT_EQ(cache.insertUnlessPresent(6, b), a);
}

// The group directory and images as they are stored in the program file.
TEST(IconResource, GroupOneHoldsSevenPngImages) {
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC group = FindResourceExW(module, MAKEINTRESOURCEW(14), MAKEINTRESOURCEW(1),
                                        MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    ASSERT_NE(group, nullptr);
    const auto* dir = static_cast<const uint8_t*>(LockResource(LoadResource(module, group)));
    // A header of three 16-bit words, then 14 bytes for each of seven images: 6 + 98 = 104 bytes.
    ASSERT_EQ(SizeofResource(module, group), 6u + 7u * 14u);
    const auto word = [](const uint8_t* p) { return unsigned(p[0] | p[1] << 8); };
    EXPECT_EQ(word(dir), 0u);
    EXPECT_EQ(word(dir + 2), 1u);
    ASSERT_EQ(word(dir + 4), 7u);
    const unsigned sizes[] = {16, 24, 32, 48, 64, 128, 256};
    for (unsigned i = 0; i < 7; ++i) {
        const uint8_t* e = dir + 6 + 14 * i;
        // Width and height are single bytes, so 256 does not fit and is stored as 0, which is what
        // the remainder gives.
        EXPECT_EQ(e[0], sizes[i] % 256) << sizes[i];
        EXPECT_EQ(e[1], sizes[i] % 256);
        EXPECT_EQ(e[2], 0u);                // colour count
        EXPECT_EQ(word(e + 4), 0u);         // planes
        EXPECT_EQ(word(e + 6), 32u);        // bit count
        EXPECT_EQ(word(e + 12), i + 1);     // RT_ICON identifier
        const HRSRC image = FindResourceExW(module, MAKEINTRESOURCEW(3), MAKEINTRESOURCEW(i + 1),
                                            MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        ASSERT_NE(image, nullptr);
        const DWORD bytes = SizeofResource(module, image);
        EXPECT_EQ(bytes, DWORD(e[8] | e[9] << 8 | e[10] << 16 | e[11] << 24));
        const auto* png = static_cast<const uint8_t*>(LockResource(LoadResource(module, image)));
        // The signature takes 8 bytes and the IHDR chunk 25, together 33, so the reads below, up
        // to offset 25, stay inside the image.
        ASSERT_GT(bytes, 33u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(png) + 1, 3), "PNG");
        // PNG stores its numbers high byte first, unlike the icon directory, which word reads low
        // byte first.
        const auto be32 = [](const uint8_t* p) {
            return unsigned(p[0]) << 24 | unsigned(p[1]) << 16 | unsigned(p[2]) << 8 | p[3];
        };
        EXPECT_EQ(be32(png + 16), sizes[i]);  // IHDR width
        EXPECT_EQ(be32(png + 20), sizes[i]);  // height
        EXPECT_EQ(png[24], 8u);               // bit depth
        EXPECT_EQ(png[25], 6u);               // colour type RGBA
    }
}

}  // namespace
}  // namespace vuko
