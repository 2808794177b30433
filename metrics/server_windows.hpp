// The endpoint's listener: one thread of its own serving a few small
// answers, bounded in connections, bytes and time.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "metrics/allow_list.hpp"
#include "metrics/metrics_settings.hpp"

namespace vuko {

// Connections served at once; one more is closed as soon as it is accepted.
inline constexpr size_t kMaxMetricsConnections = 8;
// A whole request must arrive within this of the connection, and the
// answer must be taken within this of its first byte.
inline constexpr auto kMetricsReceiveLimit = std::chrono::seconds(5);
inline constexpr auto kMetricsSendLimit = std::chrono::seconds(5);

struct MetricsServerSetup {
    MetricsListen listen;
    std::vector<Ipv4Block> allowed;  // besides loopback
    std::function<std::string()> metrics;  // the body of GET /metrics; called on the server's thread
};

// Binds and listens, so a port in use is known at once ("Ölçüm ucu
// açılamadı: 9478 kullanımda"), then serves on a detached thread for the
// rest of the process.
Status startMetricsServer(MetricsServerSetup setup);

}  // namespace vuko
