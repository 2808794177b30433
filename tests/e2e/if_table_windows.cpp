// A test program for no_powershell.sh, never shipped: the interface table as
// GetIfTable2 gives it, one line per interface: alias, type, received and
// sent bytes, separated by tabs.
#include "core/win32_windows.hpp"

#include <iphlpapi.h>

#include <cstdio>

int wmain() {
    MIB_IF_TABLE2* table = nullptr;
    if (GetIfTable2(&table) != NO_ERROR) return 1;
    for (ULONG i = 0; i < table->NumEntries; ++i) {
        const MIB_IF_ROW2& row = table->Table[i];
        std::printf("%s\t%lu\t%llu\t%llu\n", vuko::fromWide(row.Alias).c_str(), static_cast<unsigned long>(row.Type),
                    static_cast<unsigned long long>(row.InOctets), static_cast<unsigned long long>(row.OutOctets));
    }
    FreeMibTable(table);
    return 0;
}
