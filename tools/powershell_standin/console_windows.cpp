/*
 * Sends bytes to a standard stream or a log file through one shared write loop. Failures are
 * dropped silently, so callers cannot tell whether the output arrived.
 */
#include "tools/powershell_standin/console_windows.hpp"

#include <algorithm>

#include "core/win32_windows.hpp"

namespace vuko::standin {

namespace {

void writeAll(HANDLE h, std::string_view bytes) {
    // GetStdHandle returns null when the process has no such handle.
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return;
    while (!bytes.empty()) {
        DWORD written = 0;
        // The cap keeps the size within a DWORD; the loop sends the rest and also finishes partial
        // writes.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 20));
        if (!WriteFile(h, bytes.data(), chunk, &written, nullptr) || written == 0) return;
        bytes.remove_prefix(written);
    }
}

}  // namespace

void writeStdout(std::string_view bytes) {
    writeAll(GetStdHandle(STD_OUTPUT_HANDLE), bytes);
}

void writeStderr(std::string_view bytes) {
    writeAll(GetStdHandle(STD_ERROR_HANDLE), bytes);
}

void appendToFile(std::string_view path, std::string_view line) {
    // FILE_APPEND_DATA alone makes every write land at the current end.
    UniqueHandle file(CreateFileW(u16(path).get(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return;
    writeAll(file.get(), line);
}

}  // namespace vuko::standin
