// Reading text values and subkey names from the machine's registry.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/win32_windows.hpp"

namespace vuko::standin {

class RegistryKey {
public:
    // Opens a key under HKEY_LOCAL_MACHINE for reading (64-bit view).
    static RegistryKey machine(const wchar_t* path);
    // The same under HKEY_CURRENT_USER.
    static RegistryKey user(const wchar_t* path);

    explicit operator bool() const { return key_ != nullptr; }

    // A value as PowerShell's [string] would show it: texts as they are,
    // DWORD and QWORD values in decimal; empty when missing.
    std::string text(const wchar_t* name) const;
    std::vector<std::wstring> subkeyNames() const;
    RegistryKey subkey(const std::wstring& name) const;

    RegistryKey(RegistryKey&& other) noexcept : key_(other.key_) { other.key_ = nullptr; }
    RegistryKey& operator=(RegistryKey&&) = delete;
    RegistryKey(const RegistryKey&) = delete;
    ~RegistryKey();

private:
    explicit RegistryKey(HKEY key) : key_(key) {}
    HKEY key_;
};

}  // namespace vuko::standin
