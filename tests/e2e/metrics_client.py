#!/usr/bin/env python3
"""The endpoint's test client, loopback only.

  metrics_client.py scrape PORT N      N good scrapes of /metrics, each checked
  metrics_client.py bad PORT           the bad inputs, each closed as it must be
  metrics_client.py rss PID            RssAnon of a process, in kB
Prints one line per check; exits 1 at the first failure."""
import os
import socket
import sys
import threading
import time

HOST = "127.0.0.1"


def fail(text):
    print("FAIL: " + text)
    sys.exit(1)


def connect(port, rcvbuf=None):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    if rcvbuf:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, rcvbuf)
    s.settimeout(15)
    s.connect((HOST, port))
    return s


def read_all(s):
    """Everything the server sends until it closes; a reset counts as closed."""
    data = b""
    try:
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            data += chunk
    except ConnectionResetError:
        pass
    return data


def closed_within(s, seconds):
    """Seconds until the server closed the connection (None: still open)."""
    start = time.monotonic()
    s.settimeout(seconds)
    try:
        while True:
            if not s.recv(65536):
                return time.monotonic() - start
    except ConnectionResetError:
        return time.monotonic() - start
    except socket.timeout:
        return None


def scrape(port):
    s = connect(port)
    s.sendall(b"GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/plain\r\n\r\n")
    data = read_all(s)
    s.close()
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.split(b"\r\n")
    if lines[0] != b"HTTP/1.1 200 OK":
        fail("scrape answered %r" % lines[0])
    if b"Content-Type: text/plain; version=0.0.4" not in lines:
        fail("scrape without the exposition's content type: %r" % head)
    if b"\nvuko_build_info{" not in b"\n" + body:
        fail("scrape without vuko_build_info")
    return body


def cmd_scrape(port, n):
    for _ in range(n):
        scrape(port)
    print("ok: %d good scrapes" % n)


def status_of(data):
    return data.split(b"\r\n", 1)[0].decode("latin-1")


def too_large(port):
    s = connect(port)
    data = b""
    try:
        s.sendall(b"GET /metrics HTTP/1.1\r\nX-Filler: " + b"a" * 9000 + b"\r\n\r\n")
        data = read_all(s)
    except (BrokenPipeError, ConnectionResetError):
        pass
    s.close()
    if status_of(data) != "HTTP/1.1 431 Request Header Fields Too Large" and data:
        fail("over 8 KiB of headers answered %r" % status_of(data))
    print("ok: over 8 KiB of headers closed (%s)" % (status_of(data) or "no answer"))


def garbage(port):
    s = connect(port)
    start = time.monotonic()
    data = b""
    try:
        s.sendall(bytes([0x16, 0x03, 0x01, 0x00, 0xA5, 0x01, 0x00, 0x00, 0xA1, 0x03, 0x03]) + os.urandom(300))
        data = read_all(s)
    except (BrokenPipeError, ConnectionResetError):
        pass
    took = time.monotonic() - start
    s.close()
    if data and status_of(data) != "HTTP/1.1 400 Bad Request":
        fail("binary garbage answered %r" % status_of(data))
    if took > 2:
        fail("binary garbage kept the connection %.1f s" % took)
    print("ok: binary garbage closed after %.2f s" % took)


def nine_at_once(port):
    """Eight silent connections are served (closed at the 5 s limit); the ninth at once."""
    eight = [connect(port) for _ in range(8)]
    time.sleep(0.5)
    ninth = connect(port)
    took = closed_within(ninth, 2)
    ninth.close()
    if took is None:
        fail("the ninth connection was not closed at once")
    print("ok: the ninth connection closed after %.2f s" % took)
    results = [None] * 8

    def watch(i):
        results[i] = closed_within(eight[i], 9)

    threads = [threading.Thread(target=watch, args=(i,)) for i in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for s in eight:
        s.close()
    # Opened 0.5 s plus the ninth's wait before watching: closed about 5 s
    # after they connected.
    for took in results:
        if took is None or took > 6.5:
            fail("a connection that sent nothing stayed open past 5 s: %r" % results)
        if took < 2.0:
            fail("a connection that sent nothing was closed early: %r" % results)
    print("ok: eight silent connections closed at the 5 s limit (%.1f..%.1f s after watching)"
          % (min(results), max(results)))


def never_reads(port):
    """A tiny receive window and pipelined requests, never read: answers
    are a few KiB, so they fit the socket buffers and the 5-s send limit
    cannot be reached from here; the connection must still be closed."""
    s = connect(port, rcvbuf=1024)
    s.sendall(b"GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n" * 50)
    time.sleep(6)
    s.settimeout(2)
    try:
        read_all(s)
    except socket.timeout:
        fail("a client that read nothing was not closed")
    s.close()
    print("ok: a client that read nothing closed")


def cmd_bad(port):
    for _ in range(3):
        too_large(port)
        garbage(port)
    never_reads(port)
    nine_at_once(port)
    scrape(port)
    print("ok: a normal scrape still answers")


def cmd_rss(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("RssAnon:"):
                print(line.split()[1])
                return
    fail("no RssAnon")


def main():
    cmd = sys.argv[1]
    if cmd == "scrape":
        cmd_scrape(int(sys.argv[2]), int(sys.argv[3]))
    elif cmd == "bad":
        cmd_bad(int(sys.argv[2]))
    elif cmd == "rss":
        cmd_rss(int(sys.argv[2]))
    else:
        fail("unknown command " + cmd)


if __name__ == "__main__":
    main()
