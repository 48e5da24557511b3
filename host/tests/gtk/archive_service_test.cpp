#include "archive_service.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../core/rar_builder.h"

namespace ovra {
namespace {

const std::string kComic = testing::build_rar({{"1.jpg", "one"}, {"2.jpg", "two"}});

// Runs the main loop until the result arrives.
template <class T>
T wait_for(std::optional<T>& result) {
  while (!result) g_main_context_iteration(nullptr, TRUE);
  return std::move(*result);
}

Result<ArchiveService::Opened> open(ArchiveService& service, std::string bytes) {
  std::optional<Result<ArchiveService::Opened>> result;
  service.open(std::move(bytes), [&](Result<ArchiveService::Opened> opened) { result.emplace(std::move(opened)); });
  return wait_for(result);
}

TEST(ArchiveService, ReadsOneFileAtATimeAndEndsAReadCutShortByClose) {
  ArchiveService service;
  auto opened = open(service, kComic);
  ASSERT_TRUE(opened.ok()) << opened.error().message;
  uint64_t rid = opened.value().rid;
  ASSERT_EQ(opened.value().listing.entries.size(), 2u);

  std::optional<Result<std::string>> first, second;
  service.read(rid, 0, [&](Result<std::string> bytes) { first.emplace(std::move(bytes)); });
  service.read(rid, 1, [&](Result<std::string> bytes) { second.emplace(std::move(bytes)); });
  EXPECT_EQ(wait_for(second).error().code, ErrorCode::Unavailable);
  EXPECT_EQ(wait_for(first).value(), "one");

  std::optional<Result<std::string>> cut;
  service.read(rid, 1, [&](Result<std::string> bytes) { cut.emplace(std::move(bytes)); });
  ASSERT_TRUE(service.close(rid).ok());
  EXPECT_EQ(wait_for(cut).error().code, ErrorCode::Cancelled);

  std::optional<Result<std::string>> after;
  service.read(rid, 1, [&](Result<std::string> bytes) { after.emplace(std::move(bytes)); });
  EXPECT_EQ(wait_for(after).error().code, ErrorCode::NotFound);
  EXPECT_EQ(service.close(rid).error().code, ErrorCode::NotFound);
}

TEST(ArchiveService, HoldsAFewArchivesAndForgetsOnesThatFailed) {
  ArchiveService service;
  // A failed open leaves no archive behind to count.
  for (size_t i = 0; i < ArchiveService::kMaxOpenArchives; ++i) {
    EXPECT_EQ(open(service, "not an archive").error().code, ErrorCode::InvalidArgument);
  }
  std::vector<uint64_t> rids;
  for (size_t i = 0; i < ArchiveService::kMaxOpenArchives; ++i) {
    auto opened = open(service, kComic);
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    rids.push_back(opened.value().rid);
  }
  EXPECT_EQ(open(service, kComic).error().code, ErrorCode::Unavailable);
  ASSERT_TRUE(service.close(rids.front()).ok());
  EXPECT_TRUE(open(service, kComic).ok());
}

}  // namespace
}  // namespace ovra
