/*
 * Runs the core's Windows helpers against the real system: conversion to and from wide text, the
 * single-instance mutex, the request to a running instance's window, the error text and the
 * program's path. A second thread plays the other instance for the mutex, and a window of the
 * test's own plays it for the request. The window test expects NoWindow at first, so it needs a
 * session where no running instance has its window open.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/single_instance_windows.hpp"
#include "core/win32_windows.hpp"

namespace vuko {
namespace {

TEST(U16, NulTextsCannotBePassedToWin32) {
    // The explicit length keeps the embedded NUL in the string. Win32 would stop there and see
    // only "a", so the conversion gives null, while an empty text gives a valid pointer to its
    // terminator.
    EXPECT_EQ(u16(std::string("a\0b", 3)).get(), nullptr);
    const U16 empty = u16("");
    ASSERT_NE(empty.get(), nullptr);
    EXPECT_EQ(empty.get()[0], L'\0');
    EXPECT_STREQ(u16("Ağ İ").get(), L"A\x011F \x0130");
}

TEST(U16, WideTextComesBackAsUtf8) {
    EXPECT_EQ(fromWide(L"Rurozi \x015F\x0131"), "Rurozi şı");
}

// The owner holds the mutex until its end, however it ends; a start that
// looks meanwhile is refused, and takes it once the owner is gone.
TEST(SingleInstance, TheMutexIsTheOwnersUntilItEndsThenTheNextStartsTakesIt) {
    std::mutex m;
    std::condition_variable cv;
    bool taken = false, end = false, firstTook = false;
    // A Windows mutex belongs to a thread, and its owner may take it again, so the refusal can
    // only be seen from a thread other than the owner.
    std::thread first([&] {
        InstanceMutex instance;
        const bool took = instance.take();
        std::unique_lock lock(m);
        firstTook = took, taken = true;
        cv.notify_all();
        cv.wait(lock, [&] { return end; });
        // Ends without releasing it, as a process does.
    });
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return taken; });
    }
    EXPECT_TRUE(firstTook);
    InstanceMutex second;
    EXPECT_FALSE(second.take());
    EXPECT_FALSE(second.take());
    {
        std::lock_guard lock(m);
        end = true;
    }
    cv.notify_all();
    // The join comes before the last attempt, since the first thread may own the mutex for as long
    // as it runs.
    first.join();
    EXPECT_TRUE(second.take());
}

// Answers the show request with what its user data holds.
LRESULT CALLBACK answeringProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kShowRequestMessage) return GetWindowLongPtrW(window, GWLP_USERDATA);
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(SingleInstance, TheRunningInstancesWindowIsAskedAndItsAnswerRead) {
    EXPECT_EQ(askRunningInstanceToShow(), ShowAnswer::NoWindow);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = answeringProcedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kDesktopWindowClass;
    ASSERT_TRUE(RegisterClassExW(&wc));
    HWND window = CreateWindowExW(0, kDesktopWindowClass, L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    ASSERT_TRUE(window);
    const struct {
        LRESULT answer;
        ShowAnswer read;
    } cases[] = {
        {kShowAnswerShown, ShowAnswer::Shown},
        {kShowAnswerEnding, ShowAnswer::Ending},
        {0, ShowAnswer::Refused},  // a hidden window that did not take the request
    };
    for (const auto& c : cases) {
        // No message loop is needed: the window belongs to this thread, and a message sent within
        // one thread calls the procedure directly.
        SetWindowLongPtrW(window, GWLP_USERDATA, c.answer);
        EXPECT_EQ(askRunningInstanceToShow(), c.read) << c.answer;
    }
    DestroyWindow(window);
    // The class is still registered here, so the answer depends on the window and not on its
    // class.
    EXPECT_EQ(askRunningInstanceToShow(), ShowAnswer::NoWindow);
    UnregisterClassW(kDesktopWindowClass, wc.hInstance);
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
