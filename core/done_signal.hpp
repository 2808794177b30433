// A one-shot event: closed once, never reopened; can be tested without
// waiting and waited on together with a timeout.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vuko {

class DoneSignal {
public:
    // Returns true only for the call that actually closed it.
    bool close() {
        {
            std::lock_guard lock(m_);
            if (closed_) return false;
            closed_ = true;
        }
        cv_.notify_all();
        return true;
    }

    bool isClosed() const {
        std::lock_guard lock(m_);
        return closed_;
    }

    // Waits up to timeout; true when the signal is closed.
    template <class Rep, class Period>
    bool waitFor(std::chrono::duration<Rep, Period> timeout) const {
        std::unique_lock lock(m_);
        return cv_.wait_for(lock, timeout, [&] { return closed_; });
    }

    void wait() const {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return closed_; });
    }

private:
    mutable std::mutex m_;
    mutable std::condition_variable cv_;
    bool closed_ = false;
};

}  // namespace vuko
