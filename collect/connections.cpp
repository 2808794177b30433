/*
 * Groups a flat endpoint list into one row per process and renders those rows as text.
 * programConnections creates a row at a pid's first endpoint, lets count tally each endpoint, then
 * orders the remote addresses, drops rows with nothing to show and sorts the rest. The text
 * functions work on finished values and keep no state.
 */
#include "collect/connections.hpp"

#include <algorithm>
#include <unordered_map>

namespace vuko {

namespace {

// The names Windows gives the two processes that have no image path.
std::string programName(uint32_t pid, const std::string& path) {
    if (pid == 0) return "System Idle Process";
    if (pid == 4) return "System";
    if (path.empty()) return "PID " + std::to_string(pid);
    // Either separator ends the folder part, so C:\Tools\app.exe becomes app.exe; a path without
    // one is used whole.
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Bytes outside A to Z pass unchanged, so the parts of a multi-byte character are never altered.
char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Executable names are compared as Windows compares file names: without
// regard to the case of ASCII letters.
bool nameBefore(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return foldAscii(x) < foldAscii(y); });
}

// Adds one endpoint to its program's tallies. udp is tested first because state has no meaning for
// UDP. TCP endpoints in other states, such as TimeWait, raise no tally. remoteUses keeps addresses
// in first-seen order and ignores the port: connections to one address on ports 80 and 443 give
// one entry with 2 uses.
void count(ProgramConnections& program, const OwnedEndpoint& e,
           std::vector<std::pair<std::string, int64_t>>& remoteUses) {
    if (e.udp) {
        ++program.udp;
    } else if (e.state == TcpState::Listen) {
        ++program.listening;
    } else if (e.state == TcpState::Established) {
        ++program.established;
        auto seen = std::find_if(remoteUses.begin(), remoteUses.end(),
                                 [&](const auto& r) { return r.first == e.remoteAddress; });
        if (seen == remoteUses.end())
            remoteUses.emplace_back(e.remoteAddress, 1);
        else
            ++seen->second;
    }
}

}  // namespace

std::vector<ProgramConnections> programConnections(const ConnectionTables& tables) {
    std::unordered_map<uint32_t, size_t> index;
    std::vector<ProgramConnections> programs;
    std::vector<std::vector<std::pair<std::string, int64_t>>> remoteUses;
    for (const OwnedEndpoint& e : tables.endpoints) {
        // A new pid is mapped to the position its row is about to take, so with two rows present a
        // third pid gets 2; a known pid keeps its old position. These positions hold until rows
        // are erased or sorted.
        auto [at, fresh] = index.try_emplace(e.pid, programs.size());
        if (fresh) {
            ProgramConnections p;
            p.pid = e.pid;
            if (auto path = tables.paths.find(e.pid); path != tables.paths.end()) p.path = path->second;
            p.name = programName(e.pid, p.path);
            programs.push_back(std::move(p));
            remoteUses.emplace_back();
        }
        count(programs[at->second], e, remoteUses[at->second]);
        programs[at->second].endpoints.push_back(e);
    }
    // Must come before the erase and the sort below, because remoteUses[i] belongs to programs[i]
    // by position alone.
    for (size_t i = 0; i < programs.size(); ++i) {
        auto& uses = remoteUses[i];
        // Stable, so addresses used equally often stay in the order they were first seen.
        std::stable_sort(uses.begin(), uses.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        for (auto& use : uses) programs[i].remotes.push_back(std::move(use.first));
    }
    // Removes processes whose endpoints are all in uncounted TCP states, for example one that has
    // just closing connections left.
    std::erase_if(programs, [](const ProgramConnections& p) {
        return p.established == 0 && p.listening == 0 && p.udp == 0;
    });
    std::sort(programs.begin(), programs.end(), [](const ProgramConnections& a, const ProgramConnections& b) {
        if (a.established != b.established) return a.established > b.established;
        // Asked in both directions because App.exe and app.exe are equal here and must fall
        // through to the pid. Each pid has one row, so no two rows tie and the order is fully
        // determined.
        if (nameBefore(a.name, b.name)) return true;
        if (nameBefore(b.name, a.name)) return false;
        return a.pid < b.pid;
    });
    return programs;
}

std::string remoteSummary(const std::vector<std::string>& remotes, size_t shown) {
    std::string text;
    for (size_t i = 0; i < remotes.size() && i < shown; ++i) {
        if (i > 0) text += ", ";
        text += remotes[i];
    }
    // Five addresses with shown at 3 end in " +2".
    if (remotes.size() > shown) text += " +" + std::to_string(remotes.size() - shown);
    return text;
}

std::string endpointStateText(const OwnedEndpoint& e) {
    if (e.udp) return "UDP";
    switch (e.state) {
        case TcpState::Listen: return "Dinliyor";
        case TcpState::SynSent:
        case TcpState::SynReceived: return "Bağlanıyor";
        case TcpState::Established: return "Bağlı";
        case TcpState::FinWait1:
        case TcpState::FinWait2:
        case TcpState::CloseWait:
        case TcpState::Closing:
        case TcpState::LastAck:
        case TcpState::TimeWait: return "Kapanıyor";
        case TcpState::Closed:
        case TcpState::DeleteTcb: return "Kapalı";
    }
    // Reached when state holds a number outside the enum, which is possible because it is cast
    // from the system's raw value.
    return "Bilinmiyor";
}

std::string endpointText(const std::string& address, uint16_t port) {
    // A colon marks an IPv6 address, which needs brackets to keep its last group apart from the
    // port.
    const std::string host = address.find(':') != std::string::npos ? "[" + address + "]" : address;
    return host + ":" + (port == 0 ? std::string("*") : std::to_string(port));
}

std::string connectionsClipboardText(const std::vector<ProgramConnections>& programs) {
    std::string text = "Program\tPID\tBağlı\tDinleyen\tUDP\tUzak adresler\r\n";
    for (const ProgramConnections& p : programs) {
        // Passing the full size as the limit lists every address, so no "+N" appears.
        text += p.name + "\t" + std::to_string(p.pid) + "\t" + std::to_string(p.established) + "\t" +
                std::to_string(p.listening) + "\t" + std::to_string(p.udp) + "\t" +
                remoteSummary(p.remotes, p.remotes.size()) + "\r\n";
    }
    return text;
}

}  // namespace vuko
