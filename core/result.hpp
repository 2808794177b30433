// A small value-or-error type: operations that can fail return one of these
// instead of throwing across module edges.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace vuko {

// What went wrong with a child program, for a caller that tells the user
// the cause in its own words; the text alone cannot tell a child ended at
// its time limit from one that failed.
enum class ErrorKind {
    Other,
    NotFound,    // the program is not on the search path
    NotStarted,  // found, but could not be started
    ExitCode,    // it ended with an exit code other than 0
    TimeLimit,   // ended at its time limit
    Unreadable,  // what it printed could not be read
};

// Error texts are Turkish and ready to be shown; a caller that adds context
// writes its own text, ": " and the cause's text (see wrap).
struct Error {
    std::string text;
    ErrorKind kind = ErrorKind::Other;
    // For a child program's failure: what it printed (cut short), or why it
    // could not start.
    std::string detail{};
};

inline Error wrap(std::string_view context, const Error& cause) {
    std::string t(context);
    t += ": ";
    t += cause.text;
    return Error{std::move(t), cause.kind, cause.detail};
}

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(v_); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Error& error() const { return std::get<1>(v_); }

private:
    std::variant<T, Error> v_;
};

// Success or an error, for operations without a value.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : error_(std::move(error)) {}
    static Status success() { return {}; }

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *error_; }

private:
    std::optional<Error> error_;
};

}  // namespace vuko
