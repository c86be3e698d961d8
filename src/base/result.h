// A value or a message: the edges (files, data, the platform's calls that can fail) report
// errors as values, and the game decides how to fall back.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace nf {

template <class T> struct Result {
    std::optional<T> value;
    std::string error;

    static Result success(T v) { return Result{std::move(v), {}}; }
    static Result failure(std::string message) { return Result{std::nullopt, std::move(message)}; }
    bool ok() const { return value.has_value(); }
    explicit operator bool() const { return ok(); }
};

// Success or a message, for a step that yields nothing but can fail.
template <> struct Result<void> {
    bool succeeded = false;
    std::string error;

    static Result success() { return Result{true, {}}; }
    static Result failure(std::string message) { return Result{false, std::move(message)}; }
    bool ok() const { return succeeded; }
    explicit operator bool() const { return ok(); }
};

} // namespace nf
