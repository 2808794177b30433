// Starting a task on a thread of its own, for callers that must not end the
// program when the system cannot start one (inside window procedures).
#pragma once

#include <functional>

namespace vuko {

// Starts task on a detached thread. False when no thread could be started;
// the task has then not run and the caller does its work another way.
bool startDetached(std::function<void()> task);

}  // namespace vuko
