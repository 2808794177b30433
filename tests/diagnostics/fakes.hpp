// Fake system tools that record every call, so the tests can show what was
// (and what was not) started.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "diagnostics/tools.hpp"

namespace vuko::testing {

// For "dns" and "tcp" the arguments hold just the host, and port stays 0 for anything but "tcp".
struct ToolCall {
    std::string what;  // program name, "dns" or "tcp"
    std::vector<std::string> arguments;
    int port = 0;
    std::chrono::steady_clock::duration limit{};  // deadline minus the call's time
};

// Locked because a tool may be called on another thread than the one reading the log, as happens
// when a test goes through startNetworkTest.
class CallLog {
public:
    void add(ToolCall c) {
        std::lock_guard lock(m_);
        calls_.push_back(std::move(c));
    }
    // Returns a copy, so the caller can look through it without the lock while further calls are
    // added.
    std::vector<ToolCall> calls() const {
        std::lock_guard lock(m_);
        return calls_;
    }

private:
    mutable std::mutex m_;
    std::vector<ToolCall> calls_;
};

class FakeResolver final : public DnsResolver {
public:
    FakeResolver(std::shared_ptr<CallLog> log, Result<std::vector<std::string>> answer)
        : log_(std::move(log)), answer_(std::move(answer)) {}
    Result<std::vector<std::string>> lookup(std::string_view host, Deadline deadline) override {
        // The host is copied into a string, since the record outlives the view passed in.
        log_->add({"dns", {std::string(host)}, 0, deadline - std::chrono::steady_clock::now()});
        return answer_;
    }

private:
    std::shared_ptr<CallLog> log_;
    Result<std::vector<std::string>> answer_;
};

class FakeConnector final : public TcpConnector {
public:
    FakeConnector(std::shared_ptr<CallLog> log, Status answer)
        : log_(std::move(log)), answer_(std::move(answer)) {}
    Status connect(std::string_view host, int port, Deadline deadline) override {
        log_->add({"tcp", {std::string(host)}, port, deadline - std::chrono::steady_clock::now()});
        return answer_;
    }

private:
    std::shared_ptr<CallLog> log_;
    Status answer_;
};

// By default every tool succeeds; a test puts an Error into one field to make that tool fail.
struct FakeAnswers {
    Result<std::string> program = std::string("program output");
    Result<std::vector<std::string>> dns = std::vector<std::string>{"127.0.0.1"};
    Status tcp = Status::success();
};

inline std::shared_ptr<DiagnosticTools> fakeTools(const std::shared_ptr<CallLog>& log,
                                                  FakeAnswers answers = {}) {
    auto tools = std::make_shared<DiagnosticTools>();
    // The lambda holds its own copies of the log pointer and the answer, so the tools stay usable
    // after this function and its arguments are gone. The deadline is recorded but not waited for,
    // and the same answer is given on each call.
    tools->run = [log, out = answers.program](Deadline deadline, std::string_view program,
                                             const std::vector<std::string>& arguments) {
        log->add({std::string(program), arguments, 0, deadline - std::chrono::steady_clock::now()});
        return out;
    };
    tools->dns = std::make_shared<FakeResolver>(log, answers.dns);
    tools->tcp = std::make_shared<FakeConnector>(log, answers.tcp);
    return tools;
}

}  // namespace vuko::testing
