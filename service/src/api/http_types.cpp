/*
 * Builds responses from JSON and maps ErrorKind values to HTTP statuses. It renders errors in
 * three body shapes: auth_error for the account endpoints, rest_error for the profile table and
 * service_error for the service's own paths. parse_query turns a raw query string into decoded
 * pairs.
 */
#include "http_types.h"

#include <cctype>

namespace ovra::service {

Response json_response(int status, const nlohmann::json& body) {
  return Response{status, body.dump(), "application/json"};
}

Response empty_response(int status) { return Response{status, "", ""}; }

// Both kConflict and kUnprocessable map to 422.
int status_of(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kBadRequest:
      return 400;
    case ErrorKind::kUnauthorized:
      return 401;
    case ErrorKind::kForbidden:
      return 403;
    case ErrorKind::kNotFound:
      return 404;
    case ErrorKind::kConflict:
      return 422;
    case ErrorKind::kTooLarge:
      return 413;
    case ErrorKind::kUnprocessable:
      return 422;
    case ErrorKind::kUnavailable:
      return 503;
    case ErrorKind::kInternal:
      return 500;
  }
  // Reached only for a value outside the listed enumerators, which then answers 500.
  return 500;
}

Response auth_error(const Error& error) {
  const int status = status_of(error.kind);
  // "code" repeats the numeric status, while "error_code" carries the string code.
  return json_response(status, {{"code", status}, {"error_code", error.code}, {"msg", error.message}});
}

Response rest_error(const Error& error) {
  return json_response(status_of(error.kind),
                       {{"code", error.code}, {"message", error.message}, {"details", nullptr}, {"hint", nullptr}});
}

Response service_error(const Error& error) { return json_response(status_of(error.kind), {{"error", error.message}}); }

// For example, "a=1&b=x%20y+z&c&&a=2" gives a "2", b "x y z" and c "". Empty segments are skipped,
// and a repeated key keeps its last value.
std::map<std::string, std::string> parse_query(std::string_view query) {
  auto decode = [](std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '+') {
        out += ' ';
      } else if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                 std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
        out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
        i += 2;
      } else {
        out += text[i];
      }
    }
    return out;
  };
  std::map<std::string, std::string> pairs;
  while (!query.empty()) {
    const auto end = query.find('&');
    const auto pair = query.substr(0, end);
    const auto equals = pair.find('=');
    if (!pair.empty()) {
      // Keys are decoded the same way as values, so "first%20name=x" is stored under "first name".
      pairs[decode(pair.substr(0, equals))] = equals == std::string_view::npos ? "" : decode(pair.substr(equals + 1));
    }
    if (end == std::string_view::npos) break;
    query.remove_prefix(end + 1);
  }
  return pairs;
}

}  // namespace ovra::service
