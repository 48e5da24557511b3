// Requests and responses as plain records, so the routes are tested without
// sockets and the server layer only translates to and from the wire.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "result.h"

namespace ovra::service {

struct Request {
  std::string method;                        // upper case: GET, POST, PATCH, DELETE
  std::string path;                          // without the query
  std::map<std::string, std::string> query;  // decoded
  std::string authorization;
  std::string accept;
  std::string prefer;
  std::string body;
};

struct Response {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";
};

Response json_response(int status, const nlohmann::json& body);
Response empty_response(int status);
int status_of(ErrorKind kind);

// Error bodies in the shape each family of clients reads: the account
// endpoints answer as the hosted backend's auth service does, the profile
// table as its REST layer does, and the service's own paths with "error".
Response auth_error(const Error& error);
Response rest_error(const Error& error);
Response service_error(const Error& error);

// Splits "a=1&b=x%20y" into decoded pairs; a malformed escape is kept as is.
std::map<std::string, std::string> parse_query(std::string_view query);

}  // namespace ovra::service
