// The HTML report: one line of UTF-8, no head or body elements.
#pragma once

#include <string>
#include <string_view>

#include "core/records.hpp"
#include "core/zoned_time.hpp"

namespace vuko {

// The whole document for one audit; the footer carries the date of
// exportDate (the export, not the audit). The production caller passes
// nowLocal().
std::string renderHTMLReport(const Snapshot& snapshot, const ZonedTime& exportDate);

// & ' < > " as &amp; &#39; &lt; &gt; &#34;; nothing else changes.
void appendHtmlEscaped(std::string& out, std::string_view text);

// Fixed point with one decimal, correctly rounded, halves to even:
// 237.46 -> "237.5", 0 -> "0.0".
std::string formatOneDecimal(double value);

}  // namespace vuko
