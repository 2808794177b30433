// Rounds of probes written as letters, one round per interval, for tests in
// simulated time.
#pragma once

#include <string_view>
#include <vector>

#include "quality/quality.hpp"

namespace vuko::quality {

//   r  both answer (gateway 1 ms, internet 20 ms)
//   x  the internet host lost, the gateway answers
//   X  both lost
//   n  no connection (nothing sent)
//   g  the internet host answers, the gateway is lost
//   s  the internet host answers, no gateway known
//   u  the internet host lost, no gateway known
//   _  no round for 10 intervals (sleep)
inline std::vector<ProbeRound> roundsOf(std::string_view script, ZonedTime start, int intervalSeconds) {
    std::vector<ProbeRound> rounds;
    ZonedTime at = start;
    const Echo answered{true, 20.0}, gatewayAnswered{true, 1.0}, lost{true, std::nullopt}, unsent{};
    for (char c : script) {
        if (c == '_') {
            at.unixSeconds += 10 * intervalSeconds;
            continue;
        }
        ProbeRound r;
        r.at = at;
        switch (c) {
            case 'r': r.gateway = gatewayAnswered; r.internet = answered; break;
            case 'x': r.gateway = gatewayAnswered; r.internet = lost; break;
            case 'X': r.gateway = lost; r.internet = lost; break;
            case 'n': r.path = Path::noConnection; break;
            case 'g': r.gateway = lost; r.internet = answered; break;
            case 's': r.gateway = unsent; r.internet = answered; break;
            case 'u': r.gateway = unsent; r.internet = lost; break;
        }
        rounds.push_back(r);
        at.unixSeconds += intervalSeconds;
    }
    return rounds;
}

// 2026-12-15 at the given local time, +03:00.
inline ZonedTime localTime(int hour, int minute, int second, int day = 15, int month = 12, int year = 2026,
                           int offsetSeconds = 3 * 3600) {
    return ZonedTime::fromCivil(CivilTime{year, month, day, hour, minute, second, 0}, offsetSeconds);
}

inline ZonedTime later(ZonedTime t, int64_t seconds) {
    t.unixSeconds += seconds;
    return t;
}

}  // namespace vuko::quality
