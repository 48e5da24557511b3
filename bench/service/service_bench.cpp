// Throughput and latency of the sync service, run against the real
// executable on each back end: push and pull of 1,000-row batches, a first
// sync of 100,000 rows onto an empty device, and 200 devices syncing at once
// for a minute. One line per figure: name, median, p95 (or p99), unit, budget.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "service_process.h"
#include "test_support.h"

namespace {

using nlohmann::json;
using ovra::service::testing::HttpConnection;
using ovra::service::testing::ServiceProcess;
using ovra::service::testing::TempDir;
using ovra::service::testing::wire_row;
using Clock = std::chrono::steady_clock;

constexpr const char* kSecret = "bench-secret-bench-secret-bench-secret!!";
constexpr int kBatchRows = 1000;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Nearest-rank percentile on a sorted copy: index ceil(p/100 × n) − 1, clamped to the vector. With
// 20 samples and p = 5 that is ceil(1.0) − 1 = 0, the smallest value. With 3 samples and p = 95 it
// is ceil(2.85) − 1 = 2, the largest.
double percentile(std::vector<double> samples, double p) {
  std::sort(samples.begin(), samples.end());
  const auto rank = static_cast<std::size_t>(std::max(0.0, std::ceil(p / 100 * samples.size()) - 1));
  return samples[std::min(rank, samples.size() - 1)];
}

// Prints the name, the median, a tail label with that percentile, the unit and the budget text.
// The flush makes each line appear as soon as its figure is done, even when stdout is a pipe.
void report(const std::string& name, const std::vector<double>& samples, const char* unit, const char* tail,
            double tail_p, const std::string& budget) {
  std::printf("%-36s median %10.1f %s %10.1f %-7s %s\n", name.c_str(), percentile(samples, 50), tail,
              percentile(samples, tail_p), unit, budget.c_str());
  std::fflush(stdout);
}

// Returns the access token from the sign-up reply. Any non-200 status throws, which ends this back
// end's whole run in main.
std::string sign_up(HttpConnection& connection, const std::string& email) {
  auto reply =
      connection.request("POST", "/auth/v1/signup", "", json{{"email", email}, {"password", "bench password"}}.dump());
  if (reply.status != 200) throw std::runtime_error("sign-up failed: " + reply.body);
  return json::parse(reply.body)["access_token"];
}

// Row ids are prefix, batch number, colon and row index (for example "t3:7"), so batches with one
// prefix never collide. Even rows go to "reviewLog" and odd rows to "vocab". The time value grows
// with the batch number.
std::string batch(const std::string& prefix, int number, int rows) {
  json list = json::array();
  for (int r = 0; r < rows; ++r) {
    json row = wire_row(r % 2 ? "vocab" : "reviewLog", prefix + std::to_string(number) + ":" + std::to_string(r),
                        {{"state", "learning"}, {"lang", "de"}, {"n", r}}, 1'700'000'000'000 + number);
    list.push_back(std::move(row));
  }
  return json{{"op", "push"}, {"rows", list}}.dump();
}

// Pulls everything from empty cursors; returns the rows/s of each page.
std::vector<double> pull_everything(HttpConnection& connection, const std::string& token, std::size_t* total) {
  std::vector<double> rates;
  json cursors = json::object();
  *total = 0;
  // Each reply's cursors feed the next request until hasMore is false. A page's rate is its rows
  // divided by its seconds: 500 rows in 250 ms gives 2,000 rows/s.
  for (bool more = true; more;) {
    const auto start = Clock::now();
    auto reply = connection.request("POST", "/sync/replicas", token, json{{"op", "pull"}, {"cursors", cursors}}.dump());
    if (reply.status != 200) throw std::runtime_error("pull failed: " + reply.body);
    json page = json::parse(reply.body);
    rates.push_back(page["rows"].size() / (ms_since(start) / 1000));
    *total += page["rows"].size();
    cursors = page["cursors"];
    more = page["hasMore"];
  }
  return rates;
}

void bench_backend(const std::string& backend, const std::string& url, int device_seconds) {
  // This one connection is shared by all the serial measurements and the setup requests below.
  ServiceProcess service(url, kSecret, "8");
  HttpConnection connection(service.port());

  // Push and pull throughput, 1,000-row batches.
  const std::string token = sign_up(connection, "throughput@bench.org");
  std::vector<double> push_rates;
  // Each batch is timed as one request, so 1,000 rows in 40 ms gives 25,000 rows/s. The tail shown
  // is p5 because a lower rate is the worse case.
  for (int b = 0; b < 20; ++b) {
    const std::string body = batch("t", b, kBatchRows);
    const auto start = Clock::now();
    auto reply = connection.request("POST", "/sync/replicas", token, body);
    if (reply.status != 200) throw std::runtime_error("push failed: " + reply.body);
    push_rates.push_back(kBatchRows / (ms_since(start) / 1000));
  }
  report("service_push_1000_rows_" + backend, push_rates, "rows/s", "p5 ", 5, "(no budget)");
  // The pull reads back the 20,000 rows just pushed; its total is not checked here.
  std::size_t pulled = 0;
  report("service_pull_1000_rows_" + backend, pull_everything(connection, token, &pulled), "rows/s", "p5 ", 5,
         "(no budget)");

  // A first sync of 100,000 rows onto an empty device.
  const std::string big = sign_up(connection, "first-sync@bench.org");
  // Seeds 100 × 1,000 = 100,000 rows for a separate user without timing them.
  for (int b = 0; b < 100; ++b) {
    auto reply = connection.request("POST", "/sync/replicas", big, batch("f", b, kBatchRows));
    if (reply.status != 200) throw std::runtime_error("push failed: " + reply.body);
  }
  std::vector<double> first_sync;
  for (int run = 0; run < 3; ++run) {
    const auto start = Clock::now();
    (void)pull_everything(connection, big, &pulled);
    // A run that does not return exactly 100,000 rows throws instead of being reported.
    if (pulled != 100'000) throw std::runtime_error("first sync pulled " + std::to_string(pulled) + " rows");
    first_sync.push_back(ms_since(start));
  }
  report("service_first_sync_100k_rows_" + backend, first_sync, "ms", "p95", 95, "(no budget)");

  // 200 devices of 20 users, each pushing 10 rows and pulling what is new,
  // over and over on its own keep-alive connection.
  constexpr int kDevices = 200;
  constexpr int kUsers = 20;
  std::vector<std::string> users;
  // Device d uses users[d % 20], so 10 devices share each account and pull one another's pushes.
  for (int u = 0; u < kUsers; ++u) users.push_back(sign_up(connection, "user" + std::to_string(u) + "@bench.org"));
  std::atomic<int> errors{0};
  // Each device writes only its own vector, so no locking is needed; errors is the only counter
  // the threads share.
  std::vector<std::vector<double>> latencies(kDevices);
  const auto deadline = Clock::now() + std::chrono::seconds(device_seconds);
  std::vector<std::thread> devices;
  for (int d = 0; d < kDevices; ++d) {
    // Captures by reference are sound because every thread is joined before these locals go out of
    // scope.
    devices.emplace_back([&, d] {
      try {
        HttpConnection device(service.port());
        const std::string& user = users[d % kUsers];
        json cursors = json::object();
        // Each round times one push, then one pull from the cursors of the last successful pull. A
        // failed pull keeps the old cursors.
        for (int round = 0; Clock::now() < deadline; ++round) {
          auto start = Clock::now();
          auto pushed = device.request("POST", "/sync/replicas", user, batch("d" + std::to_string(d) + "-", round, 10));
          latencies[d].push_back(ms_since(start));
          if (pushed.status != 200) ++errors;
          start = Clock::now();
          auto page = device.request("POST", "/sync/replicas", user, json{{"op", "pull"}, {"cursors", cursors}}.dump());
          latencies[d].push_back(ms_since(start));
          if (page.status != 200) {
            ++errors;
          } else {
            cursors = json::parse(page.body)["cursors"];
          }
        }
      } catch (const std::exception&) {
        ++errors;
      }
    });
  }
  for (auto& device : devices) device.join();
  std::vector<double> all;
  for (auto& samples : latencies) all.insert(all.end(), samples.begin(), samples.end());
  // The p99 covers push and pull latencies together. The budget text reads OVER when any error
  // occurred.
  report("service_200_devices_" + backend, all, "ms", "p99", 99,
         "requests " + std::to_string(all.size()) + ", errors " + std::to_string(errors.load()) + " (budget 0 " +
             (errors == 0 ? "ok)" : "OVER)"));
}

}  // namespace

int main() {
  // A non-numeric value gives 0, so the deadline has already passed and the devices run no rounds.
  const int seconds = std::getenv("OVRA_BENCH_SECONDS") ? std::atoi(std::getenv("OVRA_BENCH_SECONDS")) : 60;
  int status = 0;
  try {
    TempDir dir;
    // A SQLite failure is printed and sets status 1, but the Postgres run still goes ahead.
    bench_backend("sqlite", "sqlite:" + (dir.path() / "bench.db").string(), seconds);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sqlite: %s\n", error.what());
    status = 1;
  }
  if (const char* postgres = std::getenv("OVRA_TEST_POSTGRES_URL")) {
    try {
      bench_backend("postgres", postgres, seconds);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "postgres: %s\n", error.what());
      status = 1;
    }
  }
  return status;
}
