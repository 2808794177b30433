/*
 * Copies a damaged stored file to a dated name beside it, and limits how many of these copies
 * stay. The marks sit in one PathMarks shared by the process, and setAsideIfMarked hands it the
 * work as a callback: copy first, then prune. Pruning asks asideCopiesOf, which lists the folder,
 * parses the names with asideCopy and sorts them, so age is judged by the names and not by file
 * times.
 */
#include "core/aside.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <tuple>

#include "core/files.hpp"
#include "core/path_marks.hpp"

namespace vuko {

namespace fs = std::filesystem;

namespace {

PathMarks& marks() {
    static PathMarks paths;
    return paths;
}

bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct AsideCopy {
    std::string stamp;  // YYYYMMDD-HHMMSS
    uint64_t number;    // 1 for the name without a number
    std::string path;
};

// "YYYYMMDD-HHMMSS" or "YYYYMMDD-HHMMSS-N" after "<name>.bad-".
std::optional<AsideCopy> asideCopy(std::string_view suffix, std::string path) {
    // The length is tested first, which keeps suffix[8] and both substr calls in range.
    // "20261214-093005" has 15 characters: eight digits, a hyphen, six digits.
    if (suffix.size() < 15 || suffix[8] != '-' || !allDigits(suffix.substr(0, 8)) ||
        !allDigits(suffix.substr(9, 6)))
        return std::nullopt;
    uint64_t number = 1;
    if (suffix.size() > 15) {
        // With 16 characters the tail is empty, which substr permits and allDigits refuses, so a
        // lone trailing hyphen is no copy. At most nine digits keep stoull from throwing.
        const std::string_view tail = suffix.substr(16);
        if (suffix[15] != '-' || !allDigits(tail) || tail.size() > 9) return std::nullopt;
        number = std::stoull(std::string(tail));
    }
    return AsideCopy{std::string(suffix.substr(0, 15)), number, std::move(path)};
}

Status copyAside(std::string_view path, const ZonedTime& at) {
    std::error_code ec;
    if (!fs::is_regular_file(fsPath(path), ec)) return Status::success();  // nothing left to keep
    const std::string base = asideName(path, at);
    for (int n = 1; n <= 100; ++n) {
        // The names tried are base, base-2 and so on up to base-100.
        const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        if (fs::exists(fsPath(target), ec)) continue;
        if (fs::copy_file(fsPath(path), fsPath(target), fs::copy_options::none, ec)) return Status::success();
        // A full disk leaves a partial copy, which would only fill the folder.
        std::error_code ignored;
        // Removal gets its own error code, so ec still tells below why the copy failed.
        fs::remove(fsPath(target), ignored);
        return Error{"copy " + std::string(path) + " " + target + ": " + ec.message()};
    }
    return Error{"copy " + std::string(path) + ": every aside name is taken"};
}

// Keeps the oldest copy and the newest kAsideCopiesKept - 1.
void pruneAsideCopies(std::string_view path) {
    const std::vector<std::string> copies = asideCopiesOf(path);
    if (copies.size() <= kAsideCopiesKept) return;
    // With 7 copies and a limit of 5, indexes 1 and 2 go (1 + 4 and 2 + 4 are below 7), while 0
    // and 3 to 6 stay.
    for (size_t i = 1; i + (kAsideCopiesKept - 1) < copies.size(); ++i) {
        std::error_code ignored;
        fs::remove(fsPath(copies[i]), ignored);
    }
}

}  // namespace

void markForAside(std::string_view path) { marks().mark(path); }

bool markedForAside(std::string_view path) { return marks().marked(path); }

std::string asideName(std::string_view path, const ZonedTime& at) {
    const CivilTime c = at.civil();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, ".bad-%04d%02d%02d-%02d%02d%02d", static_cast<int>(c.year),
                  c.month, c.day, c.hour, c.minute, c.second);
    return std::string(path) + stamp;
}

Status setAsideIfMarked(std::string_view path, const ZonedTime& at) {
    return marks().settle(path, [&]() -> Status {
        // A failed copy returns before pruning, so no older copy is lost when no new one was made.
        if (Status s = copyAside(path, at); !s) return s;
        pruneAsideCopies(path);
        return Status::success();
    });
}

std::vector<std::string> asideCopiesOf(std::string_view path) {
    const fs::path file = fsPath(path);
    const std::string prefix = pathText(file.filename()) + ".bad-";
    std::vector<AsideCopy> found;
    std::error_code ec;
    // A bare file name has no parent path, so the current folder is listed. An error ends the loop
    // with the copies found so far.
    for (fs::directory_iterator it(file.parent_path().empty() ? fs::path(".") : file.parent_path(), ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = pathText(it->path().filename());
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (std::optional<AsideCopy> copy = asideCopy(std::string_view(name).substr(prefix.size()),
                                                      pathText(it->path())))
            found.push_back(std::move(*copy));
    }
    std::sort(found.begin(), found.end(), [](const AsideCopy& a, const AsideCopy& b) {
        // Numbers are compared as numbers: as text, -10 would come before -2.
        return std::tie(a.stamp, a.number) < std::tie(b.stamp, b.number);
    });
    std::vector<std::string> paths;
    for (AsideCopy& c : found) paths.push_back(std::move(c.path));
    return paths;
}

}  // namespace vuko
