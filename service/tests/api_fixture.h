// A service without sockets: the routes over a real back end, a fixed clock
// and users made straight in storage (no password hashing on the way).
#pragma once

#include <memory>
#include <pqxx/pqxx>
#include <string>

#include "api.h"
#include "crypto.h"
#include "open_storage.h"
#include "test_support.h"

namespace ovra::service::testing {

inline constexpr const char* kTestSecret = "test-secret-test-secret-test-secret!";

// The back ends every storage test runs against. PostgreSQL joins when the
// test script has started one and named it in OVRA_TEST_POSTGRES_URL.
inline std::vector<std::string> test_backends() {
  std::vector<std::string> names = {"sqlite"};
  if (std::getenv("OVRA_TEST_POSTGRES_URL")) names.push_back("postgres");
  return names;
}

class ApiFixture {
 public:
  explicit ApiFixture(const std::string& backend) {
    (void)init_crypto();
    DatabaseUrl url{DatabaseKind::kSqlite, (dir_.path() / "service.db").string()};
    if (backend == "postgres") url = DatabaseUrl{DatabaseKind::kPostgres, create_postgres_database()};
    auto opened = open_storage(url, 4);
    if (!opened) throw std::runtime_error(opened.error().message);
    storage_ = std::move(opened).value();
    api_ = std::make_unique<Api>(*storage_, ApiConfig{kTestSecret}, [this] { return now; });
  }

  // A user with a live session; returns the bearer header value.
  std::string make_user(const std::string& email) {
    User user{random_uuid(), email, hash_for_tests(), now, now};
    if (!storage_->create_user(user)) throw std::runtime_error("create_user failed");
    return bearer_for(user);
  }

  std::string bearer_for(const User& user) {
    SessionRef session{random_uuid(), user.id};
    if (!storage_->create_session(session, sha256_hex(random_token()), now)) throw std::runtime_error("no session");
    return "Bearer " +
           sign_access_token({user.id, user.email, session.session_id, now, now + 3600}, "test", kTestSecret);
  }

  Response call(const std::string& method, const std::string& target, const std::string& authorization,
                const nlohmann::json& body = nullptr, const std::string& accept = "", const std::string& prefer = "") {
    return call_raw(method, target, authorization, body.is_null() ? "" : body.dump(), accept, prefer);
  }

  Response call_raw(const std::string& method, const std::string& target, const std::string& authorization,
                    const std::string& body, const std::string& accept = "", const std::string& prefer = "") {
    Request request;
    request.method = method;
    const auto question = target.find('?');
    request.path = target.substr(0, question);
    if (question != std::string::npos) request.query = parse_query(target.substr(question + 1));
    request.authorization = authorization;
    request.accept = accept;
    request.prefer = prefer;
    request.body = body;
    return api_->handle(request);
  }

  // A list, not a json: a braced single row would become that row, not a list.
  nlohmann::json push(const std::string& bearer, const std::vector<nlohmann::json>& rows) {
    return expect_ok(call("POST", "/sync/replicas", bearer, {{"op", "push"}, {"rows", rows}}));
  }
  nlohmann::json pull(const std::string& bearer, const nlohmann::json& cursors = nlohmann::json::object()) {
    return expect_ok(call("POST", "/sync/replicas", bearer, {{"op", "pull"}, {"cursors", cursors}}));
  }

  static nlohmann::json expect_ok(const Response& response) {
    if (response.status != 200)
      throw std::runtime_error("HTTP " + std::to_string(response.status) + ": " + response.body);
    return nlohmann::json::parse(response.body);
  }

  ~ApiFixture() {
    api_.reset();
    storage_.reset();
    if (!postgres_database_.empty()) {
      pqxx::connection admin(std::getenv("OVRA_TEST_POSTGRES_URL"));
      pqxx::nontransaction(admin).exec("DROP DATABASE IF EXISTS " + postgres_database_ + " WITH (FORCE)");
    }
  }

  Storage& storage() { return *storage_; }
  std::int64_t now = 1'800'000'000;

 private:
  // Hashing once per run keeps tests fast; the value is a real Argon2id hash.
  static const std::string& hash_for_tests() {
    static const std::string hash = hash_password("correct horse").value();
    return hash;
  }

  // Each test gets a database of its own on the server the test script
  // started; its URL names the "postgres" database, which we swap for ours.
  std::string create_postgres_database() {
    const std::string admin_url = std::getenv("OVRA_TEST_POSTGRES_URL");
    postgres_database_ = "ovra_test_" + sha256_hex(random_token()).substr(0, 16);
    pqxx::connection admin(admin_url);
    pqxx::nontransaction(admin).exec("CREATE DATABASE " + postgres_database_);
    const auto at = admin_url.find("/postgres");
    if (at == std::string::npos) throw std::runtime_error("OVRA_TEST_POSTGRES_URL must name the postgres database");
    return admin_url.substr(0, at + 1) + postgres_database_ + admin_url.substr(at + 9);
  }

  TempDir dir_;
  std::string postgres_database_;
  std::unique_ptr<Storage> storage_;
  std::unique_ptr<Api> api_;
};

}  // namespace ovra::service::testing
