// Every native command the page can call gets its handler here, one row each.
// The names and the arguments the bridge checks before a handler runs come
// from the protocol file (protocol/host-protocol.json).
#include <array>

#include "commands/archive_commands.h"
#include "commands/command.h"
#include "commands/desktop_commands.h"
#include "commands/http_commands.h"
#include "commands/launch_commands.h"
#include "commands/store_commands.h"

namespace ovra {

namespace {

// Pairs a protocol command with the handler that runs it; names and argument lists come from the
// protocol entry, not from here.
struct HandlerRow {
  Command command;
  CommandHandler handler;
};

// Two rows share http_fetch_cancel because a request and its body use one rid. Row order does not
// matter, since make_specs places each row by its command index.
constexpr HandlerRow kHandlers[] = {
    {Command::HttpFetch, commands::http_fetch},
    {Command::HttpFetchSend, commands::http_fetch_send},
    {Command::HttpFetchReadBody, commands::http_fetch_read_body},
    {Command::HttpFetchCancel, commands::http_fetch_cancel},
    {Command::HttpFetchCancelBody, commands::http_fetch_cancel},

    {Command::StoreLoad, commands::store_load},
    {Command::StoreGetStore, commands::store_get_store},
    {Command::StoreGet, commands::store_get},
    {Command::StoreSet, commands::store_set},
    {Command::StoreHas, commands::store_has},
    {Command::StoreDelete, commands::store_delete},
    {Command::StoreClear, commands::store_clear},
    {Command::StoreReset, commands::store_reset},
    {Command::StoreKeys, commands::store_keys},
    {Command::StoreValues, commands::store_values},
    {Command::StoreEntries, commands::store_entries},
    {Command::StoreLength, commands::store_length},
    {Command::StoreReload, commands::store_reload},
    {Command::StoreSave, commands::store_save},

    {Command::OpenerOpenUrl, commands::opener_open_url},
    {Command::OpenerOpenPath, commands::opener_open_path},
    {Command::OpenerRevealItemInDir, commands::opener_reveal_item_in_dir},

    {Command::DeepLinkGetCurrent, commands::deep_link_get_current},
    {Command::EventListen, commands::event_listen},
    {Command::EventUnlisten, commands::event_unlisten},

    {Command::SecretSet, commands::secret_set},
    {Command::SecretGet, commands::secret_get},
    {Command::SecretDelete, commands::secret_delete},

    {Command::BridgeByteChannel, commands::bridge_byte_channel},

    {Command::ArchiveOpen, commands::archive_open},
    {Command::ArchiveRead, commands::archive_read},
    {Command::ArchiveClose, commands::archive_close},

    {Command::LaunchTakeFiles, commands::launch_take_files},
    {Command::LaunchReadFile, commands::launch_read_file},
};

// Every command of the protocol has exactly one handler row; a command added
// to the protocol file without a handler, or a row given twice, stops the
// build here.
constexpr bool handles_every_command_once() {
  // With the right count, a command given twice must leave another index without a row, and the
  // per-index loop below catches both, since each fails the rows != 1 test.
  if (std::size(kHandlers) != protocol::kCommandCount) return false;
  for (size_t index = 0; index < protocol::kCommandCount; ++index) {
    size_t rows = 0;
    for (const HandlerRow& row : kHandlers) {
      // A row with a null handler does not count, so it fails the check like a missing row.
      if (protocol::command_index(row.command) == index && row.handler) ++rows;
    }
    if (rows != 1) return false;
  }
  return true;
}
static_assert(handles_every_command_once(), "every protocol command needs exactly one handler row");

// The table the bridge looks commands up in, indexed by Command.
constexpr std::array<CommandSpec, protocol::kCommandCount> make_specs() {
  // Value-initialised empty slots; the static_assert above ensures that every one of them is then
  // filled with a non-null handler.
  std::array<CommandSpec, protocol::kCommandCount> specs{};
  for (const HandlerRow& row : kHandlers) {
    const protocol::CommandEntry& entry = protocol::kCommands[protocol::command_index(row.command)];
    specs[protocol::command_index(row.command)] = CommandSpec{entry.name, entry.args, row.handler};
  }
  return specs;
}
// Has static storage duration, so the pointers find_command returns stay valid for the program's
// life.
constexpr auto kCommandSpecs = make_specs();

bool matches(const json& value, ArgKind kind) {
  switch (kind) {
    case ArgKind::String:
      return value.is_string();
    case ArgKind::Id:
      // A signed integer passes only when it is not negative, so -1 is refused while 0 and 7 pass;
      // a float such as 1.5 fails both tests.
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
  // A linear scan over every protocol command; an unknown name gives nullptr, not an error.
  for (const CommandSpec& spec : kCommandSpecs) {
    if (spec.name == name) return &spec;
  }
  return nullptr;
}

Result<json> parse_command_message(std::string_view text) {
  bool too_deep = false;
  // The parser calls this with each event's nesting depth. Once any level exceeds the cap, the
  // flag makes every later call return false, so the elements are discarded.
  auto limit_depth = [&](int depth, json::parse_event_t, json&) {
    if (depth > kMaxMessageDepth) too_deep = true;
    return !too_deep;
  };
  json message = json::parse(text, limit_depth, /*allow_exceptions=*/false);
  // Depth is tested first, because a too-deep message may also come out discarded, and it should
  // get the depth message.
  if (too_deep) return invalid_argument("The command message is nested too deeply");
  if (message.is_discarded()) return invalid_argument("The command message is not JSON");
  return message;
}

Result<void> check_arguments(const CommandSpec& spec, const json& args) {
  if (!args.is_object()) return invalid_argument("arguments must be an object");
  // Only listed fields are examined, so extra fields in args pass unchecked.
  for (const ArgField& field : spec.args) {
    auto it = args.find(field.name);
    // Null counts as absent for every kind but Any. So {"path": null} is refused when path is
    // required and skipped when it is optional, while an Any field accepts null as its value.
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
