#include "core/aside.hpp"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>

#include "core/files.hpp"

namespace vuko {

namespace {

std::mutex marksMu;

std::set<std::string>& marks() {
    static std::set<std::string> paths;
    return paths;
}

}  // namespace

void markForAside(std::string_view path) {
    std::lock_guard lock(marksMu);
    marks().emplace(path);
}

bool markedForAside(std::string_view path) {
    std::lock_guard lock(marksMu);
    return marks().count(std::string(path)) > 0;
}

std::string asideName(std::string_view path, const ZonedTime& at) {
    const CivilTime c = at.civil();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, ".bad-%04d%02d%02d-%02d%02d%02d", static_cast<int>(c.year),
                  c.month, c.day, c.hour, c.minute, c.second);
    return std::string(path) + stamp;
}

Status setAsideIfMarked(std::string_view path, const ZonedTime& at) {
    // Held across the copy, so two saves of one file copy it only once.
    std::lock_guard lock(marksMu);
    const auto mark = marks().find(std::string(path));
    if (mark == marks().end()) return Status::success();
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(fsPath(path), ec)) {
        marks().erase(mark);  // nothing left to keep
        return Status::success();
    }
    const std::string base = asideName(path, at);
    for (int n = 1; n <= 100; ++n) {
        const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        if (fs::exists(fsPath(target), ec)) continue;
        if (fs::copy_file(fsPath(path), fsPath(target), fs::copy_options::none, ec)) {
            marks().erase(mark);
            return Status::success();
        }
        return Error{"copy " + std::string(path) + " " + target + ": " + ec.message()};
    }
    return Error{"copy " + std::string(path) + ": every aside name is taken"};
}

}  // namespace vuko
