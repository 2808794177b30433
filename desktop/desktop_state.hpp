// The dashboard's shared variables and its hit list, guarded by uiMu.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "collect/quota.hpp"
#include "collect/traffic.hpp"
#include "core/zoned_time.hpp"
#include "desktop/command.hpp"
#include "desktop/connections_state.hpp"
#include "desktop/dpi_scale.hpp"
#include "desktop/edit_boxes.hpp"
#include "desktop/element.hpp"
#include "desktop/focus.hpp"
#include "desktop/palette.hpp"
#include "desktop/tabs.hpp"
#include "probe/quality_monitor.hpp"
#include "quality/quality_report.hpp"

namespace vuko {

struct App;

// A window handle carried as a plain value; 0 is "no window".
using WindowHandle = uintptr_t;

// The data-quota form of the usage page (desktop/quota_form).
struct QuotaFormState {
    bool open = false;
    std::string adapter;  // chosen in the form; empty: all adapters
    // What the last save refused: its text says what is accepted.
    bool limitRefused = false;
    bool startDayRefused = false;
    QuotaLimitRefusal limitRefusal = QuotaLimitRefusal::NotANumber;  // why the limit, when refused
};

// The edit boxes' windows, one for each row of editBoxRows; 0 until the
// window has made them.
class EditBoxWindows {
public:
    WindowHandle of(EditBox box) const { return windows_[size_t(box)]; }
    void adopt(EditBox box, WindowHandle window) { windows_[size_t(box)] = window; }
    // The box that is this window; none for any other window.
    std::optional<EditBox> boxOf(WindowHandle window) const;

private:
    std::array<WindowHandle, kEditBoxCount> windows_{};
};

struct DesktopState {
    // Not re-entrant. Lock order: uiMu first, then the App's lock.
    std::mutex uiMu;

    WindowHandle mainWindow = 0;
    Tab activeTab = Tab::overview;
    std::string selectedAdapter;  // empty: all adapters
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    // What the last painted frame shows, in painting order: its targets
    // (the hit list) and its texts.
    ElementList elements;
    FocusState focus;
    // Windows' high-contrast mode and its colours, read on the window's
    // thread at start and when the settings change.
    bool highContrast = false;
    SystemColors systemColors{};
    std::vector<trafficPoint> trafficHistory;  // oldest first
    ZonedTime lastTrafficAt;
    std::string statusText;
    ZonedTime auditFailureTold;  // the failed audit the banner has told
    bool loadNoticeTold = false;  // App::loadNotice, told once
    bool qualityNoticeTold = false;  // and the quality watch's
    bool diagRunning = false;
    std::string diagOutput;
    EditBoxWindows editBoxes;
    QuotaFormState quotaForm;
    // Physical pixels per inch of the window's monitor; the frame, the hit
    // list and the client size are in logical pixels (96 per inch).
    int32_t dpi = kLogicalDpi;
    ConnectionsPageState connections;
    // The connection-quality watch, set before the window exists; null
    // where none runs. Its figures are read only while its page is shown.
    std::shared_ptr<const QualityMonitor> qualityMonitor;
    quality::ReportPeriod qualityReportPeriod = quality::ReportPeriod::thisMonth;
    // Counted up when another task changes what a frame shows (a network
    // test's output), as App::changes is for the App.
    uint64_t changes = 0;

    // Commands of accessible default actions, run by the window's thread.
    std::vector<Command> pendingCommands;

    // The palette the next frame is painted with.
    Palette palette() const { return framePalette(highContrast, systemColors); }
};

// The status banner's text, set under uiMu.
void setStatus(DesktopState& ui, std::string text);

constexpr int32_t maxInt32(int32_t a, int32_t b) { return a > b ? a : b; }

}  // namespace vuko
