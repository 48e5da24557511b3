// Errors as named values: every fallible core function returns a Result
// holding either its value or an Error with a code and a message.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "host_protocol.h"

namespace ovra {

// The codes are part of the protocol with the web application.
using protocol::ErrorCode;

struct Error {
  ErrorCode code;
  std::string message;
};

// The stable, lower-case name of a code, as sent to the web application.
std::string_view error_code_name(ErrorCode code);

inline Error make_error(ErrorCode code, std::string message) { return Error{code, std::move(message)}; }

// A value or an error. Asking for the value of an error (or the error of a
// value) is a programming fault and aborts: nothing may throw across the
// GLib callbacks that sit above this library.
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
  void value() const {
    if (!ok()) std::abort();
  }
  const Error& error() const {
    if (ok()) std::abort();
    return *error_;
  }

 private:
  std::optional<Error> error_;
};

}  // namespace ovra
