// Errors as named values: every fallible function of the service returns a
// Result holding either its value or an Error with a kind and a message. The
// kind decides the HTTP status in one place (api/response.cpp); the message
// is safe to show to the caller and never carries a secret.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace ovra::service {

enum class ErrorKind {
  kBadRequest,
  kUnauthorized,
  kForbidden,
  kNotFound,
  kConflict,
  kTooLarge,
  kUnprocessable,
  kUnavailable,
  kInternal,
};

struct Error {
  ErrorKind kind;
  std::string message;
  // A short machine code for account errors ("invalid_credentials"), as
  // clients of the account endpoints branch on it; empty elsewhere.
  std::string code;
};

inline Error make_error(ErrorKind kind, std::string message, std::string code = {}) {
  return Error{kind, std::move(message), std::move(code)};
}

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & {
    check(ok());
    return std::get<0>(state_);
  }
  const T& value() const& {
    check(ok());
    return std::get<0>(state_);
  }
  T&& value() && {
    check(ok());
    return std::get<0>(std::move(state_));
  }
  const Error& error() const {
    check(!ok());
    return std::get<1>(state_);
  }

 private:
  static void check(bool condition) {
    if (!condition) std::abort();
  }
  std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}
  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const Error& error() const {
    if (ok()) std::abort();
    return *error_;
  }

 private:
  std::optional<Error> error_;
};

}  // namespace ovra::service
