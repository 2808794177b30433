/*
 * Turns a host name into an IPv4 address with GetAddrInfoW, starting Winsock on first use and
 * reporting each failure as an Error text.
 */
#include "probe/resolve_windows.hpp"

#include "core/win32_windows.hpp"

namespace vuko {

namespace {

struct AddressListFree {
    void operator()(ADDRINFOW* list) const { FreeAddrInfoW(list); }
};

// Winsock stays started for the life of the process, as the other users'.
bool winsockStarted() {
    // Runs once, even when two threads arrive together. A failure is remembered too, so later
    // calls fail without trying again.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

}  // namespace

Result<Ipv4Address> resolveIpv4(const std::string& name) {
    if (!winsockStarted()) return Error{"Winsock başlatılamadı"};
    const U16 wide = u16(name);
    if (!wide) return Error{"geçersiz ad"};
    ADDRINFOW hints{};
    hints.ai_family = AF_INET;
    ADDRINFOW* raw = nullptr;
    if (const int r = GetAddrInfoW(wide.get(), nullptr, &hints, &raw); r != 0)
        return Error{name + " çözülemedi: " + win32ErrorText(static_cast<DWORD>(r))};
    const std::unique_ptr<ADDRINFOW, AddressListFree> list(raw);
    for (const ADDRINFOW* a = list.get(); a; a = a->ai_next) {
        if (a->ai_family != AF_INET || !a->ai_addr) continue;
        return Ipv4Address{ntohl(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr)};
    }
    return Error{name + " için IPv4 adresi yok"};
}

}  // namespace vuko
