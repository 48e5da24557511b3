/*
 * Serves every route of the service from plain Request records. handle() dispatches on exact path
 * and method. Protected handlers first call authenticate, which checks the bearer JWT against the
 * clock and then asks storage whether its session and user still exist. Sign-up and the password
 * grant create a session, and the refresh grant rotates one; in each case storage receives only
 * the SHA-256 of the refresh token, and issue_session signs the access token. Errors are shaped by
 * auth_error, rest_error or service_error, depending on which client family calls the endpoint.
 */
#include "api.h"

#include <ctime>

#include "account_rules.h"
#include "crypto.h"
#include "sync_protocol.h"

namespace ovra::service {
namespace {

using nlohmann::json;

// Renders epoch seconds as UTC ISO 8601; 0 gives "1970-01-01T00:00:00Z".
std::string iso_time(std::int64_t seconds) {
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

// Both confirmation times repeat created_at because sign-up treats every address as confirmed, and
// updated_at mirrors the last sign-in.
json user_json(const User& user) {
  const std::string created = iso_time(user.created_at);
  return {
      {"id", user.id},
      {"aud", "authenticated"},
      {"role", "authenticated"},
      {"email", user.email},
      {"email_confirmed_at", created},
      {"phone", ""},
      {"confirmed_at", created},
      {"last_sign_in_at", iso_time(user.last_sign_in_at)},
      {"app_metadata", {{"provider", "email"}, {"providers", {"email"}}}},
      {"user_metadata", json::object()},
      {"identities", json::array()},
      {"created_at", created},
      {"updated_at", iso_time(user.last_sign_in_at)},
      {"is_anonymous", false},
  };
}

Result<json> parse_body(const Request& request) {
  // Parsing runs with exceptions off; any valid JSON passes here, including arrays and numbers,
  // and only a parse failure becomes a 400 with "bad_json".
  json body = json::parse(request.body, nullptr, false);
  if (body.is_discarded()) return make_error(ErrorKind::kBadRequest, "the body is not JSON", "bad_json");
  return body;
}

// Matches the scheme case-insensitively: "Bearer abc" and "bearer abc" give "abc", while "Bearer "
// alone or a "Basic" header gives an empty string, which authenticate reports as a missing token.
std::string bearer_token(const std::string& authorization) {
  constexpr std::string_view kScheme = "bearer ";
  if (authorization.size() <= kScheme.size()) return {};
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(authorization[i])) != kScheme[i]) return {};
  }
  return authorization.substr(kScheme.size());
}

// A fixed hash to verify against when the e-mail is unknown, so a failed
// sign-in takes as long whether or not the account exists.
const std::string& decoy_password_hash() {
  // Computed once, on first use, from a random token, and then reused for every unknown e-mail.
  static const std::string hash = hash_password(random_token()).value();
  return hash;
}

// The profile row to read or write comes from a PostgREST-style filter
// "id=eq.<uuid>"; callers may only reach their own row.
bool filter_names_user(const Request& request, const std::string& user_id) {
  // A request with no id filter counts as naming the caller; "id=eq.<another id>" and any other
  // operator such as "id=in.(...)" do not.
  auto filter = request.query.find("id");
  return filter == request.query.end() || filter->second == "eq." + user_id;
}

// The select parameter is a comma list: "id,avatar_url" yields just those two keys, unknown names
// are dropped, and an empty list or "*" returns the whole row.
json profile_json(const Profile& profile, const std::string& select) {
  json row = {{"id", profile.id},
              {"display_name", profile.display_name ? json(*profile.display_name) : json(nullptr)},
              {"avatar_url", profile.avatar_url ? json(*profile.avatar_url) : json(nullptr)}};
  if (select.empty() || select == "*") return row;
  json picked = json::object();
  std::string_view rest = select;
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    const std::string column(rest.substr(0, comma));
    if (row.contains(column)) picked[column] = row[column];
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return picked;
}

}  // namespace

Api::Api(Storage& storage, ApiConfig config, Clock clock)
    : storage_(storage), config_(std::move(config)), clock_(std::move(clock)) {}

Response Api::handle(const Request& request) {
  const auto& path = request.path;
  const auto& method = request.method;
  // Matching is on exact path and method, so a known path with another method also ends in the 404
  // below.
  if (path == "/health" && method == "GET") return health();
  if (path == "/sync/replicas" && method == "POST") return sync_replicas(request);
  if (path == "/auth/v1/signup" && method == "POST") return sign_up(request);
  if (path == "/auth/v1/token" && method == "POST") return token(request);
  if (path == "/auth/v1/logout" && method == "POST") return sign_out(request);
  if (path == "/auth/v1/user" && method == "GET") return current_user(request);
  if (path == "/rest/v1/profiles" && method == "GET") return read_profiles(request);
  if (path == "/rest/v1/profiles" && (method == "PATCH" || method == "POST")) return write_profile(request);
  if (path == "/api/user/delete" && method == "DELETE") return delete_user(request);
  return service_error(make_error(ErrorKind::kNotFound, "no such endpoint"));
}

Result<AccessClaims> Api::authenticate(const Request& request) {
  const std::string token = bearer_token(request.authorization);
  if (token.empty()) return make_error(ErrorKind::kUnauthorized, "a bearer token is required", "no_authorization");
  // The signature and expiry are checked before storage is asked, so malformed or expired tokens
  // never reach the database.
  auto claims = verify_access_token(token, config_.jwt_secret, clock_());
  if (!claims) return claims.error();
  auto alive = storage_.session_alive({claims.value().session_id, claims.value().user_id});
  if (!alive) return alive.error();
  // A signed-out session or a deleted account ends its tokens at once, not
  // at their expiry: a device signed out must not keep writing rows.
  if (!alive.value()) return make_error(ErrorKind::kForbidden, "Session not found", "session_not_found");
  return claims;
}

Response Api::health() {
  if (auto checked = storage_.check(); !checked) return service_error(checked.error());
  return json_response(200, {{"status", "ok"}});
}

Response Api::sync_replicas(const Request& request) {
  auto caller = authenticate(request);
  if (!caller) return service_error(caller.error());
  auto body = parse_body(request);
  if (!body) return service_error(body.error());
  // The body resolves to either a push or a pull request, and the branches below handle each.
  auto parsed = resolve_sync_request(body.value());
  if (!parsed) return service_error(parsed.error());
  const std::string& user_id = caller.value().user_id;

  if (auto* push = std::get_if<PushRequest>(&parsed.value())) {
    auto outcome = storage_.push_rows(user_id, push->rows);
    if (!outcome) return service_error(outcome.error());
    json merged = json::array();
    for (const Row& row : outcome.value().merged) merged.push_back(row_to_json(row));
    json conflicts = json::array();
    for (const Conflict& conflict : outcome.value().conflicts) conflicts.push_back(conflict_to_json(conflict));
    return json_response(200, {{"merged", std::move(merged)}, {"conflicts", std::move(conflicts)}});
  }

  const auto& pull = std::get<PullRequest>(parsed.value());
  // At most kPullPageRows rows come back; hasMore tells the client to pull again, sending the
  // cursors returned here.
  auto page = storage_.pull_rows(user_id, pull.cursors, kPullPageRows);
  if (!page) return service_error(page.error());
  json rows = json::array();
  for (const Row& row : page.value().rows) rows.push_back(row_to_json(row));
  json cursors = json::object();
  for (const auto& [kind, position] : page.value().cursors) cursors[kind] = format_cursor(position);
  return json_response(
      200, {{"rows", std::move(rows)}, {"cursors", std::move(cursors)}, {"hasMore", page.value().has_more}});
}

Result<json> Api::issue_session(const User& user, const std::string& session_id, const std::string& refresh_token) {
  const std::int64_t now = clock_();
  // expires_at is now plus kAccessTokenSeconds, the same span reported as expires_in.
  AccessClaims claims{user.id, user.email, session_id, now, now + kAccessTokenSeconds};
  return json{
      {"access_token", sign_access_token(claims, config_.issuer, config_.jwt_secret)},
      {"token_type", "bearer"},
      {"expires_in", kAccessTokenSeconds},
      {"expires_at", claims.expires_at},
      {"refresh_token", refresh_token},
      {"user", user_json(user)},
  };
}

Response Api::sign_up(const Request& request) {
  auto body = parse_body(request);
  if (!body) return auth_error(body.error());
  auto email = resolve_email(body.value().value("email", json()));
  if (!email) return auth_error(email.error());
  auto password = resolve_password(body.value().value("password", json()));
  if (!password) return auth_error(password.error());
  // The e-mail, the password and the hash are all settled before any row is written, so a rejected
  // sign-up creates no user.
  auto hash = hash_password(password.value());
  if (!hash) return auth_error(hash.error());

  // There is no mail service behind a self-hosted instance, so addresses are
  // taken as confirmed and sign-up starts a session at once.
  const std::int64_t now = clock_();
  auto user = storage_.create_user(User{random_uuid(), email.value(), hash.value(), now, now});
  if (!user) return auth_error(user.error());
  // The raw refresh token goes only into the response; storage keeps its SHA-256.
  const std::string refresh = random_token();
  const SessionRef session{random_uuid(), user.value().id};
  if (auto created = storage_.create_session(session, sha256_hex(refresh), now); !created) {
    return auth_error(created.error());
  }
  auto issued = issue_session(user.value(), session.session_id, refresh);
  if (!issued) return auth_error(issued.error());
  return json_response(200, issued.value());
}

Response Api::token(const Request& request) {
  auto body = parse_body(request);
  if (!body) return auth_error(body.error());
  // grant_type comes from the query string, not the body; a missing one falls through to
  // "unsupported grant_type".
  auto grant = request.query.find("grant_type");
  const std::string grant_type = grant == request.query.end() ? "" : grant->second;
  const std::int64_t now = clock_();

  if (grant_type == "password") {
    // One error covers a bad e-mail, a non-string or oversized password, an unknown account and a
    // wrong password, so the response does not show which of these failed.
    const Error invalid = make_error(ErrorKind::kBadRequest, "Invalid login credentials", "invalid_credentials");
    auto email = resolve_email(body.value().value("email", json()));
    const json password = body.value().value("password", json());
    if (!email || !password.is_string() || password.get_ref<const std::string&>().size() > kMaxPasswordBytes) {
      return auth_error(invalid);
    }
    auto user = storage_.find_user_by_email(email.value());
    if (!user) return auth_error(user.error());
    const std::string& hash = user.value() ? user.value()->password_hash : decoy_password_hash();
    // The password is verified before checking whether the user exists; the short-circuit order is
    // what makes the decoy hash take effect.
    if (!verify_password(hash, password.get_ref<const std::string&>()) || !user.value()) return auth_error(invalid);
    if (auto recorded = storage_.record_sign_in(user.value()->id, now); !recorded) return auth_error(recorded.error());
    // Updates the loaded copy so the response's last_sign_in_at and updated_at show this sign-in.
    user.value()->last_sign_in_at = now;
    const std::string refresh = random_token();
    const SessionRef session{random_uuid(), user.value()->id};
    if (auto created = storage_.create_session(session, sha256_hex(refresh), now); !created) {
      return auth_error(created.error());
    }
    auto issued = issue_session(*user.value(), session.session_id, refresh);
    if (!issued) return auth_error(issued.error());
    return json_response(200, issued.value());
  }

  if (grant_type == "refresh_token") {
    const Error not_found =
        make_error(ErrorKind::kBadRequest, "Invalid Refresh Token: Refresh Token Not Found", "refresh_token_not_found");
    const json presented = body.value().value("refresh_token", json());
    // Empty tokens and tokens over 256 bytes are rejected before any hashing or storage call.
    if (!presented.is_string() || presented.get_ref<const std::string&>().empty() ||
        presented.get_ref<const std::string&>().size() > 256) {
      return auth_error(not_found);
    }
    const std::string refresh = random_token();
    // Storage is given the presented token's hash and the new token's hash; an empty result means
    // no session matched, and the client gets refresh_token_not_found.
    auto session = storage_.rotate_refresh_token(sha256_hex(presented.get<std::string>()), sha256_hex(refresh), now);
    if (!session) return auth_error(session.error());
    if (!session.value()) return auth_error(not_found);
    auto user = storage_.find_user(session.value()->user_id);
    if (!user) return auth_error(user.error());
    // A session whose user no longer exists is reported the same way as an unknown token.
    if (!user.value()) return auth_error(not_found);
    auto issued = issue_session(*user.value(), session.value()->session_id, refresh);
    if (!issued) return auth_error(issued.error());
    return json_response(200, issued.value());
  }

  return auth_error(make_error(ErrorKind::kBadRequest, "unsupported grant_type", "validation_failed"));
}

Response Api::sign_out(const Request& request) {
  auto caller = authenticate(request);
  if (!caller) return auth_error(caller.error());
  auto scope_param = request.query.find("scope");
  // Without a scope parameter every session of the user ends, as "global" does.
  const std::string scope = scope_param == request.query.end() ? "global" : scope_param->second;
  SignOutScope scope_value;
  if (scope == "global") {
    scope_value = SignOutScope::kAllSessions;
  } else if (scope == "local") {
    scope_value = SignOutScope::kThisSession;
  } else if (scope == "others") {
    scope_value = SignOutScope::kOtherSessions;
  } else {
    return auth_error(make_error(ErrorKind::kBadRequest, "scope must be global, local or others", "validation_failed"));
  }
  const SessionRef current{caller.value().session_id, caller.value().user_id};
  if (auto ended = storage_.end_sessions(current, scope_value); !ended) return auth_error(ended.error());
  return empty_response(204);
}

Response Api::current_user(const Request& request) {
  auto caller = authenticate(request);
  if (!caller) return auth_error(caller.error());
  auto user = storage_.find_user(caller.value().user_id);
  if (!user) return auth_error(user.error());
  if (!user.value()) return auth_error(make_error(ErrorKind::kNotFound, "User not found", "user_not_found"));
  return json_response(200, user_json(*user.value()));
}

Response Api::read_profiles(const Request& request) {
  auto caller = authenticate(request);
  if (!caller) return rest_error(caller.error());
  const bool single = request.accept.find("application/vnd.pgrst.object+json") != std::string::npos;
  json rows = json::array();
  // A filter naming another user yields an empty list, not a 403.
  if (filter_names_user(request, caller.value().user_id)) {
    auto profile = storage_.get_profile(caller.value().user_id);
    if (!profile) return rest_error(profile.error());
    auto select = request.query.find("select");
    if (profile.value())
      rows.push_back(profile_json(*profile.value(), select == request.query.end() ? "" : select->second));
  }
  if (!single) return json_response(200, rows);
  // In single-object mode both a missing profile and any count other than one get the PostgREST
  // 406 body.
  if (rows.size() != 1) {
    return json_response(406, {{"code", "PGRST116"},
                               {"message", "JSON object requested, multiple (or no) rows returned"},
                               {"details", "The result contains " + std::to_string(rows.size()) + " rows"},
                               {"hint", nullptr}});
  }
  return json_response(200, rows[0]);
}

Response Api::write_profile(const Request& request) {
  auto caller = authenticate(request);
  if (!caller) return rest_error(caller.error());
  auto body = parse_body(request);
  if (!body) return rest_error(body.error());
  const std::string& user_id = caller.value().user_id;
  json record = body.value();
  // A one-element array is unwrapped, so a client posting [{...}] is handled like one posting
  // {...}.
  if (record.is_array() && record.size() == 1) record = record[0];
  // PATCH is checked through the query filter, which passes when absent; POST must carry the
  // caller's id in its body.
  const bool targets_caller = request.method == "PATCH" ? filter_names_user(request, user_id)
                                                        : record.is_object() && record.value("id", json()) == user_id;
  if (!targets_caller) {
    return rest_error(make_error(ErrorKind::kForbidden,
                                 "new row violates row-level security policy for table \"profiles\"", "42501"));
  }
  auto patch = resolve_profile_patch(record);
  if (!patch) return rest_error(patch.error());
  // The row updated is always the caller's, whatever id the body holds.
  auto profile = storage_.update_profile(user_id, patch.value());
  if (!profile) return rest_error(profile.error());
  // Without Prefer return=representation, a POST answers 201 and a PATCH 204, both with no body.
  const int status = request.method == "POST" ? 201 : 200;
  if (request.prefer.find("return=representation") == std::string::npos)
    return empty_response(status == 201 ? 201 : 204);
  auto select = request.query.find("select");
  return json_response(
      status, json::array({profile_json(profile.value(), select == request.query.end() ? "" : select->second)}));
}

Response Api::delete_user(const Request& request) {
  auto caller = authenticate(request);
  if (!caller) return service_error(caller.error());
  auto body = parse_body(request);
  if (!body) return service_error(body.error());
  auto user = storage_.find_user(caller.value().user_id);
  if (!user) return service_error(user.error());
  if (!user.value()) return service_error(make_error(ErrorKind::kNotFound, "no such user"));
  // A body that is not an object yields null, which fails the string check and is rejected.
  const json typed = body.value().is_object() ? body.value().value("confirmEmail", json()) : json();
  if (!typed.is_string() || !email_confirms(typed.get_ref<const std::string&>(), user.value()->email)) {
    return service_error(make_error(ErrorKind::kBadRequest, "confirmEmail does not match the account's e-mail"));
  }
  if (auto deleted = storage_.delete_user(user.value()->id); !deleted) return service_error(deleted.error());
  return json_response(200, {{"deleted", true}});
}

}  // namespace ovra::service
