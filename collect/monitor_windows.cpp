#include "collect/audit.hpp"
#include "collect/monitor.hpp"
#include "collect/ticker.hpp"

namespace vuko {

void monitor(App& app, TrayNotifier notifyTray, FiguresNotifier showFigures) {
    Ticker ticker(kMonitorPeriod, [] { return std::chrono::steady_clock::now(); },
                  [&app](Ticker::Clock::duration d) { return app.done.waitFor(d); });
    MonitorDeps deps;
    deps.now = [] { return PassTime{nowLocal(), std::chrono::steady_clock::now()}; };
    deps.sample = [] { return performance(); };
    deps.readAdapters = [] { return readNetAdapters(deadlineIn(kAdapterReadLimit)); };
    deps.notifyTray = std::move(notifyTray);
    deps.startAudit = [&app] { (void)scan(app); };
    deps.waitTick = [&ticker] { return ticker.next(); };
    deps.saveUsage = [&app] { return app.usageSave(); };
    deps.showFigures = std::move(showFigures);
    monitor(app, std::move(deps));
}

}  // namespace vuko
