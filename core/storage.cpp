#include "core/storage.hpp"

#include <filesystem>
#include <new>
#include <stdexcept>

#include "core/aside.hpp"
#include "core/file_sync.hpp"
#include "core/history_read.hpp"
#include "core/path_marks.hpp"
#include "core/usage_read.hpp"

namespace vuko {

namespace {

bool isRegularFile(std::string_view path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(fsPath(path), ec);
}

StoredOutcome decodeInto(std::string_view text, Config& value) {
    if (Status valid = json::validate(skipByteOrderMark(text)); !valid) return {StoredTaken::nothing, valid};
    Status s = json::decodeJson(text, value);
    return {s ? StoredTaken::whole : StoredTaken::part, s};
}

StoredOutcome decodeInto(std::string_view text, std::vector<Snapshot>& value) {
    HistoryRead read = decodeHistory(text);
    if (!read.readable) return {StoredTaken::nothing, *read.problem};
    value = std::move(read.entries);
    if (read.problem) return {StoredTaken::part, *read.problem};
    return {StoredTaken::whole, Status::success()};
}

// The data-usage days with what their reading needs and tells.
struct UsageLoad {
    TrafficUsage usage;
    std::string lastDate;
    size_t futureDays = 0;
};

StoredOutcome decodeInto(std::string_view text, UsageLoad& value) {
    UsageRead read = decodeUsage(text, value.lastDate);
    if (!read.readable) return {StoredTaken::nothing, *read.problem};
    value.usage = std::move(read.usage);
    value.futureDays = read.futureDays;
    if (read.problem) return {StoredTaken::part, *read.problem};
    return {StoredTaken::whole, Status::success()};
}

// Reads one copy of a file; running out of memory takes nothing.
StoredOutcome readStoredText(std::string_view path, StoredCopy copy, const StoredDecode& decode) {
    try {
        Result<std::string> bytes = readFile(path, kStoredFileLimit);
        if (!bytes) return {StoredTaken::nothing, bytes.error()};
        return decode(*bytes, copy);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return {StoredTaken::nothing, Error{"read " + std::string(path) + ": bellek yetmedi"}};
}

std::string spareOf(std::string_view path) { return std::string(path) + ".new"; }

// Files read from their spare: until that is put back as the file, it is
// the only whole copy, and the next save would write it over first.
PathMarks& recovered() {
    static PathMarks paths;
    return paths;
}

// The file that could not be read is copied aside first, then the spare
// takes its place.
Status putBackSpare(std::string_view path, const SaveSteps& steps) {
    return recovered().settle(path, [&]() -> Status {
        if (Status s = setAsideIfMarked(path, nowLocal()); !s) return s;
        const std::string spare = spareOf(path);
        if (!pathExists(spare)) return Status::success();  // put back already, or removed by hand
        return steps.rename(spare, path);
    });
}

// Whether `a` was written after `b`; false when either time is unknown.
bool writtenAfter(std::string_view a, std::string_view b) {
    std::error_code ea, eb;
    const auto at = std::filesystem::last_write_time(fsPath(a), ea);
    const auto bt = std::filesystem::last_write_time(fsPath(b), eb);
    return !ea && !eb && at > bt;
}

// target is changed only when a copy was taken.
template <class T>
Status loadStored(std::string_view path, T& target) {
    const T initial = target;
    T fromSpare = initial;
    const StoredLoad load = loadStoredText(path, [&](std::string_view text, StoredCopy copy) {
        T decoded = initial;
        StoredOutcome o = decodeInto(text, decoded);
        if (o.taken != StoredTaken::nothing) (copy == StoredCopy::file ? target : fromSpare) = std::move(decoded);
        return o;
    });
    if (load.use == StoredCopy::spare) target = std::move(fromSpare);
    return load.status;
}

std::string parentFolder(std::string_view path) {
    return pathText(fsPath(path).parent_path());
}

}  // namespace

StoredLoad loadStoredText(std::string_view path, const StoredDecode& decode) {
    recovered().clear(path);
    const StoredOutcome o = readStoredText(path, StoredCopy::file, decode);
    // A save cut between its two renames, or one whose rename and delete
    // both failed (the file held open by another program), leaves the
    // newest whole copy only in the spare.
    const std::string spare = spareOf(path);
    if (isRegularFile(spare)) {
        if (readStoredText(spare, StoredCopy::spare, decode).taken != StoredTaken::whole) {
            markForAside(spare);
        } else if (o.taken == StoredTaken::nothing || writtenAfter(spare, path)) {
            if (isRegularFile(path)) markForAside(path);
            recovered().mark(path);
            return {Status::success(), StoredCopy::spare};
        }
    }
    std::optional<StoredCopy> use;
    if (o.taken != StoredTaken::nothing) use = StoredCopy::file;
    if (o.taken != StoredTaken::whole && isRegularFile(path)) markForAside(path);
    return {o.status, use};
}

Status loadJSON(std::string_view path, Config& target) { return loadStored(path, target); }
Status loadJSON(std::string_view path, std::vector<Snapshot>& target) {
    return loadStored(path, target);
}
Status loadJSON(std::string_view path, TrafficUsage& target, std::string_view lastDate, size_t& futureDays) {
    UsageLoad load{target, std::string(lastDate), 0};
    const Status s = loadStored(path, load);
    target = std::move(load.usage);
    futureDays = load.futureDays;
    return s;
}

Status loadJSON(std::string_view path, TrafficUsage& target) {
    size_t futureDays = 0;
    return loadJSON(path, target, {}, futureDays);
}

const SaveSteps& platformSaveSteps() {
    static const SaveSteps steps{
        [](std::string_view path, std::string_view bytes) {
            return writeFile(path, bytes, kOwnerOnlyFile, Durability::Flushed);
        },
        renameThrough,
        removeFile,
    };
    return steps;
}

Status replaceFile(std::string_view path, std::string_view bytes, const SaveSteps& steps) {
    if (Status s = putBackSpare(path, steps); !s) return s;
    if (Status s = setAsideIfMarked(path, nowLocal()); !s) return s;
    const std::string temp = spareOf(path);
    if (Status s = setAsideIfMarked(temp, nowLocal()); !s) return s;
    if (Status s = createFolders(parentFolder(path), kOwnerOnlyFolder); !s) return s;
    if (Status s = steps.writeFlushed(temp, bytes); !s) return s;
    if (steps.rename(temp, path)) return Status::success();
    (void)steps.remove(path);
    return steps.rename(temp, path);
}

}  // namespace vuko
