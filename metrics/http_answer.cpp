/*
 * Turns a request already read, or one that could not be read, into the full text to send.
 * httpAnswer judges the path before the method, so POST /other is a 404 and POST /metrics a 405.
 * Each answer goes through response, which counts the body and announces the close.
 */
#include "metrics/http_answer.hpp"

namespace vuko {

namespace {

constexpr std::string_view kIndexPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Vuko Ruzedivoru</title></head>"
    "<body><a href=\"/metrics\">/metrics</a></body></html>\n";

std::string response(std::string_view status, std::string_view contentType, std::string_view body,
                     std::string_view extraHeader = {}) {
    std::string out;
    out.reserve(160 + body.size());
    out.append("HTTP/1.1 ").append(status).append("\r\n");
    out.append("Content-Type: ").append(contentType).append("\r\n");
    out.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
    // extraHeader brings its own "\r\n", as "Allow: GET\r\n" does; without it the next header
    // would run on in the same line. An empty one adds nothing.
    out.append(extraHeader);
    out.append("Connection: close\r\n\r\n");
    out.append(body);
    return out;
}

std::string plain(std::string_view status) {
    return response(status, "text/plain; charset=utf-8", std::string(status) + "\n");
}

}  // namespace

std::string httpAnswer(const HttpRequest& request, const std::function<std::string()>& metrics) {
    const bool isMetrics = request.path == "/metrics";
    if (!isMetrics && request.path != "/") return plain("404 Not Found");
    if (request.method != "GET")
        return response("405 Method Not Allowed", "text/plain; charset=utf-8", "405 Method Not Allowed\n",
                        "Allow: GET\r\n");
    if (isMetrics) return response("200 OK", kMetricsContentType, metrics());
    return response("200 OK", "text/html; charset=utf-8", kIndexPage);
}

std::string httpRefusal(RequestState state) {
    return plain(state == RequestState::TooLarge ? "431 Request Header Fields Too Large" : "400 Bad Request");
}

}  // namespace vuko
