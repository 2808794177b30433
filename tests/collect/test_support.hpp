// Helpers shared by the collection tests.
#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "collect/audit.hpp"
#include "core/app.hpp"

namespace vuko::testing_support {

// An adapter's six texts: name, description, status, IPv4, MAC, link speed.
using AdapterTexts = std::array<std::string, 6>;
inline AdapterTexts texts(const Adapter& a) { return {a.Name, a.Description, a.Status, a.IPv4, a.MAC, a.LinkSpeed}; }

// An App whose data folder is a fresh temporary folder, removed afterwards.
class TempApp {
public:
    TempApp() {
        static int counter = 0;
        folder_ = std::filesystem::temp_directory_path() /
                  ("vuko-collect-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
                   "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder_);
        app_ = newAppAt(folder_.string());
    }
    ~TempApp() {
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    App& operator*() { return *app_; }
    App* operator->() { return app_.get(); }
    std::string folder() const { return folder_.string(); }

private:
    std::filesystem::path folder_;
    std::unique_ptr<App> app_;
};

// Waits for a condition that another thread makes true; false when it did
// not within the limit (a generous one: this checks, it does not time).
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

// A platform audit for scan() that tells when the audit task has fully
// ended: the task's copy of the function is destroyed only after the task
// has cleared scanning and released App::mu, so an App destroyed after
// ended() is never touched by the task.
struct TrackedAudit {
    PlatformAudit audit;  // hand this to scan() with std::move
    std::future<void> ended;

    bool endedWithin(std::chrono::seconds limit = std::chrono::seconds(60)) {
        return ended.wait_for(limit) == std::future_status::ready;
    }
};

inline TrackedAudit tracked(PlatformAudit audit) {
    struct EndSignal {
        std::promise<void> promise;
        ~EndSignal() { promise.set_value(); }
    };
    auto signal = std::make_shared<EndSignal>();
    std::future<void> ended = signal->promise.get_future();
    return {[audit = std::move(audit), signal] { return audit(); }, std::move(ended)};
}

inline bool scanning(App& app) {
    std::shared_lock lock(app.mu);
    return app.scanning;
}

}  // namespace vuko::testing_support
