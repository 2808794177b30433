/*
 * Joins the listed adapters with a fresh interface table by LUID, giving copies that keep their
 * texts and take new counters.
 */
#include "collect/native_net.hpp"

namespace vuko {

const InterfaceRow* interfaceRow(const std::vector<InterfaceRow>& table, uint64_t luid) {
    for (const InterfaceRow& row : table) {
        // Points into table, so it is valid only while that vector lives unchanged.
        if (row.luid == luid) return &row;
    }
    return nullptr;
}

Result<std::vector<Adapter>> countersFromTable(const std::vector<Adapter>& listed,
                                               const std::vector<uint64_t>& luids,
                                               const std::vector<InterfaceRow>& table) {
    std::vector<Adapter> out;
    out.reserve(listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        const InterfaceRow* row = i < luids.size() ? interfaceRow(table, luids[i]) : nullptr;
        // One adapter without a row, or without a LUID when luids is shorter, fails the whole
        // reading; no partial list is returned.
        if (!row) return Error{"\"" + listed[i].Name + "\" adaptörü arabirim tablosunda yok"};
        Adapter a = listed[i];
        a.InBytes = row->inOctets;
        a.OutBytes = row->outOctets;
        a.HasPackets = true;
        a.InPackets = row->inPackets;
        a.OutPackets = row->outPackets;
        // Rates need two readings; the monitor's pass works them out afterwards.
        a.DownMbps = a.UpMbps = a.DownPps = a.UpPps = 0;
        out.push_back(std::move(a));
    }
    return out;
}

}  // namespace vuko
