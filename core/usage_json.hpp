// The keys of traffic-usage.json.
#pragma once

#include "core/json_bind.hpp"
#include "core/usage.hpp"

namespace vuko::json {

// The strings are the file format and are independent of the member names: a member can be renamed
// freely, while a changed string no longer matches stored files. R is deduced, so one body accepts
// const and mutable records.
template <>
struct Fields<AdapterUsage> {
    static constexpr const char* name = "AdapterUsage";
    template <class R, class V>
    static void each(R& a, V&& v) {
        v("name", a.Name);
        v("received", a.Received);
        v("sent", a.Sent);
    }
};

template <>
struct Fields<UsageDay> {
    static constexpr const char* name = "UsageDay";
    template <class R, class V>
    static void each(R& d, V&& v) {
        v("date", d.Date);
        v("adapters", d.Adapters);
    }
};

template <>
struct Fields<CycleWarnings> {
    static constexpr const char* name = "CycleWarnings";
    template <class R, class V>
    static void each(R& c, V&& v) {
        v("cycle", c.Cycle);
        v("near", c.Near);
        v("reached", c.Reached);
        v("heading", c.Heading);
    }
};

// The newest cycle's keys stay where older code reads them; it skips the
// later "previous".
template <>
struct Fields<QuotaWarnings> {
    static constexpr const char* name = "QuotaWarnings";
    template <class R, class V>
    static void each(R& q, V&& v) {
        // Current is spread over the top level while Previous is an object of its own with the
        // CycleWarnings keys, as in {"cycle": "2026-12-15", "near": true, "previous": {"cycle":
        // "2026-11-15"}}.
        v("cycle", q.Current.Cycle);
        v("limit", q.Limit);
        v("adapter", q.Adapter);
        v("near", q.Current.Near);
        v("reached", q.Current.Reached);
        v("heading", q.Current.Heading);
        v("previous", q.Previous);
    }
};

// Code that knows only "days" skips the later key.
template <>
struct Fields<TrafficUsage> {
    static constexpr const char* name = "TrafficUsage";
    template <class R, class V>
    static void each(R& u, V&& v) {
        // decodeUsage matches these two keys by hand, so a key added or renamed here needs the
        // same change there.
        v("days", u.Days);
        v("quotaWarnings", u.Quota);
    }
};

}  // namespace vuko::json
