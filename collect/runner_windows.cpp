// Hidden child processes: CreateProcessW with SW_HIDE, standard input from
// NUL, standard output and error into one pipe that is read with overlapped
// I/O on the calling thread, so a flooding child never blocks on a full pipe
// and the time limit is watched while reading. At most 4 MiB of output is
// kept; a child that writes more is ended.
#include <algorithm>
#include <atomic>
#include <string>

#include "collect/command_line.hpp"
#include "collect/runner.hpp"
#include "collect/runner_output.hpp"
#include "core/text.hpp"
#include "core/win32_windows.hpp"

namespace vuko {

namespace {

using Clock = std::chrono::steady_clock;

// After the child has ended, a grandchild may still hold the pipe open;
// reading stops this long after the child's end.
constexpr auto kGraceAfterExit = std::chrono::milliseconds(150);
// TerminateProcess is asynchronous; a child that does not go away within
// this time is given up on.
constexpr auto kKillWait = std::chrono::seconds(2);

std::wstring wide(std::string_view utf8) {
    const std::u16string w = toUtf16(utf8);
    return std::wstring(w.begin(), w.end());
}

std::string searchPathValue() {
    const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    const DWORD n = GetEnvironmentVariableW(L"PATH", value.data(), size);
    if (n == 0 || n >= size) return {};
    value.resize(n);
    return fromWide(value);
}

bool regularFileExists(const std::string& path) {
    const U16 p = u16(path);
    if (!p) return false;
    const DWORD attributes = GetFileAttributesW(p.get());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

DWORD millisecondsUntil(Clock::time_point t) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(t - Clock::now()).count();
    if (left <= 0) return 0;
    return left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(left);
}

UniqueHandle openNullDevice(DWORD access) {
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    HANDLE h = CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    return UniqueHandle(h == INVALID_HANDLE_VALUE ? nullptr : h);
}

// The capture pipe: a read end for overlapped reads in this process and an
// inheritable write end for the child.
struct CapturePipe {
    UniqueHandle read;
    UniqueHandle write;
};

bool createCapturePipe(CapturePipe& pipe) {
    static std::atomic<unsigned long> serial{0};
    const std::wstring name = L"\\\\.\\pipe\\vuko-runner-" + std::to_wstring(GetCurrentProcessId()) +
                              L"-" + std::to_wstring(++serial) + L"-" +
                              std::to_wstring(GetTickCount64());
    HANDLE r = CreateNamedPipeW(
        name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
        64 * 1024, 0, nullptr);
    if (r == INVALID_HANDLE_VALUE) return false;
    pipe.read.reset(r);
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    HANDLE w = CreateFileW(name.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, &sa,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (w == INVALID_HANDLE_VALUE) return false;
    pipe.write.reset(w);
    return true;
}

// The list of handles a child may inherit, so that children started at the
// same time by other tasks do not receive each other's pipe ends.
class InheritList {
public:
    explicit InheritList(std::initializer_list<HANDLE> handles) {
        for (HANDLE h : handles) {
            bool seen = false;
            for (size_t i = 0; i < count_; ++i) seen = seen || handles_[i] == h;
            if (!seen && count_ < 3) handles_[count_++] = h;
        }
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        if (size == 0) return;
        buffer_.resize(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(buffer_.data());
        if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
        initialized_ = true;
        if (UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_,
                                      count_ * sizeof(HANDLE), nullptr, nullptr))
            list_ = list;
    }
    ~InheritList() {
        if (initialized_)
            DeleteProcThreadAttributeList(reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(buffer_.data()));
    }
    InheritList(const InheritList&) = delete;
    InheritList& operator=(const InheritList&) = delete;

    LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

private:
    HANDLE handles_[3] = {};
    size_t count_ = 0;
    std::string buffer_;
    bool initialized_ = false;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

struct Child {
    UniqueHandle process;
};

// Finds the program on PATH and starts it hidden with the given standard
// handles. The error holds the failure's own text, its kind and, when the
// program was found, why it did not start as the detail.
Result<Child> startHidden(std::string_view program, const std::vector<std::string>& arguments,
                          HANDLE input, HANDLE output) {
    const std::string fullPath = findProgram(program);
    if (fullPath.empty()) return Error{notFoundText(program), ErrorKind::NotFound};

    const std::string commandLine = windowsCommandLine(program, arguments);
    if (commandLine.find('\0') != std::string::npos)
        return Error{"invalid argument", ErrorKind::NotStarted, "invalid argument"};
    std::wstring applicationName = wide(fullPath);
    std::wstring mutableLine = wide(commandLine);

    STARTUPINFOEXW si{};
    si.StartupInfo.cb = sizeof(si);
    si.StartupInfo.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    si.StartupInfo.wShowWindow = SW_HIDE;
    si.StartupInfo.hStdInput = input;
    si.StartupInfo.hStdOutput = output;
    si.StartupInfo.hStdError = output;

    InheritList inherit{input, output};
    DWORD flags = 0;
    if (inherit.get()) {
        si.lpAttributeList = inherit.get();
        flags = EXTENDED_STARTUPINFO_PRESENT;  // only to pass the handle list
    } else {
        si.StartupInfo.cb = sizeof(STARTUPINFOW);
    }

    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(applicationName.c_str(), mutableLine.data(), nullptr, nullptr, TRUE, flags,
                        nullptr, nullptr, &si.StartupInfo, &pi)) {
        const std::string why = win32ErrorText(GetLastError());
        return Error{"fork/exec " + fullPath + ": " + why, ErrorKind::NotStarted, why};
    }
    CloseHandle(pi.hThread);
    return Child{UniqueHandle(pi.hProcess)};
}

// Reads the pipe until it ends, watching the child and the deadline. Kills
// the child at the deadline; stops reading shortly after the child's end
// even when a grandchild keeps the pipe open.
class CaptureLoop {
public:
    CaptureLoop(HANDLE pipe, HANDLE process, Deadline deadline)
        : pipe_(pipe), process_(process), deadline_(deadline) {
        overlapped_.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        event_.reset(overlapped_.hEvent);
    }

    // Returns the exit code; killed children report 1.
    DWORD run() {
        if (!event_) return finishWithoutReading();
        while (!(exited_ && ended_)) {
            if (!pending_ && !ended_) startRead();
            if (exited_ && ended_) break;

            HANDLE waits[2];
            DWORD n = 0;
            if (pending_) waits[n++] = overlapped_.hEvent;
            if (!exited_) waits[n++] = process_;
            const DWORD timeout = millisecondsUntil(nextLimit());
            const DWORD r = n ? WaitForMultipleObjects(n, waits, FALSE, timeout) : (Sleep(timeout), WAIT_TIMEOUT);

            if (r < WAIT_OBJECT_0 + n) {
                if (waits[r - WAIT_OBJECT_0] == process_)
                    noteExit();
                else
                    finishRead();
            } else if (r == WAIT_TIMEOUT) {
                if (!onTimeout()) break;
            } else {
                break;  // wait failed: give up on the pipe
            }
        }
        cancelPendingRead();
        return exitCode();
    }

    std::string& captured() { return captured_; }
    // The child wrote more than kOutputLimit and was ended.
    bool overflowed() const { return overflowed_; }
    // The child was ended at the deadline (its exit code reads 1).
    bool timedOut() const { return timedOut_; }

private:
    Clock::time_point nextLimit() const {
        if (exited_) return stopReadingAt_;
        if (killed_) return killedAt_ + kKillWait;
        return deadline_;
    }

    // False when reading should stop now.
    bool onTimeout() {
        const auto now = Clock::now();
        if (exited_) return now < stopReadingAt_;
        if (!killed_) {
            if (now >= deadline_) {
                timedOut_ = true;
                kill();
            }
            return true;
        }
        return now < killedAt_ + kKillWait;
    }

    void kill() {
        TerminateProcess(process_, 1);
        killed_ = true;
        killedAt_ = Clock::now();
    }

    void noteExit() {
        exited_ = true;
        stopReadingAt_ = Clock::now() + kGraceAfterExit;
    }

    void startRead() {
        for (;;) {
            ResetEvent(overlapped_.hEvent);
            DWORD got = 0;
            if (ReadFile(pipe_, buffer_, sizeof(buffer_), &got, &overlapped_)) {
                if (!keep(got)) return;
                continue;
            }
            const DWORD err = GetLastError();
            if (err == ERROR_IO_PENDING)
                pending_ = true;
            else if (err == ERROR_MORE_DATA)
                continue;
            else
                ended_ = true;  // ERROR_BROKEN_PIPE: every writer is gone
            return;
        }
    }

    void finishRead() {
        pending_ = false;
        DWORD got = 0;
        if (GetOverlappedResult(pipe_, &overlapped_, &got, FALSE)) {
            keep(got);
        } else if (GetLastError() != ERROR_MORE_DATA) {
            ended_ = true;
        } else {
            keep(got);
        }
    }

    // Appends what a read brought; past the limit, ends the child and stops
    // reading. False when reading has stopped.
    bool keep(DWORD got) {
        if (got > kOutputLimit - captured_.size()) {
            captured_.append(buffer_, kOutputLimit - captured_.size());
            overflowed_ = true;
            ended_ = true;
            if (!exited_ && !killed_) kill();
            return false;
        }
        captured_.append(buffer_, got);
        return true;
    }

    void cancelPendingRead() {
        if (!pending_) return;
        CancelIoEx(pipe_, &overlapped_);
        DWORD got = 0;
        if (GetOverlappedResult(pipe_, &overlapped_, &got, TRUE) && !overflowed_) keep(got);
        pending_ = false;
    }

    DWORD finishWithoutReading() {
        if (WaitForSingleObject(process_, millisecondsUntil(deadline_)) != WAIT_OBJECT_0) {
            timedOut_ = true;
            kill();
            WaitForSingleObject(process_, millisecondsUntil(killedAt_ + kKillWait));
        }
        exited_ = true;
        return exitCode();
    }

    DWORD exitCode() const {
        DWORD code = 1;
        if (!GetExitCodeProcess(process_, &code) || code == STILL_ACTIVE) code = 1;
        return killed_ ? 1 : code;
    }

    HANDLE pipe_;
    HANDLE process_;
    Deadline deadline_;
    OVERLAPPED overlapped_{};
    UniqueHandle event_;
    char buffer_[64 * 1024];
    std::string captured_;
    bool pending_ = false;
    bool ended_ = false;
    bool exited_ = false;
    bool killed_ = false;
    bool overflowed_ = false;
    bool timedOut_ = false;
    Clock::time_point killedAt_{};
    Clock::time_point stopReadingAt_{};
};

// Console programs write in the OEM code page (857 on Turkish Windows).
std::string oemToUtf8(std::string_view bytes) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(std::min<size_t>(bytes.size(), 0x7FFFFFFF));
    const int n = MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), size, nullptr, 0);
    if (n <= 0) return sanitizeUtf8(bytes);
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), size, wide.data(), n);
    return fromWide(wide);
}

// Waits for the process until the deadline; true when it ended. On a thread
// with windows (runHidden for the autostart switch runs on the window's
// thread), their paint and timer messages are handled meanwhile so the
// window keeps painting; clicks and keys wait in the queue until the call
// returns, so no command can start inside another.
bool waitKeepingWindowsPainted(HANDLE process, Deadline deadline) {
    if (!IsGUIThread(FALSE))
        return WaitForSingleObject(process, millisecondsUntil(deadline)) == WAIT_OBJECT_0;
    for (;;) {
        const DWORD r = MsgWaitForMultipleObjectsEx(1, &process, millisecondsUntil(deadline),
                                                    QS_PAINT | QS_TIMER | QS_SENDMESSAGE, 0);
        if (r == WAIT_OBJECT_0) return true;
        if (r != WAIT_OBJECT_0 + 1) return false;  // the limit, or the wait failed
        MSG msg;
        // Bounded, in case a window leaves its area unvalidated.
        for (int i = 0; i < 64 && (PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE) ||
                                   PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
             ++i)
            DispatchMessageW(&msg);
    }
}

// The failure of a child that never ran: nothing was printed, so its detail
// is why it did not start.
Error notRun(std::string_view program, const Error& why) {
    Error e = runFailure(program, why.text, "", why.kind);
    e.detail = why.detail;
    return e;
}

}  // namespace

std::string findProgram(std::string_view program) {
    return findOnSearchPath(program, searchPathValue(), regularFileExists);
}

Result<std::string> hiddenOutput(Deadline deadline, std::string_view program,
                                 const std::vector<std::string>& arguments) {
    if (Clock::now() >= deadline)
        return runFailure(program, "context deadline exceeded", "", ErrorKind::TimeLimit);

    UniqueHandle input = openNullDevice(GENERIC_READ);
    CapturePipe pipe;
    if (!input || !createCapturePipe(pipe)) {
        const std::string why = win32ErrorText(GetLastError());
        return notRun(program, Error{why, ErrorKind::NotStarted, why});
    }

    Result<Child> child = startHidden(program, arguments, input.get(), pipe.write.get());
    // Only the child may hold the write end now, so the pipe ends with it.
    pipe.write.reset();
    input.reset();
    if (!child) return notRun(program, child.error());

    auto loop = std::make_unique<CaptureLoop>(pipe.read.get(), child->process.get(), deadline);
    const DWORD code = loop->run();
    const std::string text = consoleText(loop->captured(), loop->overflowed(), oemToUtf8);
    if (loop->overflowed()) return runFailure(program, outputLimitText(), text, ErrorKind::Unreadable);
    if (code != 0)
        return runFailure(program, exitStatusText(code), text,
                          loop->timedOut() ? ErrorKind::TimeLimit : ErrorKind::ExitCode);
    return std::string(trimSpace(text));
}

Status runHidden(std::string_view program, const std::vector<std::string>& arguments) {
    return runHidden(program, arguments, kRunHiddenLimit);
}

Status runHidden(std::string_view program, const std::vector<std::string>& arguments,
                 std::chrono::milliseconds limit) {
    const Deadline deadline = deadlineIn(limit);
    UniqueHandle null = openNullDevice(GENERIC_READ | GENERIC_WRITE);
    if (!null) return Error{win32ErrorText(GetLastError())};
    Result<Child> child = startHidden(program, arguments, null.get(), null.get());
    null.reset();
    if (!child) return child.error();
    HANDLE process = child->process.get();
    if (!waitKeepingWindowsPainted(process, deadline)) {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, millisecondsUntil(deadlineIn(kKillWait)));
        return Error{runLimitText(limit), ErrorKind::TimeLimit};
    }
    DWORD code = 1;
    if (!GetExitCodeProcess(process, &code)) return Error{win32ErrorText(GetLastError())};
    if (code != 0) return Error{exitStatusText(code), ErrorKind::ExitCode};
    return Status::success();
}

}  // namespace vuko
