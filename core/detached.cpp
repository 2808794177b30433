#include "core/detached.hpp"

#include <exception>
#include <thread>

namespace vuko {

bool startDetached(std::function<void()> task) {
    try {
        std::thread(std::move(task)).detach();
        return true;
    } catch (const std::exception&) {
        // std::system_error when the system has no thread to give, or
        // bad_alloc for the thread's own state.
        return false;
    }
}

}  // namespace vuko
