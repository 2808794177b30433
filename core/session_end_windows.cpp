/*
 * Saves what the App holds before a window answers a session-end message, and traces how each save
 * went.
 */
#include "core/session_end_windows.hpp"

#include <string>

namespace vuko {

LRESULT answerSessionEnd(App& app, UINT message, WPARAM wParam, std::string_view window) {
    const bool query = message == WM_QUERYENDSESSION;
    // WM_ENDSESSION with FALSE: another program refused, the session goes on.
    if (query || wParam) {
        // Both messages get here, so a session end that goes through asks for the save twice.
        const Result<UsageSaved> saved = app.saveBeforeSessionEnd(kSessionEndWait);
        debugTrace("Vuko kayıt: oturum sonu, " + std::string(window) + ", " +
                   (query ? "WM_QUERYENDSESSION" : "WM_ENDSESSION") + ": " + usageSaveText(saved));
        if (app.alsoSaveAtSessionEnd)
            debugTrace("Vuko kayıt: oturum sonu, " + std::string(window) + ": " + app.alsoSaveAtSessionEnd(kSessionEndWait));
    }
    // TRUE lets the session end even when a save failed.
    return query ? TRUE : 0;
}

}  // namespace vuko
