// The service's routes: sync rows, the account endpoints the app's backend
// client calls, the profile table, account deletion and health. One call of
// handle() answers one request; it never throws.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "http_types.h"
#include "jwt.h"
#include "storage.h"

namespace ovra::service {

struct ApiConfig {
  std::string jwt_secret;
  std::string issuer = "ovra-service";
};

class Api {
 public:
  using Clock = std::function<std::int64_t()>;  // epoch seconds
  Api(Storage& storage, ApiConfig config, Clock clock);

  Response handle(const Request& request);

 private:
  // The signed-in caller: a valid access token of a session not signed out.
  Result<AccessClaims> authenticate(const Request& request);

  Response health();
  Response sync_replicas(const Request& request);
  Response sign_up(const Request& request);
  Response token(const Request& request);
  Response sign_out(const Request& request);
  Response current_user(const Request& request);
  Response read_profiles(const Request& request);
  Response write_profile(const Request& request);
  Response delete_user(const Request& request);

  Result<nlohmann::json> issue_session(const User& user, const std::string& session_id,
                                       const std::string& refresh_token);

  Storage& storage_;
  ApiConfig config_;
  Clock clock_;
};

}  // namespace ovra::service
