/*
 * Checks how a network test's result and error are joined into one text, and that startNetworkTest
 * hands this text to its callback without holding up the caller. The callback fills a promise and
 * the test waits on its future, which turns the asynchronous answer into a string to compare. Fake
 * tools stand in for the network; the last test swaps one for a version that blocks until it is
 * released.
 */
#include "diagnostics/network_test.hpp"

#include <gtest/gtest.h>

#include <future>

#include "fakes.hpp"

namespace vuko {
namespace {

using namespace std::chrono_literals;

TEST(TestOutput, ResultAloneOrFollowedByTheError) {
    EXPECT_EQ(testOutput("ok", std::nullopt), "ok");
    EXPECT_EQ(testOutput("", std::nullopt), "");
    // The line break comes before the error even when the result is empty, so the text then starts
    // with "\n".
    EXPECT_EQ(testOutput("", Error{"tanınmayan test"}), "\ntanınmayan test");
    EXPECT_EQ(testOutput("a\nb", Error{"x"}), "a\nb\nx");
}

std::string runTask(NetworkTestKind kind, const std::string& target, int64_t port,
                    std::shared_ptr<const DiagnosticTools> tools) {
    // Shared because a promise can't be copied, while a lambda holding a shared_ptr can. It also
    // outlives this function if the callback comes after the wait has given up.
    auto output = std::make_shared<std::promise<std::string>>();
    std::future<std::string> got = output->get_future();
    startNetworkTest(kind, target, port, std::move(tools),
                     [output](std::string text) { output->set_value(std::move(text)); });
    if (got.wait_for(30s) != std::future_status::ready) return "<no output>";
    return got.get();
}

TEST(StartNetworkTest, HandsTheOutputOn) {
    auto log = std::make_shared<testing::CallLog>();
    EXPECT_EQ(runTask(NetworkTestKind::port, "::1", 443, testing::fakeTools(log)), "TCP bağlantısı başarılı: ::1:443");
    EXPECT_EQ(runTask(NetworkTestKind::port, "localhost", 0, testing::fakeTools(log)), "\nport 1-65535 arası olmalı");
    EXPECT_EQ(runTask(NetworkTestKind::ping, "a b", 443, testing::fakeTools(log)), "\nhedefte geçersiz karakter var");
    // Three runs but one logged call: port 0 and the target with a space are refused before a tool
    // is used.
    EXPECT_EQ(log->calls().size(), 1u);
}

TEST(StartNetworkTest, RunnerErrorFollowsAnEmptyLine) {
    auto log = std::make_shared<testing::CallLog>();
    testing::FakeAnswers answers;
    answers.program = Error{"tracert.exe: exit status 1: "};
    EXPECT_EQ(runTask(NetworkTestKind::trace, "127.0.0.1", 443, testing::fakeTools(log, answers)),
              "\ntracert.exe: exit status 1: ");
}

TEST(StartNetworkTest, DoesNotBlockTheCaller) {
    std::promise<void> release;
    std::shared_future<void> go = release.get_future().share();
    auto tools = std::make_shared<DiagnosticTools>(*testing::fakeTools(std::make_shared<testing::CallLog>()));
    // A shared_future can be copied into the lambda; a plain future could not.
    tools->run = [go](Deadline, std::string_view, const std::vector<std::string>&) {
        go.wait();
        return Result<std::string>(std::string("Reply from 127.0.0.1"));
    };
    auto output = std::make_shared<std::promise<std::string>>();
    std::future<std::string> got = output->get_future();
    // If the ping ran on this thread, the call would never return, since the release comes further
    // down.
    startNetworkTest(NetworkTestKind::ping, "127.0.0.1", 443, tools,
                     [output](std::string text) { output->set_value(std::move(text)); });
    tools.reset();  // the task keeps its own reference
    // The call has returned while the ping is still held.
    EXPECT_EQ(got.wait_for(0ms), std::future_status::timeout);
    release.set_value();
    ASSERT_EQ(got.wait_for(30s), std::future_status::ready);
    EXPECT_EQ(got.get(), "Reply from 127.0.0.1");
}

}  // namespace
}  // namespace vuko
