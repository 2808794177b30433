/*
 * The error is tested too, since CreateMutexW also returns a handle for an existing mutex.
 */
#include "core/single_instance.hpp"

namespace vuko {

bool onlyInstance(bool gotHandle, uint32_t lastError) {
    return gotHandle && lastError != kErrorAlreadyExists;
}

}  // namespace vuko
