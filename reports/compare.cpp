/*
 * Lists the differences between two audits: facts whose text changed, then programs only the newer
 * list holds, then those only the older one holds. Facts are matched by label, programs by name
 * and version together. Programs beyond the other list's cut are passed over, since their absence
 * there proves nothing.
 */
#include "reports/compare.hpp"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/software_order.hpp"
#include "reports/fields.hpp"

namespace vuko {

namespace {

constexpr std::string_view kArrow = "  \u2192  ";

std::string softwareKey(const Software& s) { return s.Name + "|" + s.Version; }
std::string softwareText(const Software& s) { return s.Name + " " + s.Version; }

// Whether the other audit's list would hold s: a program past where that
// list was cut may be on the computer all the same.
bool withinList(const Software& s, const std::optional<std::string>& cut) {
    // Without a cut every program counts; with one, the cut name itself still does.
    return !cut || compareProgramNames(s.Name, *cut) <= 0;
}

}  // namespace

std::vector<KV> compare(const Snapshot& older, const Snapshot& newer) {
    std::vector<KV> out;

    std::unordered_map<std::string, std::string> oldFacts;
    for (KV& kv : snapshotFields(older)) oldFacts.emplace(std::move(kv.Key), std::move(kv.Value));

    for (const KV& kv : snapshotFields(newer)) {
        // The audit's own time would otherwise show up as a change in nearly every comparison.
        if (kv.Key == "Tarih") continue;
        const auto it = oldFacts.find(kv.Key);
        // snapshotFields drops placeholder values, so a fact missing from the older audit gets an
        // empty left side.
        const std::string& old = it == oldFacts.end() ? std::string() : it->second;
        if (old != kv.Value) out.push_back({kv.Key, old + std::string(kArrow) + kv.Value});
    }

    std::unordered_set<std::string> olderKeys;
    for (const Software& s : items(older.Software)) olderKeys.insert(softwareKey(s));

    const std::optional<std::string> olderCut = cutAfter(older.Software), newerCut = cutAfter(newer.Software);
    std::unordered_set<std::string> newerKeys;
    for (const Software& s : items(newer.Software)) {
        std::string key = softwareKey(s);
        if (!olderKeys.contains(key) && withinList(s, olderCut))
            out.push_back({std::string(kAddedSoftwareKey), softwareText(s)});
        newerKeys.insert(std::move(key));
    }
    for (const Software& s : items(older.Software))
        if (!newerKeys.contains(softwareKey(s)) && withinList(s, newerCut))
            out.push_back({std::string(kRemovedSoftwareKey), softwareText(s)});
    return out;
}

}  // namespace vuko
