// The endpoint's two settings keys, metricsListen and metricsAllow: what
// they may hold, what the start makes of them, and how the settings page
// names the endpoint.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.hpp"
#include "metrics/allow_list.hpp"
#include "metrics/ipv4.hpp"

namespace vuko {

struct MetricsListen {
    Ipv4Address address;
    uint16_t port = 0;

    // Anything but a loopback address can be reached from other machines.
    bool beyondLoopback() const { return !address.isLoopback(); }
};

// "127.0.0.1:9478": an IPv4 literal, ":" and a port from 1 to 65535.
std::optional<MetricsListen> parseMetricsListen(std::string_view text);
std::string listenText(const MetricsListen& listen);

// metricsListen trimmed, or emptied (off) when it is not an address and
// port; each metricsAllow entry trimmed, or left out when it is not an
// address or block. True when any changed.
bool correctMetricsSettings(Config& cfg);

inline constexpr std::string_view kEmptyAllowListText = "Ölçüm ucu açılmadı: izin verilen adres listesi boş";
// "Ölçüm ucu açılamadı: 9478 kullanımda"
std::string portInUseText(uint16_t port);

// What a start does with the settings.
struct MetricsPlan {
    enum class Kind { Off, RefusedEmptyAllowList, Listen } kind = Kind::Off;
    MetricsListen listen;
    std::vector<Ipv4Block> allowed;
};
MetricsPlan metricsPlan(const Config& cfg);

// The settings page's line: the endpoint's URL, or that it is off or was
// refused.
std::string metricsEndpointLine(const Config& cfg);

}  // namespace vuko
