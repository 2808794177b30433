/*
 * Checks two decisions of a starting program without real mutexes, windows or waiting: whether a
 * mutex wait made it the only instance, and how it deals with one that already runs. For the
 * second, a scripted instance supplies the callbacks that try the mutex, ask the window, pause and
 * tell the time. Trying the mutex moves the script on, so the window's answer belongs to the same
 * look. Pauses advance a fake clock, so running out of patience takes no real time.
 */
#include "core/single_instance.hpp"

#include <gtest/gtest.h>

#include <deque>

namespace vuko {
namespace {

using namespace std::chrono_literals;

// An abandoned wait still hands over ownership, so it counts like a normal one. A handle alone
// proves nothing: with a timeout or a failed wait the mutex belongs to someone else or to nobody
// known.
TEST(SingleInstance, OnlyAWaitThatTookTheMutexMakesTheOnlyInstance) {
    const struct {
        const char* name;
        bool gotHandle;
        uint32_t waitResult;
        bool only;
    } cases[] = {
        {"taken", true, kWaitObject0, true},
        {"taken from an owner that ended without releasing it", true, kWaitAbandoned, true},
        {"owned by the running instance", true, kWaitTimeout, false},
        {"the wait failed", true, kWaitFailed, false},
        {"no handle: made elevated or by another account", false, kWaitFailed, false},
    };
    for (const auto& c : cases) EXPECT_EQ(onlyInstance(c.gotHandle, c.waitResult), c.only) << c.name;
}

// The running instance as a script of what each look finds: whether its
// mutex is free, and what its window answers. Every look begins with the
// try to take the mutex; after the script, each look finds what the last
// one did. Time passes only in pauses, as in the real poll.
struct ScriptedInstance {
    struct Look {
        bool ended;
        ShowAnswer answer;
    };
    std::deque<Look> looks;
    Look current{false, ShowAnswer::NoWindow};
    std::chrono::steady_clock::time_point clock{};
    std::chrono::milliseconds paused{0};
    int asked = 0;

    // The callbacks keep a pointer to this object, so it must outlive the contact and stay where
    // it is.
    InstanceContact contact() {
        return InstanceContact{[this] {
                                   if (!looks.empty()) current = looks.front(), looks.pop_front();
                                   return current.ended;
                               },
                               [this] { return ++asked, current.answer; },
                               [this](std::chrono::milliseconds d) { clock += d, paused += d; },
                               [this] { return clock; }};
    }
};

TEST(SingleInstance, ASecondStartShowsWaitsForOrTakesOverTheRunningInstance) {
    using L = ScriptedInstance::Look;
    const struct {
        const char* name;
        std::deque<L> looks;
        RunningInstance outcome;
        // Sum of the pauses asked for. Three looks have two pauses between them, 200 ms together;
        // an outcome at the first look needs none.
        std::chrono::milliseconds paused;
    } cases[] = {
        {"its window shows at once", {{false, ShowAnswer::Shown}}, RunningInstance::Shown, 0ms},
        {"still loading: its window comes later",
         {{false, ShowAnswer::NoWindow}, {false, ShowAnswer::NoWindow}, {false, ShowAnswer::Shown}},
         RunningInstance::Shown, 200ms},
        {"ending: it says so, then its window goes, then the mutex is free",
         {{false, ShowAnswer::Ending}, {false, ShowAnswer::NoWindow}, {true, ShowAnswer::NoWindow}},
         RunningInstance::Ended, 200ms},
        {"it ended before the first look", {{true, ShowAnswer::NoWindow}}, RunningInstance::Ended, 0ms},
        {"elevated or hung: not waited for", {{false, ShowAnswer::Refused}}, RunningInstance::Unreachable, 0ms},
        {"a holder without a window that never ends", {{false, ShowAnswer::NoWindow}}, RunningInstance::Unreachable,
         kInstancePatience},
        {"an instance that says it is ending but never goes", {{false, ShowAnswer::Ending}},
         RunningInstance::Unreachable, kInstancePatience},
    };
    for (const auto& c : cases) {
        ScriptedInstance instance;
        instance.looks = c.looks;
        EXPECT_EQ(meetRunningInstance(instance.contact()), c.outcome) << c.name;
        EXPECT_EQ(instance.paused, c.paused) << c.name;
    }
}

TEST(SingleInstance, AnInstanceThatEndedIsNotAskedToShowItself) {
    ScriptedInstance instance;
    instance.looks = {{false, ShowAnswer::Ending}, {true, ShowAnswer::Ending}};
    EXPECT_EQ(meetRunningInstance(instance.contact()), RunningInstance::Ended);
    // Two looks but one question: the second look finds the mutex free and stops before asking the
    // window.
    EXPECT_EQ(instance.asked, 1);
}

}  // namespace
}  // namespace vuko
