/*
 * Wraps a few Win32 calls so that callers can work in UTF-8. Text going in passes through U16 and
 * text coming back through fromWide, with the buffers of variable size handled here.
 */
#include "core/win32_windows.hpp"

#include "core/text.hpp"

namespace vuko {

U16::U16(std::string_view utf8) : valid_(utf8.find('\0') == std::string_view::npos) {
    if (!valid_) return;
    const std::u16string w = toUtf16(utf8);
    text_.assign(w.begin(), w.end());
}

std::string fromWide(std::wstring_view wide) {
    return fromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

void nativeMessage(std::string_view title, std::string_view text) {
    // Error texts start in lower case to follow a caller's context; shown
    // alone, each sentence starts with a capital.
    MessageBoxW(nullptr, u16(sentenceStarts(text)).get(), u16(title).get(), MB_OK | MB_ICONINFORMATION);
}

void debugTrace(std::string_view text) { OutputDebugStringW(u16(text).get()); }

std::string win32ErrorText(DWORD code) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in buffer, hence
    // the cast and the LocalFree below.
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (n && buffer) text = fromWide(std::wstring_view(buffer, n));
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    if (text.empty()) text = "Win32 error " + std::to_string(code);
    return text;
}

std::string ownProgramPath() {
    std::wstring buffer(1024, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        // A count below the buffer size means the path fitted. A cut path returns the full size,
        // so the buffer doubles, from 1024 to 2048 and on, and the call is repeated.
        if (n < buffer.size()) return fromWide(std::wstring_view(buffer.data(), n));
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace vuko
