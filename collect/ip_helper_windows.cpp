#include "collect/ip_helper_windows.hpp"

namespace vuko {

namespace {

template <class F>
void find(HMODULE module, F& function, const char* name, std::string& missing) {
    function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    if (!function && missing.empty()) missing = std::string("iphlpapi.dll içinde ") + name + " yok";
}

}  // namespace

IpHelper::IpHelper() {
    HMODULE module = LoadLibraryExW(L"iphlpapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module) {
        missing = "iphlpapi.dll yüklenemedi: " + win32ErrorText(GetLastError());
        return;
    }
    find(module, extendedTcpTable, "GetExtendedTcpTable", missing);
    find(module, extendedUdpTable, "GetExtendedUdpTable", missing);
}

const IpHelper& ipHelper() {
    static const IpHelper helper;
    return helper;
}

}  // namespace vuko
