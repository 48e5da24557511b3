// Every native command the page can call: one row each, with its exact name,
// the arguments the bridge checks before the handler runs, and the handler.
#include <array>

#include "commands/command.h"
#include "commands/desktop_commands.h"
#include "commands/http_commands.h"
#include "commands/store_commands.h"

namespace ovra {

namespace {

using K = ArgKind;

constexpr ArgField kClientConfig[] = {{"clientConfig", K::Object}};
constexpr ArgField kRid[] = {{"rid", K::Id}};
constexpr ArgField kRidKey[] = {{"rid", K::Id}, {"key", K::String}};
constexpr ArgField kRidKeyValue[] = {{"rid", K::Id}, {"key", K::String}, {"value", K::Any}};
constexpr ArgField kStoreLoad[] = {{"path", K::String}, {"options", K::Object, false}};
constexpr ArgField kPath[] = {{"path", K::String}};
constexpr ArgField kUrl[] = {{"url", K::String}};
constexpr ArgField kEvent[] = {{"event", K::String}};
constexpr ArgField kEventId[] = {{"event", K::String}, {"id", K::Id}};
constexpr ArgField kName[] = {{"name", K::String}};
constexpr ArgField kNameValue[] = {{"name", K::String}, {"value", K::String}};

const CommandSpec kCommands[] = {
    {"plugin:http|fetch", kClientConfig, commands::http_fetch},
    {"plugin:http|fetch_send", kRid, commands::http_fetch_send},
    {"plugin:http|fetch_read_body", kRid, commands::http_fetch_read_body},
    {"plugin:http|fetch_cancel", kRid, commands::http_fetch_cancel},
    {"plugin:http|fetch_cancel_body", kRid, commands::http_fetch_cancel},

    {"plugin:store|load", kStoreLoad, commands::store_load},
    {"plugin:store|get_store", kPath, commands::store_get_store},
    {"plugin:store|get", kRidKey, commands::store_get},
    {"plugin:store|set", kRidKeyValue, commands::store_set},
    {"plugin:store|has", kRidKey, commands::store_has},
    {"plugin:store|delete", kRidKey, commands::store_delete},
    {"plugin:store|clear", kRid, commands::store_clear},
    {"plugin:store|reset", kRid, commands::store_reset},
    {"plugin:store|keys", kRid, commands::store_keys},
    {"plugin:store|values", kRid, commands::store_values},
    {"plugin:store|entries", kRid, commands::store_entries},
    {"plugin:store|length", kRid, commands::store_length},
    {"plugin:store|reload", kRid, commands::store_reload},
    {"plugin:store|save", kRid, commands::store_save},

    {"plugin:opener|open_url", kUrl, commands::opener_open_url},
    {"plugin:opener|open_path", kPath, commands::opener_open_path},
    {"plugin:opener|reveal_item_in_dir", kPath, commands::opener_reveal_item_in_dir},

    {"plugin:deep-link|get_current", {}, commands::deep_link_get_current},
    {"plugin:event|listen", kEvent, commands::event_listen},
    {"plugin:event|unlisten", kEventId, commands::event_unlisten},

    {"plugin:secret|set", kNameValue, commands::secret_set},
    {"plugin:secret|get", kName, commands::secret_get},
    {"plugin:secret|delete", kName, commands::secret_delete},

    {"plugin:bridge|byte_channel", {}, commands::bridge_byte_channel},
};

bool matches(const json& value, ArgKind kind) {
  switch (kind) {
    case ArgKind::String:
      return value.is_string();
    case ArgKind::Id:
      return value.is_number_unsigned() || (value.is_number_integer() && value.get<int64_t>() >= 0);
    case ArgKind::Object:
      return value.is_object();
    case ArgKind::Any:
      return true;
  }
  return false;
}

const char* kind_name(ArgKind kind) {
  switch (kind) {
    case ArgKind::String:
      return "a string";
    case ArgKind::Id:
      return "a non-negative integer";
    case ArgKind::Object:
      return "an object";
    case ArgKind::Any:
      return "a value";
  }
  return "a value";
}

}  // namespace

const CommandSpec* find_command(std::string_view name) {
  for (const CommandSpec& spec : kCommands) {
    if (spec.name == name) return &spec;
  }
  return nullptr;
}

Result<json> parse_command_message(std::string_view text) {
  bool too_deep = false;
  auto limit_depth = [&](int depth, json::parse_event_t, json&) {
    if (depth > kMaxMessageDepth) too_deep = true;
    return !too_deep;
  };
  json message = json::parse(text, limit_depth, /*allow_exceptions=*/false);
  if (too_deep) return invalid_argument("The command message is nested too deeply");
  if (message.is_discarded()) return invalid_argument("The command message is not JSON");
  return message;
}

Result<void> check_arguments(const CommandSpec& spec, const json& args) {
  if (!args.is_object()) return invalid_argument("arguments must be an object");
  for (const ArgField& field : spec.args) {
    auto it = args.find(field.name);
    bool absent = it == args.end() || (it->is_null() && field.kind != ArgKind::Any);
    if (absent) {
      if (field.required) return invalid_argument(std::string("missing argument ") + field.name);
      continue;
    }
    if (!matches(*it, field.kind)) {
      return invalid_argument(std::string("argument ") + field.name + " must be " + kind_name(field.kind));
    }
  }
  return {};
}

}  // namespace ovra
