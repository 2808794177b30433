/*
 * Checks how raw endpoint tables are grouped into one row per program and how those rows become
 * text. The tests build a ConnectionTables by hand, with endpoints from the tcp and udp helpers
 * and program paths keyed by process id, and pass it to programConnections. The rows that come
 * back are checked for counts, names, order and remote addresses, and the last test feeds them on
 * into the clipboard text. No socket is opened, so the results depend on the literals alone.
 */
#include "collect/connections.hpp"

#include <gtest/gtest.h>

namespace vuko {
namespace {

// The defaults suit a listening socket, which has no remote end. Tests that count or sort
// connections pass the remote address and port themselves.
OwnedEndpoint tcp(uint32_t pid, TcpState state, const char* remote = "0.0.0.0", uint16_t remotePort = 0,
                  uint16_t localPort = 50000) {
    OwnedEndpoint e;
    e.pid = pid;
    e.state = state;
    e.localAddress = "127.0.0.1";
    e.localPort = localPort;
    e.remoteAddress = remote;
    e.remotePort = remotePort;
    return e;
}

OwnedEndpoint udp(uint32_t pid, uint16_t port = 5353) {
    OwnedEndpoint e;
    e.pid = pid;
    e.udp = true;
    e.localAddress = "0.0.0.0";
    e.localPort = port;
    return e;
}

// The pointer goes into the caller's vector, so it is valid only while that vector lives
// unchanged.
const ProgramConnections* find(const std::vector<ProgramConnections>& rows, uint32_t pid) {
    for (const ProgramConnections& p : rows)
        if (p.pid == pid) return &p;
    return nullptr;
}

TEST(ProgramConnections, CountsEachKindOncePerProgramAndIgnoresOtherTcpStates) {
    ConnectionTables t;
    t.paths[700] = "C:\\Program Files\\Tarayıcı\\tarayici.exe";
    t.endpoints = {
        tcp(700, TcpState::Established, "93.184.216.34", 443),
        tcp(700, TcpState::Established, "93.184.216.34", 443),
        tcp(700, TcpState::Established, "2606:4700::6810:85e5", 443),
        tcp(700, TcpState::Listen),
        tcp(700, TcpState::TimeWait, "10.0.0.9", 80),
        tcp(700, TcpState::CloseWait, "10.0.0.8", 80),
        tcp(700, TcpState::SynSent, "10.0.0.7", 80),
        udp(700),
        udp(700, 0),
    };
    // Nine endpoints go in: three established, one listening, three in other TCP states and two
    // UDP. The repeated connection counts twice in established but gives one remote address, and
    // that address comes first because it has two connections against one.
    const auto rows = programConnections(t);
    ASSERT_EQ(rows.size(), 1u);
    const ProgramConnections& p = rows[0];
    EXPECT_EQ(p.name, "tarayici.exe");
    EXPECT_EQ(p.path, "C:\\Program Files\\Tarayıcı\\tarayici.exe");
    EXPECT_EQ(p.established, 3);
    EXPECT_EQ(p.listening, 1);
    EXPECT_EQ(p.udp, 2);
    // Distinct addresses of established connections only, the most used first.
    EXPECT_EQ(p.remotes, (std::vector<std::string>{"93.184.216.34", "2606:4700::6810:85e5"}));
    // The states that are left out of the counts still stay in the endpoint list.
    EXPECT_EQ(p.endpoints.size(), 9u);
}

TEST(ProgramConnections, ListsOnlyProgramsWithEstablishedListeningOrUdpEndpoints) {
    ConnectionTables t;
    t.endpoints = {
        tcp(0, TcpState::TimeWait, "10.0.0.1", 80),  // Windows gives TIME_WAIT to id 0
        tcp(900, TcpState::SynSent, "10.0.0.1", 80),
        tcp(901, TcpState::Listen),
        udp(902),
    };
    // Process 0 has only a closing connection and process 900 only one being opened, so neither
    // gets a row.
    const auto rows = programConnections(t);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(find(rows, 0), nullptr);
    EXPECT_EQ(find(rows, 900), nullptr);
    EXPECT_NE(find(rows, 901), nullptr);
    EXPECT_NE(find(rows, 902), nullptr);
}

TEST(ProgramConnections, NamesFromPathIdOrWhatWindowsCallsThem) {
    struct Case {
        uint32_t pid;
        const char* path;  // null: unreadable
        const char* name;
    } cases[] = {
        {0, nullptr, "System Idle Process"},
        {4, nullptr, "System"},
        {4, "C:\\Windows\\System32\\ntoskrnl.exe", "System"},
        {1234, nullptr, "PID 1234"},
        {88, "C:\\Windows\\System32\\svchost.exe", "svchost.exe"},
        {89, "/usr/bin/odd", "odd"},
        {90, "bare.exe", "bare.exe"},
    };
    for (const Case& c : cases) {
        ConnectionTables t;
        t.endpoints = {udp(c.pid)};
        // An unreadable path is a missing map entry, not an empty string. Ids 0 and 4 then have
        // fixed names, and id 4 keeps its name even when a path is known.
        if (c.path) t.paths[c.pid] = c.path;
        const auto rows = programConnections(t);
        ASSERT_EQ(rows.size(), 1u) << c.pid;
        EXPECT_EQ(rows[0].name, c.name) << c.pid;
    }
}

TEST(ProgramConnections, SortedByEstablishedThenNameWithoutCaseThenId) {
    ConnectionTables t;
    t.paths = {{10, "C:\\b\\zeta.exe"}, {11, "C:\\b\\Alpha.exe"}, {12, "C:\\b\\beta.exe"},
               {13, "C:\\b\\alpha.exe"}, {14, "C:\\b\\many.exe"}};
    t.endpoints = {udp(10), udp(12), udp(13), udp(11),
                   tcp(14, TcpState::Established, "1.1.1.1", 443),
                   tcp(14, TcpState::Established, "1.0.0.1", 443),
                   tcp(10, TcpState::Established, "1.1.1.1", 443)};
    const auto rows = programConnections(t);
    std::vector<uint32_t> order;
    for (const auto& r : rows) order.push_back(r.pid);
    // Process 14 has two connections and 10 has one, so they lead although zeta sorts last by
    // name. The rest have none: 11 and 13 have equal names once case is ignored, so the lower id
    // goes first although 13 was listed earlier, and beta follows.
    EXPECT_EQ(order, (std::vector<uint32_t>{14, 10, 11, 13, 12}));
}

TEST(RemoteSummary, ShowsTheFirstThreeThenHowManyMore) {
    struct Case {
        std::vector<std::string> remotes;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{"1.1.1.1"}, "1.1.1.1"},
        {{"a", "b", "c"}, "a, b, c"},
        {{"a", "b", "c", "d"}, "a, b, c +1"},
        {{"a", "b", "c", "d", "e", "f", "g"}, "a, b, c +4"},
    };
    // Three addresses fit without a suffix; with seven, three are shown and the other four are
    // counted.
    for (const Case& c : cases) EXPECT_EQ(remoteSummary(c.remotes), c.text);
}

TEST(EndpointText, BracketsIpv6AndStarsPortZero) {
    EXPECT_EQ(endpointText("127.0.0.1", 443), "127.0.0.1:443");
    // Without the brackets the port could not be told from the last group of the IPv6 address.
    EXPECT_EQ(endpointText("::1", 8080), "[::1]:8080");
    EXPECT_EQ(endpointText("0.0.0.0", 0), "0.0.0.0:*");
}

TEST(EndpointStateText, TurkishWordsForEveryState) {
    EXPECT_EQ(endpointStateText(tcp(1, TcpState::Established)), "Bağlı");
    EXPECT_EQ(endpointStateText(tcp(1, TcpState::Listen)), "Dinliyor");
    EXPECT_EQ(endpointStateText(tcp(1, TcpState::TimeWait)), "Kapanıyor");
    EXPECT_EQ(endpointStateText(udp(1)), "UDP");
    // A value outside the known states must still give a word.
    EXPECT_EQ(endpointStateText(tcp(1, static_cast<TcpState>(99))), "Bilinmiyor");
}

TEST(ConnectionsClipboardText, HeaderThenOneTabSeparatedLinePerProgramWithEveryRemote) {
    ConnectionTables t;
    t.paths = {{700, "C:\\x\\tarayıcı.exe"}};
    t.endpoints = {tcp(700, TcpState::Established, "10.0.0.1", 443), tcp(700, TcpState::Established, "10.0.0.2", 443),
                   tcp(700, TcpState::Established, "10.0.0.3", 443), tcp(700, TcpState::Established, "::1", 443),
                   tcp(700, TcpState::Listen), udp(700), udp(1234)};
    // Unlike remoteSummary, the clipboard lists all four remote addresses. A program without
    // remotes keeps its last tab, so its line still has six columns, and an empty list gives just
    // the header.
    EXPECT_EQ(connectionsClipboardText(programConnections(t)),
              "Program\tPID\tBağlı\tDinleyen\tUDP\tUzak adresler\r\n"
              "tarayıcı.exe\t700\t4\t1\t1\t10.0.0.1, 10.0.0.2, 10.0.0.3, ::1\r\n"
              "PID 1234\t1234\t0\t0\t1\t\r\n");
    EXPECT_EQ(connectionsClipboardText({}), "Program\tPID\tBağlı\tDinleyen\tUDP\tUzak adresler\r\n");
}

}  // namespace
}  // namespace vuko
