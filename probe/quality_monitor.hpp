// The connection-quality watch of a running program: a thread of its own
// that probes both targets every interval, feeds the tracker, tells the
// tray of outages and saves internet-quality.json. Everything the rest of
// the program reads of it goes through this object, under its own lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/result.hpp"
#include "quality/quality.hpp"
#include "quality/quality_settings.hpp"
#include "quality/quality_store.hpp"
#include "quality/quality_texts.hpp"

namespace vuko {

struct QualityHooks {
    // Shows a balloon; only called when canNotify answers true.
    std::function<void(const quality::Balloon&)> balloon;
    std::function<bool()> canNotify;  // `notify` on and the tray able to show one
    std::function<void()> roundDone;  // after each round (the window's refreshSoon)
    std::function<void(const std::string&)> trace;  // OutputDebugString in the program
};

class QualityMonitor {
public:
    virtual ~QualityMonitor() = default;
    // The figures now; state off when the settings turn it off.
    virtual quality::QualityView view() const = 0;
    // What a report is made from: the stored file's content with the
    // tracker's present state.
    virtual quality::QualityStore store() const = 0;
    // Counted up after every round, for the repaint rule.
    virtual uint64_t changes() const = 0;
    // Writes internet-quality.json now (session end, program end); one
    // writer at a time, as the data-usage file.
    virtual Status save() = 0;
    // What loading the file found that the first frame's banner must say.
    virtual std::string loadNotice() const = 0;
    // Windows is ending the session: written now, waiting at most `wait`
    // for a save under way; an outage going on stays open, as the session
    // may yet go on.
    virtual Status saveBeforeSessionEnd(std::chrono::milliseconds wait) = 0;
    // The program ends: an outage going on ends at the last round, none
    // is added after it, and the file is written.
    virtual Status finish() = 0;
};

// internet-quality.json in the data folder.
std::string qualityPath(const std::string& dataFolder);

}  // namespace vuko
