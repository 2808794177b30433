// The endpoint's answers: whole HTTP/1.1 responses, each closing the
// connection.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "metrics/http_request.hpp"

namespace vuko {

inline constexpr std::string_view kMetricsContentType = "text/plain; version=0.0.4";

// GET /metrics: the exposition made by `metrics` (called only then); GET /:
// a one-line page linking it; another method on either: 405; any other
// path: 404.
std::string httpAnswer(const HttpRequest& request, const std::function<std::string()>& metrics);

// The answer to a request that could not be read: 400, or 431 when it was
// too large.
std::string httpRefusal(RequestState state);

}  // namespace vuko
