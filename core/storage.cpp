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

// How much of a file a read took in.
enum class Taken { Whole, Part, Nothing };

struct Outcome {
    Taken taken;
    Status status;
};

Outcome decodeInto(std::string_view text, Config& value) {
    if (Status valid = json::validate(skipByteOrderMark(text)); !valid) return {Taken::Nothing, valid};
    Status s = json::decodeJson(text, value);
    return {s ? Taken::Whole : Taken::Part, s};
}

Outcome decodeInto(std::string_view text, std::vector<Snapshot>& value) {
    HistoryRead read = decodeHistory(text);
    if (!read.readable) return {Taken::Nothing, *read.problem};
    value = std::move(read.entries);
    if (read.problem) return {Taken::Part, *read.problem};
    return {Taken::Whole, Status::success()};
}

// The data-usage days with what their reading needs and tells.
struct UsageLoad {
    TrafficUsage usage;
    std::string lastDate;
    size_t futureDays = 0;
};

Outcome decodeInto(std::string_view text, UsageLoad& value) {
    UsageRead read = decodeUsage(text, value.lastDate);
    if (!read.readable) return {Taken::Nothing, *read.problem};
    value.usage = std::move(read.usage);
    value.futureDays = read.futureDays;
    if (read.problem) return {Taken::Part, *read.problem};
    return {Taken::Whole, Status::success()};
}

// Reads one file into value, which is changed only when something was taken.
template <class T>
Outcome readStored(std::string_view path, T& value) {
    try {
        Result<std::string> bytes = readFile(path, kStoredFileLimit);
        if (!bytes) return {Taken::Nothing, bytes.error()};
        T decoded = value;
        Outcome o = decodeInto(*bytes, decoded);
        if (o.taken != Taken::Nothing) value = std::move(decoded);
        return o;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return {Taken::Nothing, Error{"read " + std::string(path) + ": bellek yetmedi"}};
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

template <class T>
Status loadStored(std::string_view path, T& target) {
    recovered().clear(path);
    const T initial = target;
    Outcome o = readStored(path, target);
    // A save cut between its two renames, or one whose rename and delete
    // both failed (the file held open by another program), leaves the
    // newest whole copy only in the spare.
    const std::string spare = spareOf(path);
    if (isRegularFile(spare)) {
        T fromSpare = initial;
        if (readStored(spare, fromSpare).taken != Taken::Whole) {
            markForAside(spare);
        } else if (o.taken == Taken::Nothing || writtenAfter(spare, path)) {
            if (isRegularFile(path)) markForAside(path);
            target = std::move(fromSpare);
            recovered().mark(path);
            return Status::success();
        }
    }
    if (o.taken == Taken::Whole) return o.status;
    if (isRegularFile(path)) markForAside(path);
    return o.status;
}

std::string parentFolder(std::string_view path) {
    return pathText(fsPath(path).parent_path());
}

}  // namespace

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
