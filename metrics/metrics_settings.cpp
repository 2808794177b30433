/*
 * Turns the two settings into a listening plan and the texts shown about it.
 * correctMetricsSettings rewrites the configuration in place, while metricsPlan only reads it and
 * trims the listen text again itself, so it does not depend on the correction having run.
 * metricsEndpointLine words whatever metricsPlan decides.
 */
#include "metrics/metrics_settings.hpp"

#include "core/text.hpp"

namespace vuko {

std::optional<MetricsListen> parseMetricsListen(std::string_view text) {
    // Splits at the last colon; an earlier one stays in the address part, where parseIpv4 refuses
    // it.
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::optional<Ipv4Address> address = parseIpv4(text.substr(0, colon));
    const std::string_view port = text.substr(colon + 1);
    // A leading '0' rules out port 0 as well as "0080". Five digits at most keep value at 99999 or
    // below, so it cannot wrap before the range check.
    if (!address || port.empty() || port.size() > 5 || port[0] == '0') return std::nullopt;
    uint32_t value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + uint32_t(c - '0');
    }
    if (value > 65535) return std::nullopt;
    return MetricsListen{*address, static_cast<uint16_t>(value)};
}

std::string listenText(const MetricsListen& listen) {
    return ipv4Text(listen.address) + ":" + std::to_string(listen.port);
}

bool correctMetricsSettings(Config& cfg) {
    bool changed = false;
    const std::string_view listen = trimSpace(cfg.MetricsListen);
    if (!listen.empty() && !parseMetricsListen(listen)) {
        cfg.MetricsListen.clear();
        changed = true;
    } else if (listen.size() != cfg.MetricsListen.size()) {
        // Trimming only shortens, so a differing length means there was space to remove; a setting
        // of spaces alone ends up empty here and counts as changed.
        cfg.MetricsListen = std::string(listen);
        changed = true;
    }
    std::vector<std::string> kept;
    for (const std::string& entry : cfg.MetricsAllow) {
        const std::string_view trimmed = trimSpace(entry);
        if (parseIpv4Block(trimmed)) kept.emplace_back(trimmed);
    }
    if (kept != cfg.MetricsAllow) {
        cfg.MetricsAllow = std::move(kept);
        changed = true;
    }
    return changed;
}

std::string portInUseText(uint16_t port) {
    return "Ölçüm ucu açılamadı: " + std::to_string(port) + " kullanımda";
}

MetricsPlan metricsPlan(const Config& cfg) {
    MetricsPlan plan;
    const std::optional<MetricsListen> listen = parseMetricsListen(trimSpace(cfg.MetricsListen));
    if (!listen) return plan;
    plan.listen = *listen;
    plan.allowed = parseAllowList(cfg.MetricsAllow);
    plan.kind = listen->beyondLoopback() && plan.allowed.empty() ? MetricsPlan::Kind::RefusedEmptyAllowList
                                                                 : MetricsPlan::Kind::Listen;
    return plan;
}

std::string metricsEndpointLine(const Config& cfg) {
    const MetricsPlan plan = metricsPlan(cfg);
    const std::string title = "Prometheus ölçüm ucu: ";
    switch (plan.kind) {
        case MetricsPlan::Kind::Off: return title + "kapalı";
        case MetricsPlan::Kind::RefusedEmptyAllowList: return title + "açılmadı, izin verilen adres listesi boş";
        case MetricsPlan::Kind::Listen: break;
    }
    const std::string port = std::to_string(plan.listen.port);
    if (plan.listen.address.isAny())
        return title + "http://<bu bilgisayarın adresi>:" + port + "/metrics (tüm ağ bağdaştırıcılarında)";
    return title + "http://" + listenText(plan.listen) + "/metrics";
}

}  // namespace vuko
