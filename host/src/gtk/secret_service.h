// Named secrets in the desktop's secret service (libsecret), for credentials
// the page must keep. Values are never logged or written anywhere else.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "result.h"

namespace ovra {

class SecretService {
 public:
  static constexpr size_t kMaxNameLength = 256;
  static constexpr size_t kMaxValueLength = 64u << 10;
  static constexpr const char* kUnavailableMessage = "No secret service is available on this desktop";

  using Done = std::function<void(Result<void>)>;
  using LookupDone = std::function<void(Result<std::optional<std::string>>)>;

  void store(const std::string& name, const std::string& value, Done done);
  void lookup(const std::string& name, LookupDone done);
  void clear(const std::string& name, Done done);

  // Names are short printable text; they label the item in the keyring.
  static Result<void> check_name(const std::string& name);
};

}  // namespace ovra
