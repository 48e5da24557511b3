/*
 * Tests three HTTP validators. Methods must be short tokens, header names must be tokens outside a
 * reserved set, and header values may hold no line break or control byte and must stay under a
 * length bound.
 */
#include "http_rules.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

TEST(HttpRules, MethodsAreShortTokens) {
  for (std::string_view ok : {"GET", "POST", "PUT", "PATCH", "DELETE", "HEAD", "OPTIONS", "PROPFIND", "MKCOL"}) {
    EXPECT_TRUE(http_method_valid(ok)) << ok;
  }
  for (std::string_view bad :
       {"", "GET ", "G ET", "GET\r\nX: y", "GE(T", "GÉT", "A123456789012345678901234567890123"}) {
    EXPECT_FALSE(http_method_valid(bad)) << bad;
  }
}

TEST(HttpRules, HeaderNamesAreTokensTheLibraryDoesNotOwn) {
  for (std::string_view ok : {"authorization", "Content-Type", "Range", "x-ovra-client", "If-None-Match", "apikey"}) {
    EXPECT_TRUE(http_header_name_allowed(ok)) << ok;
  }
  // Reserved names are refused in any letter case, such as CONTENT-LENGTH and connection; a name
  // of 257 characters is refused too.
  for (std::string_view bad : {"", "Bad Header", "x:y", "x\r\ny", "naïve", "Host", "CONTENT-LENGTH",
                               "Transfer-Encoding", "connection", "Upgrade", "TE", "Expect"}) {
    EXPECT_FALSE(http_header_name_allowed(bad)) << bad;
  }
  EXPECT_FALSE(http_header_name_allowed(std::string(257, 'x')));
}

TEST(HttpRules, HeaderValuesCannotSplitTheRequest) {
  for (std::string_view ok : {"", "Bearer abc.def-ghi", "text/html;\tq=0.9", "bytes=0-1023", "ümlaut"}) {
    EXPECT_TRUE(http_header_value_valid(ok)) << ok;
  }
  for (std::string_view bad : std::initializer_list<std::string_view>{
           "a\r\nX-Injected: 1", "a\nb", "a\rb", std::string_view("a\0b", 3), "a\x7f", "\x1b[31m"}) {
    EXPECT_FALSE(http_header_value_valid(bad)) << bad;
  }
  // A value one byte over 16 KiB fails.
  EXPECT_FALSE(http_header_value_valid(std::string(16 * 1024 + 1, 'x')));
}

}  // namespace
}  // namespace ovra
