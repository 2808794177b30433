// The full system audit: one PowerShell run that describes the computer,
// stamped and stored as the latest audit and in the history.
#pragma once

#include <functional>
#include <string_view>

#include "collect/runner.hpp"
#include "core/app.hpp"
#include "core/records.hpp"
#include "core/result.hpp"

namespace vuko {

// The audit script may run this long.
constexpr auto kAuditLimit = std::chrono::seconds(50);

// Decodes the audit script's output into a new record (ID, At, Adapters and
// Notes stay empty). Errors, of the kind Unreadable with the output as
// their detail: "Rurozi raporu işlenemedi: …" and "Windows sistem sorgusu
// sonuç döndürmedi".
Result<Snapshot> decodeAuditReport(std::string_view output);

// Runs the audit script through run with a 50-second limit and decodes it;
// a runner error is returned unchanged.
Result<Snapshot> scanPlatform(const OutputRunner& run);
// The same with the real hidden runner. Windows only (audit_windows.cpp).
Result<Snapshot> scanPlatform();

using PlatformAudit = std::function<Result<Snapshot>()>;
// Brings the live adapters copied into a finished audit up to date: while
// the window is hidden the monitor does not read the address table, so
// the live list may hold an address from before a change. May be empty.
using AdapterRefresh = std::function<void(std::vector<Adapter>&)>;

// Starts an audit on a task of its own unless one is running; true when it
// started one. The task stores the result with historySave (which ends the
// last failure), keeps a failure's text in scanError and its time and
// reason in auditFailure, and clears scanning as its very last step.
bool scan(App& app, PlatformAudit platform, AdapterRefresh refresh = {});
// The same with scanPlatform(), the adapters' addresses read from the
// address table. Windows only (audit_windows.cpp).
bool scan(App& app);

// The audit task itself, run on the calling thread; scanning must already be
// set by the caller. Exposed for tests.
void runAuditTask(App& app, const PlatformAudit& platform, const AdapterRefresh& refresh = {});

}  // namespace vuko
