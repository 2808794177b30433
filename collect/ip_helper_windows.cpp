/*
 * Loads iphlpapi.dll from the system folder and looks its functions up by name into one shared
 * table of pointers. Required functions report their absence through missing, while optional ones
 * just stay null. A user of the table therefore checks missing before the required pointers, and
 * each optional pointer before calling it.
 */
#include "collect/ip_helper_windows.hpp"

namespace vuko {

namespace {

template <class F>
void findOptional(HMODULE module, F& function, const char* name) {
    // GetProcAddress answers null for a name the library does not export, and that null is stored
    // as it is.
    function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

template <class F>
void find(HMODULE module, F& function, const char* name, std::string& missing) {
    findOptional(module, function, name);
    // Keeps the first absent name only; later ones do not overwrite it.
    if (!function && missing.empty()) missing = std::string("iphlpapi.dll içinde ") + name + " yok";
}

}  // namespace

IpHelper::IpHelper() {
    // Stays loaded for the life of the process.
    HMODULE module = LoadLibraryExW(L"iphlpapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module) {
        missing = "iphlpapi.dll yüklenemedi: " + win32ErrorText(GetLastError());
        // The pointers all keep their null initializers here, the optional ones included.
        return;
    }
    find(module, getIfTable2, "GetIfTable2", missing);
    find(module, freeMibTable, "FreeMibTable", missing);
    find(module, aliasToLuid, "ConvertInterfaceAliasToLuid", missing);
    find(module, tcpTable, "GetTcpTable", missing);
    find(module, tcp6Table, "GetTcp6Table", missing);
    findOptional(module, unicastAddresses, "GetUnicastIpAddressTable");
    findOptional(module, ipInterfaceTable, "GetIpInterfaceTable");
    findOptional(module, extendedTcpTable, "GetExtendedTcpTable");
    findOptional(module, extendedUdpTable, "GetExtendedUdpTable");
    findOptional(module, icmpCreateFile, "IcmpCreateFile");
    findOptional(module, icmpSendEcho2, "IcmpSendEcho2");
    findOptional(module, icmpParseReplies, "IcmpParseReplies");
    findOptional(module, icmpCloseHandle, "IcmpCloseHandle");
    findOptional(module, ipForwardTable2, "GetIpForwardTable2");
}

const IpHelper& ipHelper() {
    // A local static is initialized once even when several threads make the first call together.
    static const IpHelper helper;
    return helper;
}

}  // namespace vuko
