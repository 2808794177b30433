/*
 * Connects the live loop to the real clock, sampler, adapter source and audit, then runs it on the
 * calling thread until app.done closes. The ticker and adapter source live on this function's
 * stack. The loop's callbacks borrow them by reference, which holds because the last call returns
 * only when the loop ends.
 */
#include <shared_mutex>

#include "collect/adapter_source.hpp"
#include "collect/audit.hpp"
#include "collect/monitor.hpp"
#include "collect/ticker.hpp"
#include "core/timing_settings.hpp"
#include "core/win32_windows.hpp"

namespace vuko {

void monitor(App& app, MonitorHooks hooks) {
    // The timing keys are read once: a change takes effect at the next start.
    Config cfg;
    {
        // Released before the loop starts, since each pass locks this mutex exclusively.
        std::shared_lock lock(app.mu);
        cfg = app.cfg;
    }
    const auto steadyNow = [] { return std::chrono::steady_clock::now(); };
    Ticker ticker(kMonitorPeriod, steadyNow, [&app](Ticker::Clock::duration d) { return app.done.waitFor(d); });
    // The deadline is made inside the lambda, so each script run gets its own 8 seconds.
    AdapterSource adapters([] { return readNetAdapters(deadlineIn(kAdapterReadLimit)); }, systemNativeNet(),
                           steadyNow, adapterRetryAfter(cfg));
    adapters.setLookedAt(std::move(hooks.figuresShown));
    MonitorDeps deps;
    deps.now = [] { return PassTime{nowLocal(), std::chrono::steady_clock::now()}; };
    deps.sample = [] { return performance(); };
    deps.readAdapters = [&adapters] { return adapters.read(); };
    // Must be callable: alerts use it untested, while showFigures, passDone and canNotify may be
    // empty.
    deps.notifyTray = std::move(hooks.notifyTray);
    deps.startAudit = [&app] { (void)scan(app); };
    deps.waitTick = [&ticker] { return ticker.next(); };
    deps.saveUsage = [&app]() -> Status {
        const Result<UsageSaved> saved = app.usageSave();
        debugTrace("Vuko kayıt: izleyici: " + usageSaveText(saved));
        // An error keeps the totals marked unsaved; with a 30-second period, retries wait 30, 60,
        // then 120 seconds.
        if (!saved) return saved.error();
        return Status::success();
    };
    deps.showFigures = std::move(hooks.showFigures);
    deps.passDone = std::move(hooks.passDone);
    deps.canNotify = std::move(hooks.canNotify);
    deps.usageSavePeriod = saveInterval(cfg);
    monitor(app, std::move(deps));
}

}  // namespace vuko
