/*
 * Renders a snapshot of figures as Prometheus text exposition. The exposition function walks the
 * figures in a fixed order and passes each to a FamilyWriter, which appends to one shared string.
 * The writer holds a family's header back until a first sample arrives, so a figure that is absent
 * leaves no trace in the output. Sample values go through the number overloads and label values
 * through escapeLabelValue.
 */
#include "metrics/exposition.hpp"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "core/text.hpp"

namespace vuko {

namespace {

std::string number(double value) {
    // The text format spells these three values NaN, +Inf and -Inf, which to_chars does not
    // produce, so they are handled first.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // independent of the locale. That takes at most 24 characters, so the buffer always suffices
    // and the error code is not looked at.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}
std::string number(uint64_t value) { return std::to_string(value); }
std::string number(int64_t value) { return std::to_string(value); }
// The sample template passes its value with its exact type, so a flag lands here and is printed as
// 1 or 0.
std::string number(bool value) { return value ? "1" : "0"; }

struct Label {
    std::string_view name;
    std::string_view value;
};

// Writes one family at a time: its HELP and TYPE before its first sample.
class FamilyWriter {
public:
    explicit FamilyWriter(std::string& out) : out_(out) {}

    // Only remembers the header; nothing is written until sample is called. The three texts are
    // kept as views, so they must stay alive until the family's last sample; the callers below
    // pass string literals.
    void family(std::string_view name, std::string_view type, std::string_view help) {
        name_ = name;
        type_ = type;
        help_ = help;
        headed_ = false;
    }

    template <class V>
    void sample(const V& value, std::initializer_list<Label> labels = {}) {
        // Written once per family, however many samples follow: two adapters give one HELP line,
        // one TYPE line and two sample lines.
        if (!headed_) {
            out_.append("# HELP ").append(name_).append(" ").append(help_).append("\n");
            out_.append("# TYPE ").append(name_).append(" ").append(type_).append("\n");
            headed_ = true;
        }
        out_.append(name_);
        if (labels.size() > 0) {
            out_ += '{';
            bool first = true;
            for (const Label& l : labels) {
                if (!first) out_ += ',';
                first = false;
                out_.append(l.name).append("=\"").append(escapeLabelValue(l.value)).append("\"");
            }
            out_ += '}';
        }
        out_.append(" ").append(number(value)).append("\n");
    }

    // For a family with at most one, unlabelled sample. An empty optional writes neither header
    // nor value, which keeps "unknown" distinct from a measured 0.
    template <class V>
    void single(std::string_view name, std::string_view type, std::string_view help, const std::optional<V>& value) {
        family(name, type, help);
        if (value) sample(*value);
    }

private:
    std::string& out_;
    std::string_view name_, type_, help_;
    bool headed_ = false;
};

}  // namespace

std::string escapeLabelValue(std::string_view value) {
    // Sanitizing comes before escaping, so whatever text it yields is escaped as well.
    const std::string valid = sanitizeUtf8(value);
    std::string out;
    out.reserve(valid.size());
    // One pass over the input, so the backslashes added here are not escaped again: a name typed
    // as A"B\C becomes A\"B\\C. A raw line feed would otherwise end the sample line early.
    for (char c : valid) {
        if (c == '\\') out += "\\\\";
        else if (c == '"') out += "\\\"";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

std::string exposition(const MetricsFigures& f) {
    std::string out;
    FamilyWriter w(out);
    w.single("vuko_cpu_usage_ratio", "gauge", "CPU use over the last pass, 0 to 1.", f.cpuRatio);
    w.single("vuko_memory_used_bytes", "gauge", "Memory in use, in bytes.", f.memoryUsedBytes);
    w.single("vuko_memory_total_bytes", "gauge", "Installed memory Windows can use, in bytes.", f.memoryTotalBytes);

    // The adapters are walked once per family rather than once in all, because the format wants
    // all samples of a family together under its header.
    w.family("vuko_network_receive_bytes_total", "counter",
             "Bytes the adapter received since the program started, from the data-usage counts.");
    for (const AdapterMetrics& a : f.adapters) w.sample(a.receivedBytes, {{"adapter", a.name}});
    w.family("vuko_network_transmit_bytes_total", "counter",
             "Bytes the adapter sent since the program started, from the data-usage counts.");
    for (const AdapterMetrics& a : f.adapters) w.sample(a.sentBytes, {{"adapter", a.name}});
    // In bytes, Prometheus' base unit, though links are sold in bits.
    w.family("vuko_network_link_speed_bytes_per_second", "gauge", "The adapter's link speed, in bytes per second.");
    // Bits to bytes: a link of 1,000,000,000 bits per second is reported as 125,000,000. An
    // adapter whose speed is unknown gets no sample here but still appears in the other adapter
    // families.
    for (const AdapterMetrics& a : f.adapters)
        if (a.speedBitsPerSecond) w.sample(*a.speedBitsPerSecond / 8, {{"adapter", a.name}});
    w.family("vuko_network_up", "gauge", "1 when the adapter is up, else 0.");
    for (const AdapterMetrics& a : f.adapters) w.sample(a.up, {{"adapter", a.name}});

    w.single("vuko_tcp_connections_established", "gauge", "Established TCP connections (IPv4 and IPv6).",
             f.tcpEstablished);
    // The usage totals are always present, so they are wrapped in an optional merely to fit the
    // signature of single.
    w.single("vuko_data_usage_today_bytes", "gauge", "Bytes received and sent today (local day), all adapters.",
             std::optional(f.usageTodayBytes));
    w.single("vuko_data_usage_month_bytes", "gauge",
             "Bytes received and sent this calendar month, all adapters.", std::optional(f.usageMonthBytes));
    w.single("vuko_quota_limit_bytes", "gauge", "The data quota of the billing cycle, in bytes.", f.quotaLimitBytes);
    w.single("vuko_quota_used_bytes", "gauge", "Bytes the quota counts in the current billing cycle.",
             f.quotaUsedBytes);

    // Absent until there is an audit to report, which leaves out all four families below. The two
    // program counts are optional in themselves, so they can be missing even when the time and the
    // success flag are written.
    const std::optional<AuditMetrics>& audit = f.lastAudit;
    w.single("vuko_last_audit_timestamp_seconds", "gauge", "When the last system audit ended, Unix time.",
             audit ? std::optional(audit->unixSeconds) : std::nullopt);
    w.single("vuko_last_audit_success", "gauge", "1 when the last system audit succeeded, 0 when it failed.",
             audit ? std::optional(audit->success) : std::nullopt);
    w.single("vuko_last_audit_programs_added", "gauge",
             "Programs installed or changed between the last two audits.",
             audit ? audit->programsAdded : std::nullopt);
    w.single("vuko_last_audit_programs_removed", "gauge",
             "Programs removed or changed between the last two audits.",
             audit ? audit->programsRemoved : std::nullopt);

    // Without quality figures the whole block is left out, so a reader sees no outage series at
    // all instead of an outage value of 0.
    if (f.quality) {
        const QualityMetrics& q = *f.quality;
        w.family("vuko_probe_sent_total", "counter", "Echo requests sent to the target since the program started.");
        for (const ProbeMetrics& p : q.probes) w.sample(p.sent, {{"target", p.target}});
        w.family("vuko_probe_lost_total", "counter",
                 "Echo requests to the target left unanswered within 1 s since the program started.");
        for (const ProbeMetrics& p : q.probes) w.sample(p.lost, {{"target", p.target}});
        w.family("vuko_probe_rtt_seconds", "gauge", "The target's average round trip over the last minute.");
        // A target without an average round trip gets no sample, since a 0 would read as an
        // instant answer; its sent and lost counts are still written above.
        for (const ProbeMetrics& p : q.probes)
            if (p.rttSeconds) w.sample(*p.rttSeconds, {{"target", p.target}});
        w.single("vuko_outage_active", "gauge", "1 while the internet host does not answer (an outage), else 0.",
                 std::optional(q.outageActive));
        w.single("vuko_outages_total", "counter", "Outages that began since the program started.",
                 std::optional(q.outagesTotal));
    }

    w.family("vuko_build_info", "gauge", "Always 1; the program's version and the computer's name as labels.");
    // The information sits in the labels; the value is a constant, with true printed as 1.
    w.sample(true, {{"version", f.version}, {"computer", f.computer}});
    return out;
}

}  // namespace vuko
