// The endpoint's request reading, bounded: only the request line's method
// and path are ever used; the headers are only waited for and skipped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vuko {

// The request line and headers together, up to and with the blank line.
inline constexpr size_t kRequestLimit = 8 * 1024;

struct HttpRequest {
    std::string method;
    std::string path;  // without a query string
};

enum class RequestState {
    Incomplete,  // more may come
    Complete,
    Malformed,  // not an HTTP request line: no more is waited for
    TooLarge,   // kRequestLimit bytes without the end of the headers
};

struct RequestRead {
    RequestState state = RequestState::Incomplete;
    HttpRequest request;  // set when Complete
};

// What the bytes received so far make. Garbage is known as soon as the
// request line shows it, so it is not waited on.
RequestRead readRequest(std::string_view received);

}  // namespace vuko
