// A fresh folder under the system's temporary folder, removed afterwards.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/files.hpp"

namespace vuko::testing {

class TempFolder {
public:
    TempFolder() {
        // Shared by all instances in the process, so two folders made within the same clock tick
        // still get different names.
        static std::atomic<int> counter{0};
        const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = std::filesystem::temp_directory_path() /
                ("vuko-reports-" + std::to_string(tick) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code form does not throw, which a destructor must not do; a folder that cannot
        // be removed is left behind silently.
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string text() const { return pathText(path_); }
    std::filesystem::path path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace vuko::testing
