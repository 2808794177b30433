// Whether this process may run as the one instance of its user's logon, and
// what a second start does about the instance it found.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace vuko {

// What WaitForSingleObject answers.
constexpr uint32_t kWaitObject0 = 0;
constexpr uint32_t kWaitAbandoned = 0x80;  // its owner ended without releasing it
constexpr uint32_t kWaitTimeout = 0x102;
constexpr uint32_t kWaitFailed = 0xFFFFFFFF;

// The instance is the process that owns the named mutex, from its start to
// its end: the mutex's mere existence would also count the handles of
// other starts that are looking at it. A handle that the wait took (also
// from an owner that ended) makes this the only instance; no handle at all
// (access denied when an elevated instance or another account made it, or
// any other failure) is taken as another instance running, so that two
// never write over each other's files.
bool onlyInstance(bool gotHandle, uint32_t waitResult);

// What the running instance said when asked to show its window.
enum class ShowAnswer {
    Shown,
    Ending,    // its user ended it: it is saving and going
    NoWindow,  // none yet (still loading its files) or none any more
    Refused,   // it could not be reached: elevated, another account, hung
};

// How a second start's meeting with the running instance ended.
enum class RunningInstance {
    Shown,        // its window was brought forward: this start ends
    Ended,        // it ended meanwhile and this start took the mutex
    Unreachable,  // neither, within the patience: this start says so
};

struct InstanceContact {
    std::function<bool()> takeOver;  // the mutex taken, now that its owner has ended
    std::function<ShowAnswer()> askToShow;
    std::function<void(std::chrono::milliseconds)> pause;
    std::function<std::chrono::steady_clock::time_point()> now;
};

// An instance that is still loading has no window yet, and one that is
// ending holds the mutex for a few seconds more: both are waited for, so a
// start right after the program was ended becomes the new instance instead
// of finding the old one's mutex.
inline constexpr std::chrono::seconds kInstancePatience{10};
inline constexpr std::chrono::milliseconds kInstancePoll{100};

RunningInstance meetRunningInstance(const InstanceContact& contact,
                                    std::chrono::milliseconds patience = kInstancePatience);

}  // namespace vuko
