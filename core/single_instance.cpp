#include "core/single_instance.hpp"

namespace vuko {

bool onlyInstance(bool gotHandle, uint32_t waitResult) {
    return gotHandle && (waitResult == kWaitObject0 || waitResult == kWaitAbandoned);
}

RunningInstance meetRunningInstance(const InstanceContact& contact, std::chrono::milliseconds patience) {
    const auto deadline = contact.now() + patience;
    for (;;) {
        if (contact.takeOver()) return RunningInstance::Ended;
        switch (contact.askToShow()) {
            case ShowAnswer::Shown:
                return RunningInstance::Shown;
            case ShowAnswer::Refused:
                // An elevated or hung instance does not end by being waited for.
                return RunningInstance::Unreachable;
            case ShowAnswer::Ending:
            case ShowAnswer::NoWindow:
                break;
        }
        if (contact.now() >= deadline) return RunningInstance::Unreachable;
        contact.pause(kInstancePoll);
    }
}

}  // namespace vuko
