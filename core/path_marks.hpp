// Paths marked for something still to be done to the file on disk before
// it is written over. A mark belongs to the file, not to one App, so the
// marks are kept for the whole process.
#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace vuko {

class PathMarks {
public:
    void mark(std::string_view path) {
        std::lock_guard lock(mu_);
        paths_.emplace(path);
    }

    void clear(std::string_view path) {
        std::lock_guard lock(mu_);
        if (const auto it = paths_.find(path); it != paths_.end()) paths_.erase(it);
    }

    bool marked(std::string_view path) const {
        std::lock_guard lock(mu_);
        return paths_.find(path) != paths_.end();
    }

    // When path is marked, runs act and clears the mark if it succeeded.
    // The marks stay locked meanwhile, so a file is acted on only once.
    Status settle(std::string_view path, const std::function<Status()>& act) {
        std::lock_guard lock(mu_);
        const auto it = paths_.find(path);
        if (it == paths_.end()) return Status::success();
        Status done = act();
        if (done) paths_.erase(it);
        return done;
    }

private:
    mutable std::mutex mu_;
    std::set<std::string, std::less<>> paths_;
};

}  // namespace vuko
