/*
 * Starts a child process on Windows with its output and error streams on two separate pipes and
 * gathers both texts and the exit code. start() creates the pipes, launches the program and hands
 * each read end to its own thread; wait() waits for the process, joins the threads and moves the
 * texts out. wait() may run only once per child, as it gives up the process handle, and the
 * destructor calls it if nobody did.
 */
#include "tests/tools/child_process_windows.hpp"

#include <thread>

#include "collect/command_line.hpp"
#include "core/files.hpp"
#include "core/text.hpp"

namespace vuko::testing {

namespace {

std::wstring wide(std::string_view utf8) {
    // wchar_t has 16 bits on Windows, so the UTF-16 units are copied one to one.
    const std::u16string w = toUtf16(utf8);
    return std::wstring(w.begin(), w.end());
}

bool sameName(std::wstring_view entry, const std::wstring& name) {
    // The sign must follow the name directly: "PATH" does not match "PATHEXT=...", where position
    // 4 holds an E. The size test comes first so that the index stays in range.
    if (entry.size() <= name.size() || entry[name.size()] != L'=') return false;
    return CompareStringOrdinal(entry.data(), static_cast<int>(name.size()), name.data(),
                                static_cast<int>(name.size()), TRUE) == CSTR_EQUAL;
}

// The current environment with the extra variables set (replacing any of the
// same name), as a block for CreateProcessW.
std::wstring environmentBlock(const Environment& extra) {
    std::wstring block;
    wchar_t* current = GetEnvironmentStringsW();
    // The block is a row of zero-terminated strings closed by an empty one, so each step skips the
    // text and its terminator.
    for (const wchar_t* p = current; p && *p; p += wcslen(p) + 1) {
        std::wstring_view entry(p);
        bool replaced = false;
        for (const auto& [name, value] : extra) replaced = replaced || sameName(entry, wide(name));
        if (!replaced) {
            block.append(entry);
            block.push_back(L'\0');
        }
    }
    if (current) FreeEnvironmentStringsW(current);
    for (const auto& [name, value] : extra) {
        block += wide(name) + L"=" + wide(value);
        block.push_back(L'\0');
    }
    // This extra zero after the last entry marks the end of the whole block.
    block.push_back(L'\0');
    return block;
}

// Runs on a reader thread. ReadFile fails once every write end of the pipe is closed and the data
// is used up, which ends the loop.
void readAll(HANDLE pipe, std::string* into) {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) into->append(buffer, got);
}

}  // namespace

// Lives on the heap so that its address stays fixed when a Child is moved; the reader threads hold
// pointers to out and err.
struct Child::State {
    UniqueHandle process;
    UniqueHandle outRead, errRead;
    std::string out, err;
    std::thread outReader, errReader;
};

Child::Child(Child&&) noexcept = default;

Child::~Child() {
    // A moved-from Child has no state, and after wait() the process handle is empty. In other
    // cases the threads must be joined here, because destroying a running std::thread ends the
    // program.
    if (state_ && state_->process) wait();
}

Result<Child> Child::start(const std::string& program, const std::vector<std::string>& arguments,
                           const Environment& extra) {
    auto state = std::make_unique<State>();
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outRead, outWrite, errRead, errWrite;
    if (!CreatePipe(&outRead, &outWrite, &inherit, 0)) return Error{"CreatePipe: " + win32ErrorText(GetLastError())};
    state->outRead.reset(outRead);
    // Owns the write end from here on, so the early returns below close it too.
    UniqueHandle outWriteOwner(outWrite);
    if (!CreatePipe(&errRead, &errWrite, &inherit, 0)) return Error{"CreatePipe: " + win32ErrorText(GetLastError())};
    state->errRead.reset(errRead);
    UniqueHandle errWriteOwner(errWrite);
    // Both ends were created inheritable, but the child needs only the write ends.
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nullptr;
    si.hStdOutput = outWrite;
    si.hStdError = errWrite;
    // Kept in a variable because CreateProcessW needs a command line buffer it may modify.
    std::wstring commandLine = wide(windowsCommandLine(program, arguments));
    std::wstring block = environmentBlock(extra);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(wide(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(), nullptr, &si, &pi))
        return Error{program + ": " + win32ErrorText(GetLastError())};
    CloseHandle(pi.hThread);
    state->process.reset(pi.hProcess);
    // Only the child holds the write ends now, so the reads end with it.
    outWriteOwner.reset();
    errWriteOwner.reset();
    // Each pipe has its own thread: if one were read after the other, a child filling the second
    // pipe would block and never finish the first.
    state->outReader = std::thread(readAll, state->outRead.get(), &state->out);
    state->errReader = std::thread(readAll, state->errRead.get(), &state->err);
    Child child;
    child.state_ = std::move(state);
    return child;
}

ChildResult Child::wait() {
    ChildResult r;
    if (WaitForSingleObject(state_->process.get(), 60000) != WAIT_OBJECT_0) {
        TerminateProcess(state_->process.get(), 255);
        // TerminateProcess returns before the process has ended, so a short second wait lets the
        // exit code settle.
        WaitForSingleObject(state_->process.get(), 5000);
    }
    GetExitCodeProcess(state_->process.get(), &r.exitCode);
    // The empty handle tells the destructor that the wait is done.
    state_->process.reset();
    // The texts may be moved out only after both readers have ended, since until then they still
    // append to them.
    state_->outReader.join();
    state_->errReader.join();
    r.out = std::move(state_->out);
    r.err = std::move(state_->err);
    return r;
}

Result<ChildResult> runChild(const std::string& program, const std::vector<std::string>& arguments,
                             const Environment& extra) {
    auto child = Child::start(program, arguments, extra);
    if (!child) return child.error();
    return child->wait();
}

std::string programFromEnvironment(const char* variable) {
    const std::string path = environmentVariable(variable);
    // Only a path starting with a slash needs converting; an empty or ordinary Windows path is
    // returned unchanged.
    if (path.empty() || path[0] != '/') return path;
    // Wine's own conversion; absent on Windows, where the path is used as it is.
    using ToDos = wchar_t* (*)(const char*);
    const auto toDos = reinterpret_cast<ToDos>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (!toDos) return path;
    wchar_t* dos = toDos(path.c_str());
    if (!dos) return path;
    std::string out = fromWide(dos);
    // The converted name was allocated on the process heap for the caller, so it is freed here
    // after being copied.
    HeapFree(GetProcessHeap(), 0, dos);
    return out;
}

}  // namespace vuko::testing
