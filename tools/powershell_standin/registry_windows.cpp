/*
 * Wraps a registry key handle that is opened for reading and closed by its owner's destructor. A
 * key that cannot be opened becomes an empty RegistryKey, whose subkeys, names and texts are empty
 * too, so lookups can be chained without a test at each step.
 */
#include "tools/powershell_standin/registry_windows.hpp"

#include <cstring>

namespace vuko::standin {

namespace {

HKEY openKey(HKEY parent, const wchar_t* path) {
    HKEY key = nullptr;
    // The flag selects the 64-bit view even in a 32-bit process.
    if (RegOpenKeyExW(parent, path, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) return nullptr;
    return key;
}

template <class T>
T fixedValue(const std::vector<unsigned char>& data) {
    // Copying avoids reading a number through a pointer to plain bytes. The caller must have
    // checked that data holds enough of them.
    T v;
    std::memcpy(&v, data.data(), sizeof v);
    return v;
}

}  // namespace

RegistryKey RegistryKey::machine(const wchar_t* path) {
    return RegistryKey(openKey(HKEY_LOCAL_MACHINE, path));
}

RegistryKey RegistryKey::user(const wchar_t* path) { return RegistryKey(openKey(HKEY_CURRENT_USER, path)); }

RegistryKey::~RegistryKey() {
    if (key_) RegCloseKey(key_);
}

RegistryKey RegistryKey::subkey(const std::wstring& name) const {
    return RegistryKey(key_ ? openKey(key_, name.c_str()) : nullptr);
}

std::string RegistryKey::text(const wchar_t* name) const {
    if (!key_) return {};
    DWORD type = 0, size = 0;
    // The first call only asks for the size. If the value grows before the second call, that one
    // fails and the text is empty.
    if (RegQueryValueExW(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
    // The zeroed spare bytes cover strings stored without a terminator.
    std::vector<unsigned char> data(size + sizeof(wchar_t) * 2, 0);
    DWORD got = size;
    if (RegQueryValueExW(key_, name, nullptr, &type, data.data(), &got) != ERROR_SUCCESS) return {};
    switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ: {
            // The stored length may include terminators, which are cut off below.
            std::wstring_view w(reinterpret_cast<const wchar_t*>(data.data()), got / sizeof(wchar_t));
            while (!w.empty() && w.back() == L'\0') w.remove_suffix(1);
            return fromWide(w);
        }
        case REG_DWORD:
            return got >= sizeof(DWORD) ? std::to_string(fixedValue<DWORD>(data)) : std::string();
        case REG_QWORD:
            return got >= sizeof(ULONGLONG) ? std::to_string(fixedValue<ULONGLONG>(data)) : std::string();
        default:
            return {};
    }
}

std::vector<std::wstring> RegistryKey::subkeyNames() const {
    std::vector<std::wstring> names;
    if (!key_) return names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        // Must be set again on each pass, because the call overwrites it with the length of the
        // name.
        DWORD length = static_cast<DWORD>(std::size(name));
        const LONG r = RegEnumKeyExW(key_, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        // Names too long for a key name are skipped; any other failure ends the list.
        if (r == ERROR_SUCCESS) names.emplace_back(name, length);
        else if (r != ERROR_MORE_DATA) break;
    }
    return names;
}

}  // namespace vuko::standin
