// The executable itself: what it acknowledged survives a kill, and a stop
// closes idle connections at once instead of waiting for them.
#include "service_process.h"

#include <gtest/gtest.h>

#include <map>

#include "test_support.h"

namespace ovra::service {
namespace {

using nlohmann::json;
using testing::HttpConnection;
using testing::ServiceProcess;
using testing::TempDir;
using testing::wire_row;

constexpr const char* kSecret = "process-test-secret-process-test-secret";

std::string database_url(const TempDir& dir) { return "sqlite:" + (dir.path() / "service.db").string(); }

std::string sign_up(HttpConnection& connection) {
  auto reply = connection.request("POST", "/auth/v1/signup", "",
                                  json{{"email", "kill@example.org"}, {"password", "long enough"}}.dump());
  if (reply.status != 200) throw std::runtime_error("sign-up failed: " + reply.body);
  return json::parse(reply.body)["access_token"];
}

json batch(int number, int rows) {
  json list = json::array();
  for (int r = 0; r < rows; ++r) {
    list.push_back(wire_row("vocab", std::to_string(number) + ":" + std::to_string(r), number, 1000 + number));
  }
  return {{"op", "push"}, {"rows", list}};
}

TEST(ServiceProcess, KilledMidPushKeepsEveryAcknowledgedRow) {
  TempDir dir;
  constexpr int kRows = 500;
  constexpr int kAcknowledged = 6;
  std::string token;
  {
    ServiceProcess service(database_url(dir), kSecret);
    HttpConnection connection(service.port());
    token = sign_up(connection);
    for (int b = 0; b < kAcknowledged; ++b) {
      ASSERT_EQ(connection.request("POST", "/sync/replicas", token, batch(b, kRows).dump()).status, 200);
    }
    // The next push is on its way when the process dies without warning.
    connection.send_request("POST", "/sync/replicas", token, batch(kAcknowledged, kRows).dump());
    service.signal(SIGKILL);
    EXPECT_TRUE(WIFSIGNALED(service.wait_for_exit()));
  }

  ServiceProcess restarted(database_url(dir), kSecret);
  HttpConnection connection(restarted.port());
  std::map<int, int> rows_per_batch;
  json cursors = json::object();
  for (bool more = true; more;) {
    auto reply = connection.request("POST", "/sync/replicas", token, json{{"op", "pull"}, {"cursors", cursors}}.dump());
    ASSERT_EQ(reply.status, 200) << reply.body;
    json page = json::parse(reply.body);
    for (auto& row : page["rows"]) {
      const int number = row["fields"]["v"]["v"];
      EXPECT_EQ(row["replicaId"].get<std::string>().rfind(std::to_string(number) + ":", 0), 0u);
      rows_per_batch[number]++;
    }
    cursors = page["cursors"];
    more = page["hasMore"];
  }
  for (int b = 0; b < kAcknowledged; ++b) EXPECT_EQ(rows_per_batch[b], kRows) << "acknowledged batch " << b;
  // The push cut short is there whole or not at all.
  const int partial = rows_per_batch.contains(kAcknowledged) ? rows_per_batch[kAcknowledged] : 0;
  EXPECT_TRUE(partial == 0 || partial == kRows) << partial;
}

// The guard is the test's CTest timeout (60 s), below the server's idle
// timeout (75 s): a stop that waited for idle connections would not exit in
// time.
TEST(ServiceProcess, StopClosesIdleKeepAliveConnectionsAndExits) {
  TempDir dir;
  ServiceProcess service(database_url(dir), kSecret);
  std::vector<std::unique_ptr<HttpConnection>> idle;
  for (int i = 0; i < 20; ++i) {
    idle.push_back(std::make_unique<HttpConnection>(service.port()));
    ASSERT_EQ(idle.back()->request("GET", "/health").status, 200);
  }
  service.signal(SIGTERM);
  const int status = service.wait_for_exit();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace ovra::service
