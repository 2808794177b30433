// The endpoint's request reading and its answers.
#include <gtest/gtest.h>

#include "metrics/http_answer.hpp"
#include "metrics/http_request.hpp"

namespace vuko {
namespace {

// Runs each text through readRequest in one piece. Method and path are compared in every state, so
// a request that is not Complete must leave both empty, even where its first line could already be
// read.
TEST(HttpRequest, ReadingAndItsLimits) {
    using S = RequestState;
    // As long as the limit by itself, so whatever text is put before it takes the request past the
    // limit.
    const std::string filler(kRequestLimit, 'a');
    // Sized to land exactly on the limit, which must still be accepted: 23 is the request line
    // with its CRLF, 3 is "X: " and 4 is the closing "\r\n\r\n".
    const std::string headerToLimit =
        "GET /metrics HTTP/1.1\r\nX: " + std::string(kRequestLimit - 23 - 3 - 4, 'a') + "\r\n\r\n";
    // Catches a change to the request line or header name that was not carried into the sums
    // above; the case would then no longer test the limit itself.
    ASSERT_EQ(headerToLimit.size(), kRequestLimit);
    struct Case {
        const char* name;
        std::string received;
        RequestState state;
        const char* method;
        const char* path;
    };
    // The two texts with a NUL inside are built with an explicit length, 9 and 19 bytes, because a
    // std::string made from a plain literal would end at the NUL. The texts past the limit have no
    // end of headers, so size alone must turn Incomplete into TooLarge.
    const Case cases[] = {
        {"prometheus", "GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/plain\r\n\r\n", S::Complete, "GET",
         "/metrics"},
        {"bare line ends", "GET / HTTP/1.0\n\n", S::Complete, "GET", "/"},
        {"query ignored", "GET /metrics?x=1&y=2 HTTP/1.1\r\n\r\n", S::Complete, "GET", "/metrics"},
        {"other method", "HEAD /metrics HTTP/1.1\r\n\r\n", S::Complete, "HEAD", "/metrics"},
        {"nothing yet", "", S::Incomplete, "", ""},
        {"half a method", "GE", S::Incomplete, "", ""},
        {"half a line", "GET /metr", S::Incomplete, "", ""},
        {"line without headers' end", "GET /metrics HTTP/1.1\r\nHost: x\r\n", S::Incomplete, "", ""},
        {"line and headers at the limit", headerToLimit, S::Complete, "GET", "/metrics"},
        {"headers past the limit", "GET /metrics HTTP/1.1\r\nX: " + filler, S::TooLarge, "", ""},
        {"one long request line", "GET /" + filler, S::TooLarge, "", ""},
        {"binary garbage", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc", 9), S::Malformed, "", ""},
        {"NUL in the method", std::string("GE\0T / HTTP/1.1\r\n\r\n", 19), S::Malformed, "", ""},
        {"line starts with a space", " GET / HTTP/1.1\r\n\r\n", S::Malformed, "", ""},
        {"target not a path", "GET metrics HTTP/1.1\r\n\r\n", S::Malformed, "", ""},
        {"absolute target", "GET http://127.0.0.1:9478/metrics HTTP/1.1\r\n\r\n", S::Complete, "GET", "/metrics"},
        {"absolute target, scheme in capitals", "GET HTTP://h/metrics?x=1 HTTP/1.1\r\n\r\n", S::Complete, "GET",
         "/metrics"},
        {"absolute target without a path", "GET http://h:9478 HTTP/1.1\r\n\r\n", S::Complete, "GET", "/"},
        {"absolute target of another scheme", "GET ftp://h/metrics HTTP/1.1\r\n\r\n", S::Malformed, "", ""},
        {"absolute target without a host", "GET http:///metrics HTTP/1.1\r\n\r\n", S::Malformed, "", ""},
        {"no version", "GET /metrics\r\n\r\n", S::Malformed, "", ""},
        {"wrong protocol", "GET /metrics FTP/1.1\r\n\r\n", S::Malformed, "", ""},
        {"non-ASCII in the path", "GET /m\xc3\xa9trics HTTP/1.1\r\n\r\n", S::Malformed, "", ""},
        {"empty line first", "\r\n\r\n", S::Malformed, "", ""},
    };
    for (const Case& c : cases) {
        const RequestRead read = readRequest(c.received);
        EXPECT_EQ(read.state, c.state) << c.name;
        EXPECT_EQ(read.request.method, c.method) << c.name;
        EXPECT_EQ(read.request.path, c.path) << c.name;
    }
}

// A request sent in two parts, split anywhere (also between CR and LF),
// reads as it does sent whole.
TEST(HttpRequest, AValidRequestSplitAtAnyByteReadsAsWhole) {
    const std::string requests[] = {
        "GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n",
        "GET / HTTP/1.0\n\n",
        "HEAD /metrics?a=1 HTTP/1.1\r\nAccept: */*\r\n\r\n",
        "GET http://127.0.0.1:9478/metrics HTTP/1.1\r\nHost: 127.0.0.1:9478\r\n\r\n",
    };
    for (const std::string& whole : requests) {
        const RequestRead all = readRequest(whole);
        ASSERT_EQ(all.state, RequestState::Complete) << whole;
        // Covers every proper prefix, from the empty text to all but the last byte. "GET /
        // HTTP/1.0\n\n" is 16 bytes, so its last cut keeps 15 and ends in a single newline, which
        // must not yet count as the end of the headers. A prefix reported as Malformed would
        // refuse a good request that merely arrives in pieces.
        for (size_t cut = 0; cut < whole.size(); ++cut)
            EXPECT_EQ(readRequest(whole.substr(0, cut)).state, RequestState::Incomplete) << whole << " cut at " << cut;
    }
}

// None of these has a line end yet. The reader must refuse at the first byte that cannot belong to
// a request, such as the X in "HTTX", and not wait for more input, while a good beginning like
// "GE" stays Incomplete.
TEST(HttpRequest, GarbageIsKnownFromItsFirstBytes) {
    EXPECT_EQ(readRequest("\x01").state, RequestState::Malformed);
    EXPECT_EQ(readRequest("GET /\x01").state, RequestState::Malformed);
    EXPECT_EQ(readRequest("GET / HTTX").state, RequestState::Malformed);
}

// The path is judged before the method: DELETE on the unknown "/x" gets 404, while HEAD or POST on
// a known path gets 405. Paths match exactly, so "/metrics/" is unknown.
TEST(HttpAnswer, Routes) {
    struct Case {
        const char* method;
        const char* path;
        const char* statusLine;
        const char* contentType;
        bool metricsAsked;
    };
    const Case cases[] = {
        {"GET", "/metrics", "HTTP/1.1 200 OK", "text/plain; version=0.0.4", true},
        {"GET", "/", "HTTP/1.1 200 OK", "text/html; charset=utf-8", false},
        {"HEAD", "/metrics", "HTTP/1.1 405 Method Not Allowed", "text/plain; charset=utf-8", false},
        {"POST", "/metrics", "HTTP/1.1 405 Method Not Allowed", "text/plain; charset=utf-8", false},
        {"HEAD", "/", "HTTP/1.1 405 Method Not Allowed", "text/plain; charset=utf-8", false},
        {"GET", "/metrics/", "HTTP/1.1 404 Not Found", "text/plain; charset=utf-8", false},
        {"GET", "/favicon.ico", "HTTP/1.1 404 Not Found", "text/plain; charset=utf-8", false},
        {"DELETE", "/x", "HTTP/1.1 404 Not Found", "text/plain; charset=utf-8", false},
    };
    for (const Case& c : cases) {
        bool asked = false;
        // The callback records that it ran, which shows that the metrics text is produced for GET
        // /metrics and for no other request in the table.
        const std::string answer = httpAnswer({c.method, c.path}, [&] {
            asked = true;
            return std::string("vuko_build_info 1\n");
        });
        const size_t headEnd = answer.find("\r\n\r\n");
        // Stops here if there is no blank line, since the offsets below would wrap around from
        // npos and cut out meaningless parts.
        ASSERT_NE(headEnd, std::string::npos) << c.path;
        // Keeps the CRLF of the last header (+2), so that each header can be searched for with a
        // CRLF on both sides wherever it stands. The body starts after all four bytes of the
        // separator.
        const std::string head = answer.substr(0, headEnd + 2);
        const std::string body = answer.substr(headEnd + 4);
        EXPECT_EQ(head.substr(0, head.find("\r\n")), c.statusLine) << c.method << " " << c.path;
        EXPECT_NE(head.find(std::string("\r\nContent-Type: ") + c.contentType + "\r\n"), std::string::npos) << head;
        // The length must equal the bytes that really follow: 18 for "vuko_build_info 1\n".
        EXPECT_NE(head.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos)
            << head;
        EXPECT_NE(head.find("\r\nConnection: close\r\n"), std::string::npos);
        EXPECT_EQ(asked, c.metricsAsked) << c.method << " " << c.path;
        if (c.metricsAsked) {
            EXPECT_EQ(body, "vuko_build_info 1\n");
        }
        // Checks both directions: a 405 must carry the Allow header, and a 200 or 404 must not.
        const bool notAllowed = std::string(c.statusLine).find("405") != std::string::npos;
        EXPECT_EQ(head.find("\r\nAllow: GET\r\n") != std::string::npos, notAllowed) << head;
    }
}

TEST(HttpAnswer, IndexPageIsOneLineLinkingMetrics) {
    const std::string answer = httpAnswer({"GET", "/"}, [] { return std::string(); });
    const std::string body = answer.substr(answer.find("\r\n\r\n") + 4);
    // The first newline must also be the last character. An empty body would pass this line, as
    // size() - 1 wraps to npos, but it fails the link check that follows.
    EXPECT_EQ(body.find('\n'), body.size() - 1);
    EXPECT_NE(body.find("<a href=\"/metrics\">"), std::string::npos);
}

// These answers are made from the reader's state alone, as there is no method or path to route by.
// rfind with position 0 matches only at the start of the text, and the CRLF in the pattern makes
// the whole status line count.
TEST(HttpAnswer, Refusals) {
    EXPECT_EQ(httpRefusal(RequestState::Malformed).rfind("HTTP/1.1 400 Bad Request\r\n", 0), 0u);
    EXPECT_EQ(httpRefusal(RequestState::TooLarge).rfind("HTTP/1.1 431 Request Header Fields Too Large\r\n", 0), 0u);
}

}  // namespace
}  // namespace vuko
