#include "desktop/frame_data.hpp"

#include <mutex>
#include <shared_mutex>

#include "core/app.hpp"
#include "desktop/frame.hpp"
#include "desktop/pages.hpp"

namespace vuko {

namespace {

bool equalsUpIgnoringCase(const std::string& status) {
    return status.size() == 2 && (status[0] == 'U' || status[0] == 'u') &&
           (status[1] == 'P' || status[1] == 'p');
}

}  // namespace

AdapterTotals totalsOf(const std::vector<Adapter>& adapters) {
    AdapterTotals t;
    for (const Adapter& a : adapters) {
        t.down += a.DownMbps;
        t.up += a.UpMbps;
        t.rx += a.DownPps;
        t.tx += a.UpPps;
        if (equalsUpIgnoringCase(a.Status)) ++t.upCount;
    }
    return t;
}

FrameData copyFrameData(const App& app, const DesktopState& ui) {
    FrameData d;
    {
        std::shared_lock lock(app.mu);
        d.live = app.live;
        d.latest = app.latest;
        d.cfg = app.cfg;
        d.lastScan = app.lastScan;
        d.auditFailure = app.auditFailure;
        d.historyCount = app.history.size();
        if (app.history.size() >= 2)
            d.lastTwo = AuditPair{app.history[app.history.size() - 2], app.history.back()};
    }
    d.base = app.base;
    d.loadNotice = app.loadNotice;  // set before any task, read without the lock
    d.totals = totalsOf(d.live.Adapters);
    if (const auto copy = pageRow(ui.activeTab).copy) d.page = copy(app, ui, d);
    return d;
}

}  // namespace vuko
