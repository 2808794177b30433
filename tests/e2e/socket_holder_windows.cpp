// Holds loopback sockets for the connections page's whole-program test.
//   socket_holder listen PORT_FILE STOP_FILE
//     listens on 127.0.0.1, writes its port, answers one byte on every
//     connection, until STOP_FILE exists;
//   socket_holder hold PORT PID_FILE STOP_FILE
//     makes three connections to that port (a byte each way on each) and
//     one UDP socket that sends to itself, writes its process id, and holds
//     them until STOP_FILE exists.
// Wine names a socket's owner only once the owning process used it, and
// never for listening or accepted sockets: the holder uses all of its own.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/tools/loopback_socket_windows.hpp"

namespace {

using vuko::testing::localPortOf;
using vuko::testing::loopbackAddress;

bool writeNumber(const wchar_t* file, unsigned long value) {
    FILE* f = _wfopen(file, L"w");
    if (!f) return false;
    std::fprintf(f, "%lu\n", value);
    return std::fclose(f) == 0;
}

bool stopped(const wchar_t* file) { return GetFileAttributesW(file) != INVALID_FILE_ATTRIBUTES; }

int listenUntilStopped(const wchar_t* portFile, const wchar_t* stopFile) {
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in any = loopbackAddress(0);
    if (bind(listener, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0 || listen(listener, 8) != 0) return 1;
    if (!writeNumber(portFile, localPortOf(listener))) return 1;
    std::vector<SOCKET> accepted;
    while (!stopped(stopFile)) {
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(listener, &ready);
        timeval wait{0, 100000};
        if (select(0, &ready, nullptr, nullptr, &wait) <= 0) continue;
        SOCKET s = accept(listener, nullptr, nullptr);
        if (s == INVALID_SOCKET) continue;
        char byte = 0;
        if (recv(s, &byte, 1, 0) == 1) send(s, &byte, 1, 0);
        accepted.push_back(s);
    }
    for (SOCKET s : accepted) closesocket(s);
    closesocket(listener);
    return 0;
}

int holdUntilStopped(u_short port, const wchar_t* pidFile, const wchar_t* stopFile) {
    std::vector<SOCKET> held;
    for (int i = 0; i < 3; ++i) {
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in to = loopbackAddress(port);
        if (connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) return 1;
        char byte = 'v';
        if (send(s, &byte, 1, 0) != 1 || recv(s, &byte, 1, 0) != 1) return 1;
        held.push_back(s);
    }
    SOCKET udp = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in any = loopbackAddress(0);
    if (bind(udp, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) return 1;
    sockaddr_in self = loopbackAddress(localPortOf(udp));
    char byte = 'u';
    if (sendto(udp, &byte, 1, 0, reinterpret_cast<sockaddr*>(&self), sizeof self) != 1) return 1;
    recvfrom(udp, &byte, 1, 0, nullptr, nullptr);
    if (!writeNumber(pidFile, GetCurrentProcessId())) return 1;
    while (!stopped(stopFile)) Sleep(100);
    for (SOCKET s : held) closesocket(s);
    closesocket(udp);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return 1;
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"listen" && argc == 4) return listenUntilStopped(argv[2], argv[3]);
    if (mode == L"hold" && argc == 5) return holdUntilStopped(static_cast<u_short>(_wtoi(argv[2])), argv[3], argv[4]);
    std::fputs("usage: socket_holder listen PORT_FILE STOP_FILE | hold PORT PID_FILE STOP_FILE\n", stderr);
    return 2;
}
