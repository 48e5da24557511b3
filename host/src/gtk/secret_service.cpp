/*
 * Stores, looks up and clears UTF-8 secrets in the desktop keyring through libsecret's
 * asynchronous password calls. Items are keyed by a single "name" attribute under one schema. Each
 * public method validates its input and answers at once when it is bad. Otherwise it boxes the
 * callback for the libsecret completion, which maps any error to Unavailable or Io.
 */
#include "secret_service.h"

#include <libsecret/secret.h>

#include <memory>
#include <string>

#include "identity.h"

namespace ovra {

namespace {

const SecretSchema* secret_schema() {
  // These are static so the name pointer handed to the schema stays valid for every later call;
  // the attribute list ends with a null-named entry.
  static const std::string name = secret_schema_name();
  static const SecretSchema schema = {
      name.c_str(),
      SECRET_SCHEMA_NONE,
      {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
  };
  return &schema;
}

// Without a reachable secret service libsecret reports a D-Bus or I/O
// failure; that is the one case the page is told to handle specially.
Error secret_error(const GError* error) {
  if (error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR) {
    return make_error(ErrorCode::Unavailable, SecretService::kUnavailableMessage);
  }
  return make_error(ErrorCode::Io, std::string("The secret service failed: ") + error->message);
}

template <class Callback>
gpointer hold(Callback callback) {
  return new Callback(std::move(callback));
}

template <class Callback>
std::unique_ptr<Callback> release(gpointer data) {
  return std::unique_ptr<Callback>(static_cast<Callback*>(data));
}

bool printable(const std::string& text) {
  // Invalid UTF-8 fails first. After that only ASCII control bytes and DEL are refused, since
  // bytes of 0x80 and above belong to multi-byte characters: "a\tb" fails, "café" passes.
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return false;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

}  // namespace

Result<void> SecretService::check_name(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameLength || !printable(name)) {
    return make_error(ErrorCode::InvalidArgument, "A secret name is 1 to 256 printable characters");
  }
  return {};
}

void SecretService::store(const std::string& name, const std::string& value, Done done) {
  if (auto checked = check_name(name); !checked.ok()) return done(checked.error());
  // libsecret takes the value as a C string, so an embedded NUL would cut it short; the size limit
  // is 65536 bytes.
  if (value.size() > kMaxValueLength || !g_utf8_validate(value.data(), static_cast<gssize>(value.size()), nullptr) ||
      value.find('\0') != std::string::npos) {
    return done(make_error(ErrorCode::InvalidArgument, "A secret value is UTF-8 text of at most 64 KiB"));
  }
  // The label is only what the keyring shows; items are found by the "name" attribute alone.
  std::string label = "Ovra: " + name;
  secret_password_store(
      secret_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr,
      [](GObject*, GAsyncResult* result, gpointer data) {
        auto done = release<Done>(data);
        g_autoptr(GError) error = nullptr;
        if (!secret_password_store_finish(result, &error)) return (*done)(secret_error(error));
        (*done)(Result<void>());
      },
      hold(std::move(done)), "name", name.c_str(), nullptr);
}

void SecretService::lookup(const std::string& name, LookupDone done) {
  if (auto checked = check_name(name); !checked.ok()) return done(checked.error());
  secret_password_lookup(
      secret_schema(), nullptr,
      [](GObject*, GAsyncResult* result, gpointer data) {
        auto done = release<LookupDone>(data);
        g_autoptr(GError) error = nullptr;
        gchar* value = secret_password_lookup_finish(result, &error);
        if (error) return (*done)(secret_error(error));
        // No error and no value means nothing is stored under the name, reported as an empty
        // optional rather than an error.
        if (!value) return (*done)(std::optional<std::string>());
        std::optional<std::string> found(value);
        // The copy is made first because libsecret's string must be released with its own free
        // function.
        secret_password_free(value);
        (*done)(std::move(found));
      },
      hold(std::move(done)), "name", name.c_str(), nullptr);
}

void SecretService::clear(const std::string& name, Done done) {
  if (auto checked = check_name(name); !checked.ok()) return done(checked.error());
  secret_password_clear(
      secret_schema(), nullptr,
      [](GObject*, GAsyncResult* result, gpointer data) {
        auto done = release<Done>(data);
        g_autoptr(GError) error = nullptr;
        // The boolean result is ignored and only an error fails the call, so clearing a name that
        // has no secret still succeeds.
        secret_password_clear_finish(result, &error);
        if (error) return (*done)(secret_error(error));
        (*done)(Result<void>());
      },
      hold(std::move(done)), "name", name.c_str(), nullptr);
}

}  // namespace ovra
