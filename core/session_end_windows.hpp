// Windows ends the session (shut down, restart, log off) with
// WM_QUERYENDSESSION and WM_ENDSESSION to every top-level window, and may
// end the process as soon as they are answered. For a program that starts
// with Windows this is the usual way it stops, so what is not on disk yet
// is saved before the answer. The dashboard and the tray window both answer.
#pragma once

#include <chrono>
#include <string_view>

#include "core/app.hpp"
#include "core/win32_windows.hpp"

namespace vuko {

// Windows gives each answer about 5 s; a save already under way is waited
// for at most this long (per file).
constexpr auto kSessionEndWait = std::chrono::milliseconds(2000);

inline bool isSessionEnd(UINT message) {
    return message == WM_QUERYENDSESSION || message == WM_ENDSESSION;
}

// Saves, traces and gives the window procedure's result for one of the two
// messages; window names the answering window in the trace.
LRESULT answerSessionEnd(App& app, UINT message, WPARAM wParam, std::string_view window);

}  // namespace vuko
