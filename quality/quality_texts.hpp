// What the page, the clipboard, the tray and the balloons say, in Turkish.
#pragma once

#include <optional>
#include <string>

#include "quality/quality.hpp"
#include "quality/tracker.hpp"

namespace vuko::quality {

std::string causeText(OutageCause cause);      // "Modem/yerel ağ", …
std::string stateSentence(QualityState state);  // "Bağlantı iyi", …
std::string durationText(int64_t seconds);       // "2 dk 14 sn", "45 sn", "3 sa 5 dk"
std::string availabilityText(double ratio);      // "%99.95"
std::string rttText(std::optional<double> ms);   // "23 ms", "—"
// "YYYY-MM-DD HH:MM:SS" in the time's own offset.
std::string localDateTimeText(const ZonedTime& t);
// Whole seconds from start to end (or to `now` while it goes on).
int64_t outageSeconds(const Outage& outage, ZonedTime now);

// "Başlangıç\tBitiş\tSüre (sn)\tNeden" and one line per outage, newest
// first, CR LF; local times "YYYY-MM-DD HH:MM:SS", the end empty while it
// goes on.
std::string outagesClipboardText(const std::vector<Outage>& newestFirst, ZonedTime now);

// " · Ping 23 ms", " · İnternet yok" or empty (off, nothing measured).
std::string tipSuffix(const QualityView& view);

// A balloon's title and text.
struct Balloon {
    std::string title, text;
};
Balloon noticeBalloon(const OutageNotice& notice);

}  // namespace vuko::quality
