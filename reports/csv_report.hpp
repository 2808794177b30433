// The CSV report: byte-order mark, one "label,value" record per listed fact.
#pragma once

#include <string>
#include <string_view>

#include "core/records.hpp"

namespace vuko {

// EF BB BF, then one record per snapshotFields entry, each ended by LF.
std::string renderCSVReport(const Snapshot& snapshot);

// One field, quoted when it holds a comma, a double quote, CR or LF, when
// it begins with Unicode white space, or when it is exactly "\." (a line
// some importers read as end of data); never when empty.
void appendCsvField(std::string& out, std::string_view field);

}  // namespace vuko
