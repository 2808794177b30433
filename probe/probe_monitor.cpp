/*
 * Runs the connection watch as a loop of rounds: plan the addresses to probe, send the echoes,
 * feed the result to the tracker, then tell of outages and save when due. The loop's thread alone
 * touches the route plan and the balloon and retry state, while mu_ guards the tracker and the
 * flags that other threads reach through view(), store(), save() and finish(). Saves take fileMu_
 * first and mu_ inside it. Once finish() has run, no round reaches the tracker.
 */
#include "probe/probe_monitor.hpp"

#include "collect/monitor.hpp"
#include "collect/ticker.hpp"

namespace vuko {

// host_ and savedAt_ are built from deps_, so deps_ has to stay declared before them. Starting
// savedAt_ at the present time puts the first periodic save one full interval after the start.
ProbeMonitor::ProbeMonitor(const quality::QualitySettings& settings, quality::QualityStore stored,
                           std::string loadNotice, ProbeDeps deps, QualityHooks hooks)
    : settings_(settings),
      loadNotice_(std::move(loadNotice)),
      deps_(std::move(deps)),
      hooks_(std::move(hooks)),
      tracker_(std::move(stored), settings.interval, settings.outageNotice),
      host_(settings.host, deps_.resolve),
      savedAt_(deps_.steadyNow()) {}

quality::QualityView ProbeMonitor::view() const {
    const ZonedTime now = deps_.wallNow();
    std::lock_guard lock(mu_);
    quality::QualityView v = tracker_.view(now);
    if (!settings_.enabled) v.state = quality::QualityState::off;
    return v;
}

quality::QualityStore ProbeMonitor::store() const {
    std::lock_guard lock(mu_);
    return tracker_.store();
}

void ProbeMonitor::trace(const std::string& text) const {
    if (hooks_.trace) hooks_.trace(text);
}

// Copies the store under mu_ and writes it with mu_ released, so a slow disk holds up neither a
// round nor a view.
Status ProbeMonitor::writeFile() {
    quality::QualityStore copy;
    {
        std::lock_guard lock(mu_);
        if (!unsaved_) return Status::success();
        copy = tracker_.store();
        // Cleared before the write, not after: a round added during the write sets it again and is
        // kept for the next save.
        unsaved_ = false;
    }
    Status saved = deps_.saveFile(copy);
    if (!saved) {
        {
            std::lock_guard lock(mu_);
            unsaved_ = true;
        }
        trace("Vuko kayıt: internet-quality.json kaydedilemedi: " + saved.error().text);
        return saved;
    }
    trace("Vuko kayıt: internet-quality.json kaydedildi, " + std::to_string(copy.outages.size()) + " kesinti");
    return saved;
}

Status ProbeMonitor::save() {
    std::lock_guard file(fileMu_);
    return writeFile();
}

// Gives up with an error, writing nothing, when another save still holds fileMu_ after the wait.
Status ProbeMonitor::saveBeforeSessionEnd(std::chrono::milliseconds wait) {
    std::unique_lock file(fileMu_, wait);
    if (!file.owns_lock()) return Error{"internet-quality.json: önceki kayıt zamanında bitmedi"};
    return writeFile();
}

Status ProbeMonitor::finish() {
    {
        std::lock_guard lock(mu_);
        // A second call doesn't end the session twice, and a run without a measured round has none
        // to end. The save below is tried either way.
        if (!finished_ && measured_) {
            tracker_.endSession();
            unsaved_ = true;
        }
        finished_ = true;
    }
    return save();
}

std::optional<ProbeMonitor::Plan> ProbeMonitor::plan(std::chrono::steady_clock::time_point now) {
    const std::optional<Ipv4Address> internet = host_.at(now);
    if (!internet) {
        // A default Plan has no targets but the path ready, which tracePlan() words as a failed
        // lookup; noConnection is worded as a missing route.
        tracePlan(Plan{}, "");
        return std::nullopt;
    }
    // A table read at 0 s still serves a round at 29 s and is read again at 30 s, or sooner if the
    // host's address changes. Only a plan with a route is kept, so a failed read or a missing
    // route is looked at again next round.
    if (routePlan_ && routeHost_ == internet && now - routeReadAt_ < kRouteRecheck) return routePlan_;
    routePlan_.reset();
    Plan plan;
    Result<std::vector<Ipv4Route>> routes = deps_.readRoutes();
    std::optional<Ipv4Address> gateway = parseIpv4(settings_.gateway);
    if (routes) {
        const std::optional<Ipv4Route> route = chooseRoute(*routes, *internet);
        if (!route) {
            plan.path = quality::Path::noConnection;
            tracePlan(plan, "");
            return plan;
        }
        // A gateway named in the settings wins over the one the route gives.
        if (!gateway) gateway = gatewayOf(*route);
    }
    // An unreadable table blames no one: the host is still probed, without
    // a gateway unless the settings name one.
    plan.targets = ProbeTargets{gateway, *internet};
    tracePlan(plan, routes ? "" : routes.error().text);
    if (routes) {
        routePlan_ = plan;
        routeHost_ = internet;
        routeReadAt_ = now;
    }
    return plan;
}

void ProbeMonitor::tracePlan(const Plan& plan, const std::string& routeError) {
    std::string text;
    if (!plan.targets && plan.path == quality::Path::ready)
        text = "Vuko kalite: " + settings_.host + " çözülemedi: " + host_.lookupError();
    else if (!plan.targets)
        text = "Vuko kalite: " + settings_.host + " için yol yok";
    else
        text = "Vuko kalite: ağ geçidi " + (plan.targets->gateway ? ipv4Text(*plan.targets->gateway) : "yok") +
               ", internet " + ipv4Text(plan.targets->internet) +
               (routeError.empty() ? "" : ", yönlendirme tablosu okunamadı: " + routeError);
    // Rounds repeat the same plan, so only a changed text is traced.
    if (text == pathSeen_) return;
    pathSeen_ = text;
    trace(text);
}

void ProbeMonitor::tell(const std::vector<quality::OutageNotice>& notices) {
    if (notices.empty()) return;
    const bool shown = hooks_.balloon && hooks_.canNotify && hooks_.canNotify();
    for (const quality::OutageNotice& notice : notices) {
        if (notice.kind == quality::OutageNotice::Kind::started) {
            if (shown) {
                toldStart_ = notice.outage.start;
                hooks_.balloon(quality::noticeBalloon(notice));
            } else {
                toldStart_.reset();
            }
            continue;
        }
        // An end is told only if the balloon for that same outage's start was shown, so nobody
        // hears of the end of an outage they were never told about.
        const bool wasTold = toldStart_ && toldStart_->sameInstant(notice.outage.start);
        toldStart_.reset();
        if (wasTold && shown) hooks_.balloon(quality::noticeBalloon(notice));
    }
}

void ProbeMonitor::round() {
    {
        std::lock_guard lock(mu_);
        if (finished_) return;
    }
    const std::optional<Plan> planned = plan(deps_.steadyNow());
    if (planned) {
        quality::ProbeRound probes;
        probes.at = deps_.wallNow();
        probes.path = planned->path;
        if (planned->targets) {
            const ProbeEchoes echoes = deps_.echo(*planned->targets, kEchoTimeout);
            probes.gateway = echoes.gateway;
            probes.internet = echoes.internet;
            // A probe not answered may mean another route: look at once.
            if (probes.gateway.lost() || probes.internet.lost() || !probes.internet.sent) routePlan_.reset();
        }
        std::vector<quality::OutageNotice> notices;
        {
            std::lock_guard lock(mu_);
            // Checked again because finish() may have run on another thread during the echoes;
            // adding this round would then follow the session's end.
            if (finished_) return;
            if (planned->targets)
                tracker_.setAddresses(
                    planned->targets->gateway ? ipv4Text(*planned->targets->gateway) : std::string(),
                    ipv4Text(planned->targets->internet));
            tracker_.add(probes);
            measured_ = true;
            notices = tracker_.takeNotices(deps_.wallNow());
            unsaved_ = true;
        }
        // Raised after the tracker is updated, so a reader who sees the new count finds this round
        // in view(). The hooks below also run without mu_, which lets them call view() without a
        // deadlock.
        changes_.fetch_add(1, std::memory_order_release);
        tell(notices);
        if (hooks_.roundDone) hooks_.roundDone();
    }
    saveWhenDue(deps_.steadyNow());
}

void ProbeMonitor::saveWhenDue(std::chrono::steady_clock::time_point now) {
    const std::chrono::seconds period = settings_.saveInterval;
    // After a failure the delay counts from the last try and depends on the failures in a row;
    // otherwise the period counts from the last good save. A save with nothing to write counts as
    // good.
    const bool due = saveFailures_ > 0 ? now - triedAt_ >= usageSaveRetryAfter(saveFailures_, period)
                                       : now - savedAt_ >= period;
    if (!due) return;
    triedAt_ = now;
    if (!save()) {
        ++saveFailures_;
        return;
    }
    saveFailures_ = 0;
    savedAt_ = now;
}

void ProbeMonitor::run() {
    if (!settings_.enabled) return;
    Ticker ticker(settings_.interval, deps_.steadyNow, deps_.waitOrDone);
    // The first round runs at once, before any wait on the ticker.
    do {
        round();
    } while (ticker.next());
    (void)finish();
}

}  // namespace vuko
