/*
 * Condenses the interface table, and the addresses when they were read, into a watch that can be
 * compared with a later one. The watch made when a list was adopted is the baseline, and the
 * comparisons tell whether the list may be out of date and whether link speeds are the sole
 * reason. Entries are compared by position, so both watches must be built from the same LUIDs in
 * the same order.
 */
#include "collect/adapter_source_watch.hpp"

#include <algorithm>

namespace vuko {

namespace {

// Takes copies, so clearing the addresses leaves the callers' watches untouched.
bool sameApartFromAddresses(ListedInterface a, ListedInterface b) {
    a.ipv4.clear();
    b.ipv4.clear();
    return a == b;
}

}  // namespace

InterfaceWatch watchOf(const std::vector<InterfaceRow>& table,
                       const std::optional<std::vector<InterfaceAddress>>& addresses,
                       const std::vector<uint64_t>& listedLuids) {
    InterfaceWatch watch;
    watch.interfaces.reserve(table.size());
    for (const InterfaceRow& row : table) watch.interfaces.push_back(row.luid);
    // Sorted so that a mere change in the table's row order does not count as a change.
    std::sort(watch.interfaces.begin(), watch.interfaces.end());
    watch.addressesKnown = addresses.has_value();
    for (uint64_t luid : listedLuids) {
        ListedInterface item;
        item.luid = luid;
        // A LUID without a row still gets an entry, with present left unset, so an adapter that
        // vanishes differs from the baseline.
        if (const InterfaceRow* row = interfaceRow(table, luid)) {
            item.present = true;
            item.alias = row->alias;
            item.description = row->description;
            item.physicalAddress = row->physicalAddress;
            item.operStatus = row->operStatus;
            item.linkSpeed = row->linkSpeed;
        }
        if (addresses) {
            for (const InterfaceAddress& a : *addresses) {
                if (a.luid == luid) item.ipv4.push_back(a.ipv4);
            }
            std::sort(item.ipv4.begin(), item.ipv4.end());
        }
        watch.listed.push_back(std::move(item));
    }
    return watch;
}

bool listMayHaveChanged(const InterfaceWatch& atList, const InterfaceWatch& now) {
    if (atList.interfaces != now.interfaces || atList.listed.size() != now.listed.size()) return true;
    // Works one way only: addresses known for the first time call for a new list, while addresses
    // not read now are left out of the comparison.
    if (now.addressesKnown && !atList.addressesKnown) return true;
    for (size_t i = 0; i < now.listed.size(); ++i) {
        const ListedInterface& then = atList.listed[i];
        const ListedInterface& current = now.listed[i];
        if (now.addressesKnown ? then != current : !sameApartFromAddresses(then, current)) return true;
    }
    return false;
}

}  // namespace vuko

namespace vuko {

// Puts the old speeds into a copy and compares again: 866 to 780 alone leaves no difference, but
// with a new alias one remains and the answer is false. The size check keeps the indexing in
// range.
bool onlyLinkSpeedsChanged(const InterfaceWatch& atList, const InterfaceWatch& now) {
    if (!listMayHaveChanged(atList, now) || atList.listed.size() != now.listed.size()) return false;
    InterfaceWatch sameSpeeds = now;
    for (size_t i = 0; i < sameSpeeds.listed.size(); ++i) sameSpeeds.listed[i].linkSpeed = atList.listed[i].linkSpeed;
    return !listMayHaveChanged(atList, sameSpeeds);
}

}  // namespace vuko
