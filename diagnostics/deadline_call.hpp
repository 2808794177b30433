// A blocking call that cannot be cancelled (getaddrinfo), waited for only
// until a deadline. The call runs on a detached thread; its result lands in
// state shared with that thread, so a result that arrives after the waiter
// gave up is written into memory that is still alive, then freed with the
// thread's last reference.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "collect/runner.hpp"
#include "core/result.hpp"

namespace vuko {

// work must own everything it uses (capture by value): it may outlive the
// caller.
template <class T>
Result<T> callWithDeadline(std::function<Result<T>()> work, Deadline deadline, Error timedOut) {
    struct Shared {
        std::mutex m;
        std::condition_variable arrived;
        std::optional<Result<T>> result;
    };
    auto shared = std::make_shared<Shared>();
    try {
        std::thread([shared, work = std::move(work)] {
            Result<T> r = work();
            {
                std::lock_guard lock(shared->m);
                shared->result.emplace(std::move(r));
            }
            shared->arrived.notify_all();
        }).detach();
    } catch (const std::system_error& e) {
        return Error{std::string("iş parçacığı başlatılamadı: ") + e.what()};
    }
    std::unique_lock lock(shared->m);
    if (!shared->arrived.wait_until(lock, deadline, [&] { return shared->result.has_value(); }))
        return timedOut;
    return std::move(*shared->result);
}

}  // namespace vuko
