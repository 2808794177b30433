// Every JSON file is read whole and written through a temporary file and a
// rename, so an interrupted save leaves the old file or the new one. A file
// that could not be read in full is copied aside before it is written over
// (core/aside.hpp), and a save cut between its two renames is recovered
// from the temporary file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/files.hpp"
#include "core/records.hpp"
#include "core/records_json.hpp"
#include "core/result.hpp"
#include "core/usage.hpp"
#include "core/usage_json.hpp"

namespace vuko {

// A larger stored file is treated as unreadable.
constexpr size_t kStoredFileLimit = size_t(64) << 20;

// Never throw, also when memory runs out: the target then keeps what it had
// (the defaults, an empty history). When path + ".new" holds a whole file
// and path is missing, unreadable or older, the spare is read; the next
// save puts it back as path (path copied aside first) before it writes
// anything. A spare that does not read whole is copied aside before a save
// writes over it.
Status loadJSON(std::string_view path, Config& target);
// Entries without a readable time are left out; at most the newest
// kHistoryReadLimit entries are kept.
Status loadJSON(std::string_view path, std::vector<Snapshot>& target);
// Days with a date that cannot be read are left out; only the newest
// kUsageDayLimit dates are kept. Days after lastDate are left out too (the
// file is then copied aside before the next save) and counted in
// futureDays.
Status loadJSON(std::string_view path, TrafficUsage& target, std::string_view lastDate, size_t& futureDays);
// No date is too late.
Status loadJSON(std::string_view path, TrafficUsage& target);

// The same load for a file whose reading lives outside core: decode reads
// one copy's text (the file or its spare) into a place of the caller's
// own for that copy and tells how much it took; `use` says which copy
// the caller keeps (none: neither took anything).
enum class StoredTaken : uint8_t { whole, part, nothing };
enum class StoredCopy : uint8_t { file, spare };
struct StoredOutcome {
    StoredTaken taken;
    Status status;
};
using StoredDecode = std::function<StoredOutcome(std::string_view text, StoredCopy copy)>;
struct StoredLoad {
    Status status;
    std::optional<StoredCopy> use;
};
StoredLoad loadStoredText(std::string_view path, const StoredDecode& decode);

// The file-system steps of a save; tests replace them to fail a step.
struct SaveSteps {
    // Creates or truncates, writes, and returns once the bytes are on disk.
    std::function<Status(std::string_view path, std::string_view bytes)> writeFlushed;
    // Replaces an existing target; written through to the disk.
    std::function<Status(std::string_view from, std::string_view to)> rename;
    std::function<Status(std::string_view path)> remove;
};
const SaveSteps& platformSaveSteps();

// Puts a recovered path + ".new" back and copies path aside when it was
// not read in full, so no save truncates the only whole copy; then writes
// bytes to path + ".new" and renames it over path. When that rename fails,
// path is deleted and the rename tried once more.
Status replaceFile(std::string_view path, std::string_view bytes,
                   const SaveSteps& steps = platformSaveSteps());

template <class T>
Status saveJSON(std::string_view path, const T& value) {
    Result<std::string> bytes = json::encodeJson(value, true);
    if (!bytes) return bytes.error();
    return replaceFile(path, *bytes);
}

}  // namespace vuko
