// The Win32 boundary: the one header that brings in the Windows API, with
// the small helpers every Windows-facing file uses.
#pragma once

// winsock2 must come before windows.h and iphlpapi.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <string_view>

namespace vuko {

// A NUL-terminated UTF-16 copy of a UTF-8 text; get() is null when the text
// holds a NUL, which Win32 could not be given.
class U16 {
public:
    explicit U16(std::string_view utf8);
    const wchar_t* get() const { return valid_ ? text_.c_str() : nullptr; }
    explicit operator bool() const { return valid_; }

private:
    std::wstring text_;
    bool valid_;
};

inline U16 u16(std::string_view utf8) { return U16(utf8); }

std::string fromWide(std::wstring_view wide);

// A modal information box without owner window.
void nativeMessage(std::string_view title, std::string_view text);

// A development trace for a debugger or DebugView and for the whole-program
// tests (Wine prints it under WINEDEBUG=warn+seh); never a log file.
void debugTrace(std::string_view text);

// The system's text for a Win32 error code, without the trailing line end.
std::string win32ErrorText(DWORD code);

// The running program's own full path.
std::string ownProgramPath();

// Closes a kernel handle when it goes out of scope.
struct HandleCloser {
    void operator()(HANDLE h) const {
        if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// The window procedure of a class whose windows are objects: the object
// passed to CreateWindowExW is kept in GWLP_USERDATA at WM_NCCREATE, and
// every message from then on goes to its handle(window, message, wParam,
// lParam).
template <class Owner>
LRESULT CALLBACK objectProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    if (auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        return owner->handle(window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace vuko
