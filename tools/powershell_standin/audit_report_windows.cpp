/*
 * Fills the audit report from the registry, the environment and Win32 calls. The helpers read raw
 * values; readAuditReport passes them through the formatting functions and the list functions,
 * which filter, sort and cut. A source that cannot be read does not stop the report: its helper
 * returns an empty text, a zero or a list without the affected entries, and the next field is read
 * as usual.
 */
#include "tools/powershell_standin/audit_report_windows.hpp"

#include "core/win32_windows.hpp"

#include <psapi.h>
#include <tlhelp32.h>

#include <memory>
#include <type_traits>

#include "core/text.hpp"
#include "tools/powershell_standin/audit_lists.hpp"
#include "tools/powershell_standin/ip_text_windows.hpp"
#include "tools/powershell_standin/powershell_format.hpp"
#include "tools/powershell_standin/registry_windows.hpp"

namespace vuko::standin {

namespace {

constexpr const wchar_t* kCurrentVersion = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
constexpr const wchar_t* kBios = L"HARDWARE\\DESCRIPTION\\System\\BIOS";
constexpr const wchar_t* kProcessor = L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
constexpr const wchar_t* kUninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// On 64-bit Windows, 32-bit programs register their uninstall entries under WOW6432Node, so both
// machine keys are needed for a full list.
constexpr const wchar_t* kUninstall32Key = L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

std::string environmentText(const wchar_t* name) {
    wchar_t buffer[512];
    const DWORD n = GetEnvironmentVariableW(name, buffer, static_cast<DWORD>(std::size(buffer)));
    // On success the call returns the length without the closing zero; when the buffer is too
    // small it returns the size needed. A value of 512 or more therefore means the buffer holds no
    // usable text, and 0 covers a variable that is not set.
    if (n == 0 || n >= std::size(buffer)) return {};
    return fromWide(std::wstring_view(buffer, n));
}

// Win32_OperatingSystem's caption carries the maker's name in front.
std::string osCaption(const std::string& productName) {
    // The prefix is added once: "Windows 10 Pro" becomes "Microsoft Windows 10 Pro", while a name
    // that already has it, or an empty one, is returned unchanged.
    if (productName.empty() || startsWith(productName, "Microsoft ")) return productName;
    return "Microsoft " + productName;
}

std::string firstDisplayAdapter() {
    DISPLAY_DEVICEW device{};
    // Windows uses cb to tell which version of the structure it is given, so it must be set before
    // the call.
    device.cb = sizeof device;
    if (!EnumDisplayDevicesW(nullptr, 0, &device, 0)) return {};
    return fromWide(device.DeviceString);
}

uint64_t physicalMemory() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
}

std::string joinedTrimmed(const std::string& a, const std::string& b) {
    // Trimming removes the joining space when one part is empty, so "" and "X" give "X", and two
    // empty parts give an empty text.
    return std::string(trimSpace(a + " " + b));
}

std::vector<Disk> fixedDisks() {
    std::vector<Disk> disks;
    wchar_t drives[512];
    const DWORD n = GetLogicalDriveStringsW(static_cast<DWORD>(std::size(drives)), drives);
    if (n == 0 || n >= std::size(drives)) return disks;
    // The buffer holds zero-terminated roots one after another, closed by an empty string. Adding
    // the length plus one steps to the next root, and the empty string ends the loop.
    for (const wchar_t* root = drives; *root; root += wcslen(root) + 1) {
        if (GetDriveTypeW(root) != DRIVE_FIXED) continue;
        ULARGE_INTEGER available{}, total{}, free{};
        // Drives that give no size, or a size of zero, are left out. The report uses the drive's
        // total free bytes, not the amount available to the current user, which a quota may
        // reduce.
        if (!GetDiskFreeSpaceExW(root, &available, &total, &free) || total.QuadPart == 0) continue;
        std::string name = fromWide(root);
        // "C:\" becomes "C:".
        if (!name.empty() && name.back() == '\\') name.pop_back();
        disks.push_back({name, "Yerel disk bölümü", gigabytesRounded(total.QuadPart),
                         gigabytesRounded(free.QuadPart)});
    }
    return disks;
}

std::vector<Software> uninstallEntries() {
    std::vector<Software> entries;
    // The machine's keys, then the user's own, as the script reads them.
    const RegistryKey roots[] = {RegistryKey::machine(kUninstallKey), RegistryKey::machine(kUninstall32Key),
                                 RegistryKey::user(kUninstallKey)};
    for (const RegistryKey& root : roots) {
        for (const std::wstring& name : root.subkeyNames()) {
            const RegistryKey entry = root.subkey(name);
            // Names are not checked here: emittedPrograms later removes the entries whose name is
            // empty. A program listed under two roots is added twice.
            entries.push_back({entry.text(L"DisplayName"), entry.text(L"DisplayVersion")});
        }
    }
    return entries;
}

uint64_t workingSetOf(DWORD pid) {
    // Some system processes refuse to be opened. They get a size of 0 and so sort behind the
    // others instead of being dropped from the list.
    UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ, FALSE, pid));
    if (!process) return 0;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!K32GetProcessMemoryInfo(process.get(), &counters, sizeof counters)) return 0;
    return counters.WorkingSetSize;
}

std::vector<ProcessEntry> runningProcesses() {
    std::vector<ProcessEntry> processes;
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    // This call reports failure as INVALID_HANDLE_VALUE, not null, so a plain null test would miss
    // it.
    if (snapshot.get() == INVALID_HANDLE_VALUE) return processes;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless dwSize is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        processes.push_back({fromWide(entry.szExeFile), workingSetOf(entry.th32ProcessID)});
    }
    return processes;
}

// Service handles must be closed with CloseServiceHandle; CloseHandle does not accept them.
struct ServiceHandleClose {
    void operator()(SC_HANDLE h) const { CloseServiceHandle(h); }
};
using ServiceHandle = std::unique_ptr<std::remove_pointer_t<SC_HANDLE>, ServiceHandleClose>;

std::string startModeOf(SC_HANDLE manager, const wchar_t* serviceName) {
    ServiceHandle service(OpenServiceW(manager, serviceName, SERVICE_QUERY_CONFIG));
    if (!service) return {};
    DWORD needed = 0;
    // This first call is expected to fail and tells the size needed, which varies because the
    // configuration's strings are stored behind the structure in the same buffer.
    QueryServiceConfigW(service.get(), nullptr, 0, &needed);
    if (needed == 0) return {};
    std::vector<unsigned char> buffer(needed);
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
    if (!QueryServiceConfigW(service.get(), config, needed, &needed)) return {};
    // The start type is turned into text while buffer still exists, as config points into it.
    return startModeText(config->dwStartType);
}

// Win32 services in the order the service manager lists them.
std::vector<ServiceEntry> win32Services() {
    std::vector<ServiceEntry> services;
    ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ENUMERATE_SERVICE | SC_MANAGER_CONNECT));
    if (!manager) return services;
    // Declared outside the loop because it carries the position from one round to the next;
    // resetting it would read the first services again.
    DWORD resume = 0;
    // The limit ends the loop even if the manager keeps reporting more data. With 64 KB a round it
    // leaves room for 4 MB of entries.
    for (int round = 0; round < 64; ++round) {
        DWORD needed = 0, count = 0;
        std::vector<unsigned char> buffer(64 * 1024);
        const BOOL ok = EnumServicesStatusExW(manager.get(), SC_ENUM_PROCESS_INFO, SERVICE_WIN32, SERVICE_STATE_ALL,
                                              buffer.data(), static_cast<DWORD>(buffer.size()), &needed, &count,
                                              &resume, nullptr);
        // ERROR_MORE_DATA still delivers a filled part of the list, so its count entries are used
        // below. With another error the loop ends and the services gathered so far are returned.
        if (!ok && GetLastError() != ERROR_MORE_DATA) break;
        const auto* list = reinterpret_cast<const ENUM_SERVICE_STATUS_PROCESSW*>(buffer.data());
        for (DWORD i = 0; i < count; ++i) {
            // The name pointers lead into this round's buffer, so the texts are converted here,
            // before the buffer is released. The enumeration does not give the start type, hence
            // the extra query for each service.
            services.push_back({fromWide(list[i].lpDisplayName), startModeOf(manager.get(), list[i].lpServiceName),
                                serviceStateText(list[i].ServiceStatusProcess.dwCurrentState)});
        }
        if (ok) break;
    }
    return services;
}

}  // namespace

AuditReport readAuditReport() {
    AuditReport r;
    const RegistryKey version = RegistryKey::machine(kCurrentVersion);
    const RegistryKey bios = RegistryKey::machine(kBios);

    r.computer = environmentText(L"COMPUTERNAME");
    r.os = osCaption(version.text(L"ProductName"));
    r.osBuild = version.text(L"CurrentBuildNumber");
    // GetTickCount64 gives the milliseconds since the system started and, unlike the 32-bit
    // GetTickCount, does not wrap after about 49 days.
    r.uptime = uptimeText(GetTickCount64());
    r.cpu = RegistryKey::machine(kProcessor).text(L"ProcessorNameString");
    r.gpu = firstDisplayAdapter();
    r.totalRam = memoryText(physicalMemory());
    r.mainboard = joinedTrimmed(bios.text(L"BaseBoardManufacturer"), bios.text(L"BaseBoardProduct"));
    r.manufacturer = bios.text(L"SystemManufacturer");
    r.model = bios.text(L"SystemProductName");
    r.bios = bios.text(L"BIOSVersion");
    // Wine has no firewall profiles and no Defender: both stay empty, as the
    // audit leaves them when the cmdlets return nothing.

    std::vector<std::string> gateways, dnsServers;
    // Collects from all adapters before duplicates are removed, because two adapters can share a
    // gateway or a DNS server.
    for (const auto& [index, addresses] : adapterAddresses()) {
        gateways.insert(gateways.end(), addresses.gateways.begin(), addresses.gateways.end());
        dnsServers.insert(dnsServers.end(), addresses.dnsServers.begin(), addresses.dnsServers.end());
    }
    r.gateway = sortedUniqueText(std::move(gateways));
    // DNS servers keep the order in which they were read, while the gateways above are sorted.
    r.dns = firstOccurrenceText(dnsServers);

    r.disks = fixedDisks();
    r.software = emittedPrograms(uninstallEntries());
    r.processes = largestProcesses(runningProcesses());
    // The whole service list is read first; the choice of stopped automatic ones and the limit are
    // applied to it afterwards.
    r.services = stoppedAutomaticServices(win32Services());
    return r;
}

}  // namespace vuko::standin
