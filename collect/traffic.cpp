#include "collect/traffic.hpp"

namespace vuko {

namespace {

trafficPoint adapterPoint(const ZonedTime& at, const Adapter& a) {
    trafficPoint p;
    p.at = at;
    p.down = a.DownMbps;
    p.up = a.UpMbps;
    p.rx = a.DownPps;
    p.tx = a.UpPps;
    p.hasPackets = a.HasPackets;
    return p;
}

}  // namespace

bool appendTrafficSample(std::vector<trafficPoint>& history, ZonedTime& lastTrafficAt,
                         const Live& live) {
    // A failed reading republishes the previous adapters, whose rates were
    // already counted, so such samples are skipped.
    if (live.At.isZero() || !live.NetError.empty() || live.At.sameInstant(lastTrafficAt))
        return false;

    trafficPoint total;
    total.at = live.At;
    for (const Adapter& a : live.Adapters) {
        total.down += a.DownMbps;
        total.up += a.UpMbps;
        total.rx += a.DownPps;
        total.tx += a.UpPps;
        total.hasPackets = total.hasPackets || a.HasPackets;
        // Later adapters with the same name win.
        total.perAdapter.insert_or_assign(a.Name, adapterPoint(live.At, a));
    }
    total.hasTCP = live.TCPCount.has_value();
    total.tcp = live.TCPCount.value_or(0);

    history.push_back(std::move(total));
    if (history.size() > kTrafficHistoryLimit)
        history.erase(history.begin(), history.end() - kTrafficHistoryLimit);
    lastTrafficAt = live.At;
    return true;
}

}  // namespace vuko
