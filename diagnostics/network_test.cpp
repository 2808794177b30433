/*
 * Runs a network test on a detached thread and hands its outcome, flattened to one text, to a
 * callback.
 */
#include "diagnostics/network_test.hpp"

#include <system_error>
#include <thread>

#include "diagnostics/diag.hpp"

namespace vuko {

std::string testOutput(const std::string& result, const std::optional<Error>& error) {
    if (!error) return result;
    return result + "\n" + error->text;
}

void startNetworkTest(NetworkTestKind kind, std::string target, int64_t port,
                      std::shared_ptr<const DiagnosticTools> tools,
                      std::function<void(std::string output)> onDone) {
    // The target and the tools move into the task, but onDone is copied: the catch below still
    // needs it when the thread cannot start. In that case onDone runs on the caller's thread,
    // before this function returns.
    auto task = [kind, target = std::move(target), port, tools = std::move(tools),
                 onDone]() {
        const DiagResult r = diagRun(kind, target, port, *tools);
        onDone(testOutput(r.result, r.error));
    };
    try {
        std::thread(std::move(task)).detach();
    } catch (const std::system_error& e) {
        // Without a thread the page would wait for ever; finish at once.
        onDone(testOutput({}, Error{std::string("test başlatılamadı: ") + e.what()}));
    }
}

}  // namespace vuko
