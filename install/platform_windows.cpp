/*
 * Carries out what the install plan describes: it copies the running program into place, registers
 * it through reg.exe and PowerShell, and undoes this again. installSelf runs its steps in a fixed
 * order and stops at the first required one that fails, while uninstallSelf ignores the failures
 * of its registry and shortcut steps and leaves the program file to a detached PowerShell.
 * setStartup writes the Run value that uninstallSelf deletes. No state is kept between calls: the
 * paths are computed from the environment each time.
 */
#include "install/platform_windows.hpp"

#include <cstdio>

#include "collect/command_line.hpp"
#include "collect/runner.hpp"
#include "core/files.hpp"
#include "core/programs.hpp"
#include "core/tray_menu.hpp"
#include "core/win32_windows.hpp"
#include "install/install_plan.hpp"

#include <shlobj.h>

namespace vuko {

namespace {

install::InstallPaths paths() {
    return install::installPaths(environmentVariable("ProgramFiles"),
                                 environmentVariable("ProgramData"));
}

bool samePathIgnoringCase(std::string_view a, std::string_view b) {
    const U16 wa = u16(a), wb = u16(b);
    // Text that cannot be converted matches nothing, so the comparison below gets two real,
    // null-terminated strings. It compares ordinally, without the rules of the user's language.
    if (!wa || !wb) return false;
    return CompareStringOrdinal(wa.get(), -1, wb.get(), -1, TRUE) == CSTR_EQUAL;
}

Error lastError(std::string_view op, std::string_view path) {
    // Reads the calling thread's last error, so it has to be called right after the Windows call
    // that failed, before another one can replace the code.
    return Error{std::string(op) + " " + std::string(path) + ": " + win32ErrorText(GetLastError())};
}

Status createFolders0755(const std::string& path) {
    return createFolders(path, std::filesystem::perms::owner_all |
                                   std::filesystem::perms::group_read |
                                   std::filesystem::perms::group_exec |
                                   std::filesystem::perms::others_read |
                                   std::filesystem::perms::others_exec);
}

UniqueHandle openForReading(const std::string& path) {
    // Sharing for reading lets this open the image of a running program. Write sharing is left
    // out, so nobody can open the file for writing while it is being copied.
    return UniqueHandle(CreateFileW(u16(path).get(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

UniqueHandle createForWriting(const std::string& path) {
    // The share mode 0 keeps everyone else out until the handle is closed, and CREATE_ALWAYS
    // empties a file left by an earlier try.
    return UniqueHandle(CreateFileW(u16(path).get(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
}

// CreateFileW reports failure with INVALID_HANDLE_VALUE, not null, so a test for null alone would
// miss it.
bool valid(const UniqueHandle& h) { return h.get() != INVALID_HANDLE_VALUE && h.get() != nullptr; }

// Copies all remaining bytes of source into destination.
Status ioCopy(HANDLE destination, HANDLE source, const std::string& from, const std::string& to) {
    char buffer[64 * 1024];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(source, buffer, sizeof buffer, &got, nullptr)) return lastError("read", from);
        // A successful read of zero bytes is the end of the file.
        if (got == 0) return Status::success();
        DWORD put = 0;
        // A short write counts as a failure too, or the copy would silently lack bytes.
        if (!WriteFile(destination, buffer, got, &put, nullptr) || put != got)
            return lastError("write", to);
    }
}

Status moveReplacing(const std::string& from, const std::string& to) {
    // Without MOVEFILE_COPY_ALLOWED this works only within one volume, which holds here because
    // the temporary file lies beside its target.
    if (MoveFileExW(u16(from).get(), u16(to).get(), MOVEFILE_REPLACE_EXISTING))
        return Status::success();
    return Error{"rename " + from + " " + to + ": " + win32ErrorText(GetLastError())};
}

// Steps 3 to 7: the running file copied to ".new", then renamed into place.
Status placeProgramFile(const std::string& source, const std::string& target) {
    UniqueHandle in = openForReading(source);
    if (!valid(in)) return lastError("open", source);
    // The copy is built under another name, so the installed program stays untouched until all
    // bytes are written.
    const std::string temp = target + ".new";
    UniqueHandle out = createForWriting(temp);
    if (!valid(out))
        return Error{"kopyalama: open " + temp + ": " + win32ErrorText(GetLastError()) +
                     " (eski sürüm çalışıyorsa tepsi simgesine sağ tıklayıp “" + std::string(kTrayExitItem) +
                     "” ile kapatın)"};
    if (Status copied = ioCopy(out.get(), in.get(), source, temp); !copied) {
        // The handle shares nothing, so it must be closed before the half-written file can be
        // deleted.
        out.reset();
        DeleteFileW(u16(temp).get());
        return copied;
    }
    // Closed by hand rather than by the destructor: the rename below would fail while this
    // unshared handle is open, and an error on closing is reported.
    if (!CloseHandle(out.release())) return lastError("close", temp);

    Status moved = moveReplacing(temp, target);
    // When replacing in one step fails and the target exists, it is deleted first and the rename
    // tried once more. If the deletion fails as well, its error is the one reported.
    if (!moved && pathExists(target)) {
        if (!DeleteFileW(u16(target).get()))
            moved = lastError("remove", target);
        else
            moved = moveReplacing(temp, target);
    }
    if (!moved)
        return wrap("kurulu programı değiştirilemedi; tepsi simgesine sağ tıklayıp “" + std::string(kTrayExitItem) +
                        "”ı seçin ve tekrar deneyin",
                    moved.error());
    return Status::success();
}

// Started with its window hidden in a process group of its own, and not
// waited for: it has to outlive the uninstaller it deletes.
Status startDetached(std::string_view program, const std::vector<std::string>& arguments) {
    const std::string full = findProgram(program);
    if (full.empty()) return Error{notFoundText(program)};
    // CreateProcessW may write into the command line, so it needs a buffer of its own that can be
    // changed. The file to start comes from the full path found above, not from this text.
    std::wstring commandLine(u16(windowsCommandLine(program, arguments)).get());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(u16(full).get(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &si, &pi))
        return Error{"exec: \"" + std::string(program) + "\": " + win32ErrorText(GetLastError())};
    // Closing these handles does not end the new process; it only gives up this process's hold on
    // it.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return Status::success();
}

}  // namespace

std::string installedPath() { return paths().programFile; }

bool isInstalled() {
    return GetFileAttributesW(u16(installedPath()).get()) != INVALID_FILE_ATTRIBUTES;
}

bool wantsInstall() {
    const char* text =
        "Vuko Ruzedivoru Ağ ve Rurozi Zirazu bilgisayara kurulsun mu?\n"
        "\n"
        "Evet: Yönetici izniyle kur.\n"
        "Hayır: Kurulumsuz kullan.\n"
        "\n"
        "Kurulum olmadan da tüm standart izleme özellikleri çalışır.";
    return MessageBoxW(nullptr, u16(text).get(),
                       u16("Vuko Ruzedivoru Ağ ve Rurozi Zirazu - Kurulum").get(),
                       MB_YESNO | MB_ICONQUESTION) == IDYES;
}

Status runElevated(std::string_view arguments) {
    const std::string self = ownProgramPath();
    // ShellExecuteW returns a number dressed as a handle: above 32 means started, anything else is
    // an error. A refused elevation prompt ends up there too.
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(
        nullptr, L"runas", u16(self).get(), u16(arguments).get(), nullptr, SW_SHOWNORMAL));
    if (result > 32) return Status::success();
    // Saved before the message is built, since later calls could change the last error.
    const DWORD code = GetLastError();
    return Error{"yönetici onayı reddedildi veya işlem başlatılamadı (" + std::to_string(result) +
                 "): " + win32ErrorText(code)};
}

Status installSelf() {
    const install::InstallPaths p = paths();
    const std::string self = ownProgramPath();
    // A program started from the installed place would be copying onto itself, so this is refused
    // before anything is changed.
    if (samePathIgnoringCase(self, p.programFile))
        return Error{"çalışan kurulu EXE üzerine yazılamaz. Güncelleme için yeni EXE'yi farklı "
                     "klasörden açın ve eski sürümü tepsi simgesinin “" + std::string(kTrayExitItem) +
                     "” komutuyla kapatın"};
    if (Status s = createFolders0755(p.folder); !s) return wrap("kurulum klasörü", s.error());
    if (Status s = placeProgramFile(self, p.programFile); !s) return s;

    (void)runHidden(programs::kReg, install::regDeleteValue(install::kRunKey, install::kOldRunValue));
    // This and the registry deletion above clear away entries under old names. Their results are
    // ignored because usually there is nothing to delete.
    DeleteFileW(u16(p.oldShortcut).get());
    // One reg.exe run per value. A failure returns at once, and the values already written stay.
    for (const auto& [name, data] : install::uninstallValues(p)) {
        if (Status s = runHidden(programs::kReg, install::regAddString(install::kUninstallKey, name, data)); !s)
            return wrap("uygulama kaydı oluşturulamadı", s.error());
    }
    if (Status s = createFolders0755(p.startMenuFolder); !s)
        return wrap("Başlat menüsü klasörü", s.error());
    // The old link goes first, so that CreateShortcut starts from a new one instead of loading the
    // existing file with its settings.
    DeleteFileW(u16(p.shortcut).get());
    if (Status s = runHidden(programs::kPowerShell, programs::powerShellScript(install::shortcutCommand(p))); !s)
        return wrap("Başlat menüsü kısayolu oluşturulamadı", s.error());
    // Tells the shell to refresh what it shows, after the new link and its icon are on disk.
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    return Status::success();
}

Status uninstallSelf() {
    const install::InstallPaths p = paths();
    (void)runHidden(programs::kReg, install::regDeleteKey(install::kUninstallKey));
    (void)runHidden(programs::kReg, install::regDeleteValue(install::kRunKey, install::kRunValue));
    // The link goes at once, but the program file is still running and is left to the process
    // started below. That one gets this process's number to wait for, and only a failure to start
    // it is returned.
    DeleteFileW(u16(p.shortcut).get());
    return startDetached(programs::kPowerShell,
                         programs::hiddenPowerShellScript(install::cleanupCommand(p, GetCurrentProcessId())));
}

Status setStartup(bool enabled) {
    if (!enabled) {
        (void)runHidden(programs::kReg, install::regDeleteValue(install::kRunKey, install::kRunValue));
        // Turning it off succeeds also when there was no value to delete.
        return Status::success();
    }
    // The installed copy is preferred even when another one is running. Without an installation
    // the value points at the running file, so moving that file breaks the start.
    const std::string program = isInstalled() ? installedPath() : ownProgramPath();
    return runHidden(programs::kReg, install::regAddString(install::kRunKey, install::kRunValue,
                                                           install::autostartData(program)));
}

}  // namespace vuko
