#include "core/detached.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <future>

namespace vuko {
namespace {

TEST(StartDetached, RunsTheTask) {
    std::promise<int> ran;
    std::future<int> result = ran.get_future();
    ASSERT_TRUE(startDetached([&ran] { ran.set_value(7); }));
    EXPECT_EQ(result.get(), 7);
}

TEST(StartDetached, AFailedStartIsReportedInsteadOfEndingTheProgram) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Too little address space for a new thread's stack; the stacks of
        // earlier threads that the C library keeps are used up first by
        // tasks that never end.
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t limit = rlim_t(pages) * ::sysconf(_SC_PAGESIZE) + (1u << 20);
        const rlimit r{limit, limit};
        if (::setrlimit(RLIMIT_AS, &r) != 0) ::_exit(3);
        static std::promise<void> never;
        static std::shared_future<void> blocked = never.get_future().share();
        for (int i = 0; i < 1000; ++i)
            if (!startDetached([] { blocked.wait(); })) ::_exit(0);
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the failed start ended the program";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace vuko
