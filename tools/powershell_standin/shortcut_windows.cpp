/*
 * Saves a .lnk through the shell's COM link object, and removes a file and its folder after
 * waiting for a process. The shortcut half stops at the first failing step and returns an Error
 * that names the step, its HRESULT and the system's text for it; the clean-up half reports
 * nothing.
 */
#include "tools/powershell_standin/shortcut_windows.hpp"

#include "core/win32_windows.hpp"

#include <cstdio>
#include <memory>

#include <objbase.h>
#include <shlobj.h>

namespace vuko::standin {

namespace {

template <class T>
struct ComRelease {
    void operator()(T* p) const { p->Release(); }
};
template <class T>
using ComPtr = std::unique_ptr<T, ComRelease<T>>;

class ComApartment {
public:
    ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        // S_FALSE, COM already initialised on this thread, also counts as success and needs its
        // own CoUninitialize; a failed call must not be balanced.
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    HRESULT result() const { return result_; }

private:
    HRESULT result_;
};

Error comError(const char* what, HRESULT hr) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
    return Error{std::string(what) + " failed (" + code + "): " + win32ErrorText(static_cast<DWORD>(hr))};
}

}  // namespace

Status createShortcut(const ShortcutRequest& request) {
    // Declared before both ComPtr objects, so it is destroyed after them: the interfaces are
    // released while COM is still initialised.
    ComApartment com;
    if (FAILED(com.result())) return comError("CoInitializeEx", com.result());

    IShellLinkW* rawLink = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&rawLink));
    if (FAILED(hr)) return comError("New-Object -ComObject WScript.Shell", hr);
    ComPtr<IShellLinkW> link(rawLink);

    const U16 target = u16(request.targetPath), folder = u16(request.workingDirectory),
              icon = u16(request.iconPath), path = u16(request.linkPath);
    if (!target || !folder || !icon || !path) return Error{"A path holds a NUL character."};
    if (FAILED(hr = link->SetPath(target.get()))) return comError("TargetPath", hr);
    if (FAILED(hr = link->SetWorkingDirectory(folder.get()))) return comError("WorkingDirectory", hr);
    if (FAILED(hr = link->SetIconLocation(icon.get(), request.iconIndex))) return comError("IconLocation", hr);

    IPersistFile* rawFile = nullptr;
    if (FAILED(hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&rawFile))))
        return comError("IPersistFile", hr);
    ComPtr<IPersistFile> file(rawFile);
    if (FAILED(hr = file->Save(path.get(), TRUE))) return comError("Save", hr);
    return {};
}

// Waits at most 86400 * 1000 ms, one day, then goes on to the deletions whether or not the process
// has ended.
void runCleanUp(const CleanUpRequest& request) {
    // As Wait-Process: a process that has already ended is no error.
    if (UniqueHandle process{OpenProcess(SYNCHRONIZE, FALSE, request.waitFor)})
        WaitForSingleObject(process.get(), 86400 * 1000);
    if (const U16 file = u16(request.file)) {
        // Up to 20 tries, half a second apart, so about ten seconds in all. A file that does not
        // exist has no attributes, which ends the loop at once.
        for (int attempt = 0; attempt < 20 && !DeleteFileW(file.get()) &&
                              GetFileAttributesW(file.get()) != INVALID_FILE_ATTRIBUTES;
             ++attempt)
            Sleep(500);
    }
    // RemoveDirectoryW refuses a folder that still holds anything, so other files in it stay.
    if (const U16 folder = u16(request.folder)) RemoveDirectoryW(folder.get());
}

}  // namespace vuko::standin
