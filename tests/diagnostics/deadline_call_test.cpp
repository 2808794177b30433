#include "diagnostics/deadline_call.hpp"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace vuko {
namespace {

using namespace std::chrono_literals;

TEST(CallWithDeadline, ReturnsTheResultThatArrivesInTime) {
    Result<std::string> r = callWithDeadline<std::string>(
        [] { return Result<std::string>(std::string("done")); }, deadlineIn(10s), Error{"late"});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, "done");
}

TEST(CallWithDeadline, PassesTheWorksErrorOn) {
    Result<int> r = callWithDeadline<int>([] { return Result<int>(Error{"no such host"}); },
                                          deadlineIn(10s), Error{"late"});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text, "no such host");
}

// The work is held until the caller has given up; its result then lands in
// the shared state, which the work's thread still owns. Built with
// -fsanitize=address this would report any write into freed memory.
TEST(CallWithDeadline, LateResultDoesNotTouchTheCallersFrame) {
    std::promise<void> release;
    std::shared_future<void> go = release.get_future().share();
    std::promise<void> finished;
    std::future<void> workDone = finished.get_future();
    auto finishedPtr = std::make_shared<std::promise<void>>(std::move(finished));
    {
        Result<std::vector<std::string>> r = callWithDeadline<std::vector<std::string>>(
            [go, finishedPtr] {
                go.wait();
                // Set when this lambda (and the state it writes to) is done.
                struct Signal {
                    std::shared_ptr<std::promise<void>> p;
                    ~Signal() { p->set_value(); }
                } signal{finishedPtr};
                return Result<std::vector<std::string>>(std::vector<std::string>(1000, "late"));
            },
            deadlineIn(0ms), Error{"zaman aşımı"});
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().text, "zaman aşımı");
    }
    release.set_value();
    EXPECT_EQ(workDone.wait_for(30s), std::future_status::ready);
}

}  // namespace
}  // namespace vuko
