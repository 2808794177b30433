// Every JSON file is read whole and written through a temporary file and a
// rename, so an interrupted save leaves the old file or the new one.
#pragma once

#include <string_view>
#include <vector>

#include "core/files.hpp"
#include "core/records.hpp"
#include "core/records_json.hpp"
#include "core/result.hpp"

namespace vuko {

Status loadJSON(std::string_view path, Config& target);
Status loadJSON(std::string_view path, std::vector<Snapshot>& target);

// Writes bytes to path + ".new", then renames it over path.
Status replaceFile(std::string_view path, std::string_view bytes);

template <class T>
Status saveJSON(std::string_view path, const T& value) {
    Result<std::string> bytes = json::encodeJson(value, true);
    if (!bytes) return bytes.error();
    return replaceFile(path, *bytes);
}

}  // namespace vuko
