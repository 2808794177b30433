// A small console program for the runner's tests. It carries out its
// arguments as commands, in order:
//   hex H / errhex H   write the bytes H (hex) to standard output / error
//   repeat N C         write the character C N times
//   flood N            write N bytes of 'f' in large blocks
//   sleep MS           wait
//   exit CODE          end with CODE
//   args               write every following argument as "=" and its hex, one per line
//   whoami             write the program's own path
//   touch PATH         create the file PATH
//   grandchild MS      start a copy that sleeps MS holding the same output,
//                      and write its process id
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

void writeTo(DWORD which, const std::string& bytes) {
    HANDLE h = GetStdHandle(which);
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD wrote = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
        if (!WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) return;
        done += wrote;
    }
}

std::string utf8(const wchar_t* w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    return s;
}

std::string fromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::string toHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::wstring ownPath() {
    wchar_t buffer[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH * 4);
    return std::wstring(buffer, n);
}

void startGrandchild(const std::wstring& ms) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    SetHandleInformation(out, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    const std::wstring self = ownPath();
    std::wstring line = L"\"" + self + L"\" sleep " + ms;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = out;
    si.hStdError = out;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(self.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &si, &pi)) {
        writeTo(STD_ERROR_HANDLE, "grandchild failed\n");
        ExitProcess(9);
    }
    writeTo(STD_OUTPUT_HANDLE, "pid=" + std::to_string(pi.dwProcessId) + "\n");
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::wstring cmd = argv[i];
        auto next = [&]() -> std::wstring { return i + 1 < argc ? argv[++i] : L""; };
        if (cmd == L"hex") {
            writeTo(STD_OUTPUT_HANDLE, fromHex(utf8(next().c_str())));
        } else if (cmd == L"errhex") {
            writeTo(STD_ERROR_HANDLE, fromHex(utf8(next().c_str())));
        } else if (cmd == L"repeat") {
            const size_t n = std::wcstoul(next().c_str(), nullptr, 10);
            const std::wstring c = next();
            writeTo(STD_OUTPUT_HANDLE, std::string(n, static_cast<char>(c.empty() ? 'x' : c[0])));
        } else if (cmd == L"flood") {
            size_t left = std::wcstoull(next().c_str(), nullptr, 10);
            const std::string block(64 * 1024, 'f');
            while (left > 0) {
                const size_t n = std::min(left, block.size());
                writeTo(STD_OUTPUT_HANDLE, block.substr(0, n));
                left -= n;
            }
        } else if (cmd == L"sleep") {
            Sleep(std::wcstoul(next().c_str(), nullptr, 10));
        } else if (cmd == L"exit") {
            ExitProcess(std::wcstoul(next().c_str(), nullptr, 10));
        } else if (cmd == L"args") {
            std::string out;
            while (i + 1 < argc) {
                out += '=';
                out += toHex(utf8(argv[++i]));
                out += '\n';
            }
            writeTo(STD_OUTPUT_HANDLE, out);
        } else if (cmd == L"whoami") {
            writeTo(STD_OUTPUT_HANDLE, utf8(ownPath().c_str()));
        } else if (cmd == L"touch") {
            HANDLE h = CreateFileW(next().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        } else if (cmd == L"grandchild") {
            startGrandchild(next());
        } else {
            writeTo(STD_ERROR_HANDLE, "unknown command\n");
            return 64;
        }
    }
    return 0;
}
