// A TCP listener on 127.0.0.1 opened by a test, and a port known to be closed.
#pragma once

#include <memory>

namespace vuko::testing {

class LoopbackListener {
public:
    LoopbackListener();  // on a free port chosen by the system
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    bool ok() const;
    int port() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A port on 127.0.0.1 that was free a moment ago and has no listener.
int closedLoopbackPort();

}  // namespace vuko::testing
