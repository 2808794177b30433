/*
 * Copies text to the clipboard as UTF-16 in a movable global block. The block is filled before the
 * clipboard is opened, which keeps the time other programs are shut out short. Scope objects close
 * the clipboard and free the block on every early return.
 */
#include "desktop/clipboard_windows.hpp"

#include <cstring>

#include "core/text.hpp"

namespace vuko {

namespace {

Error failure(const char* function) { return Error{std::string(function) + ": " + win32ErrorText(GetLastError())}; }

// Another program may hold the clipboard for a moment.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) {
        // Up to five tries with 20 ms between them, so a busy clipboard holds up the calling
        // thread for about 80 ms of sleep at most.
        for (int attempt = 0; attempt < 5 && !open_; ++attempt) {
            if (attempt > 0) Sleep(20);
            open_ = OpenClipboard(owner) != 0;
        }
    }
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_ = false;
};

struct GlobalFreer {
    void operator()(HGLOBAL h) const {
        if (h) GlobalFree(h);
    }
};

}  // namespace

Status copyToClipboard(HWND owner, std::string_view text) {
    const std::u16string wide = toUtf16(text);
    // The terminating zero is counted too: "abc" takes 4 units, 8 bytes.
    const size_t bytes = (wide.size() + 1) * sizeof(char16_t);
    std::unique_ptr<void, GlobalFreer> memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!memory) return failure("GlobalAlloc");
    void* at = GlobalLock(memory.get());
    if (!at) return failure("GlobalLock");
    std::memcpy(at, wide.c_str(), bytes);
    GlobalUnlock(memory.get());

    OpenedClipboard clipboard(owner);
    if (!clipboard) return failure("OpenClipboard");
    if (!EmptyClipboard()) return failure("EmptyClipboard");
    // Ownership passes only when this succeeds; until then the block is still ours to free.
    if (!SetClipboardData(CF_UNICODETEXT, memory.get())) return failure("SetClipboardData");
    memory.release();  // the clipboard owns it now
    return Status::success();
}

}  // namespace vuko
