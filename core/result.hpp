// A small value-or-error type: operations that can fail return one of these
// instead of throwing across module edges.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace vuko {

// Error texts are Turkish and ready to be shown; a caller that adds context
// writes its own text, ": " and the cause's text (see wrap).
struct Error {
    std::string text;
};

inline Error wrap(std::string_view context, const Error& cause) {
    std::string t(context);
    t += ": ";
    t += cause.text;
    return Error{std::move(t)};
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
