#include "collect/audit.hpp"

#include <exception>
#include <mutex>
#include <thread>

#include "collect/failure_reason.hpp"
#include "collect/scripts.hpp"
#include "core/programs.hpp"
#include "core/records_json.hpp"
#include "core/software_order.hpp"
#include "core/text.hpp"

namespace vuko {

namespace {

constexpr size_t kReportQuoteLimit = 180;

// Clears the audit flag when the task ends, whatever way it ends, so that a
// later request can start a new audit.
class ScanningGuard {
public:
    explicit ScanningGuard(App& app) : app_(app) {}
    ~ScanningGuard() {
        {
            std::unique_lock lock(app_.mu);
            app_.scanning = false;
        }
        app_.changed();
    }
    ScanningGuard(const ScanningGuard&) = delete;
    ScanningGuard& operator=(const ScanningGuard&) = delete;

private:
    App& app_;
};

void recordFailure(App& app, const Error& error) {
    AuditFailure failure{nowLocal(), failureReason(error)};
    {
        std::unique_lock lock(app.mu);
        app.scanError = error.text;
        app.auditFailure = std::move(failure);
    }
    app.changed();
}

}  // namespace

Result<Snapshot> decodeAuditReport(std::string_view output) {
    Snapshot s;
    std::string quoted = cutWithEllipsis(output, kReportQuoteLimit);
    if (Status st = json::decodeJson(output, s); !st) {
        return Error{"Rurozi raporu işlenemedi: " + st.error().text + " (" + quoted + ")",
                     ErrorKind::Unreadable, std::move(quoted)};
    }
    if (s.Computer.empty() && s.OS.empty())
        return Error{"Windows sistem sorgusu sonuç döndürmedi", ErrorKind::Unreadable, std::move(quoted)};
    // The script emits every named program as read; the comparison of two
    // audits judges their cut with this same order.
    if (s.Software) s.Software = keptPrograms(std::move(*s.Software));
    return s;
}

Result<Snapshot> scanPlatform(const OutputRunner& run) {
    Result<std::string> output = run(deadlineIn(kAuditLimit), programs::kPowerShell,
                                     programs::powerShellScript(auditScript()));
    if (!output) return output.error();
    return decodeAuditReport(*output);
}

void runAuditTask(App& app, const PlatformAudit& platform, const AdapterRefresh& refresh) {
    ScanningGuard guard(app);
    try {
        Result<Snapshot> result = platform();
        if (!result) {
            recordFailure(app, result.error());
            return;
        }
        Snapshot snapshot = std::move(*result);
        snapshot.At = nowLocal();
        snapshot.ID = std::to_string(snapshot.At.unixNanos());
        {
            std::shared_lock lock(app.mu);
            // No live adapters yet: the list stays never-filled (null).
            if (!app.live.Adapters.empty()) snapshot.Adapters = app.live.Adapters;
        }
        // Outside the lock: it reads a system table.
        if (snapshot.Adapters && refresh) refresh(*snapshot.Adapters);
        app.historySave(std::move(snapshot));
    } catch (const std::exception& e) {
        recordFailure(app, Error{std::string("Rurozi beklenmedik biçimde durdu: ") + e.what()});
    } catch (...) {
        recordFailure(app, Error{"Rurozi beklenmedik biçimde durdu"});
    }
}

bool scan(App& app, PlatformAudit platform, AdapterRefresh refresh) {
    {
        std::unique_lock lock(app.mu);
        if (app.scanning) return false;
        // The last failure stays shown until an audit succeeds.
        app.scanning = true;
    }
    app.changed();
    try {
        std::thread(runAuditTask, std::ref(app), std::move(platform), std::move(refresh)).detach();
    } catch (const std::exception& e) {
        {
            std::unique_lock lock(app.mu);
            app.scanning = false;
        }
        recordFailure(app, Error{std::string("Rurozi başlatılamadı: ") + e.what()});
        return false;
    }
    return true;
}

}  // namespace vuko
