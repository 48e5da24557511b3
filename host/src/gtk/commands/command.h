// The shape of a native command: its exact name and the arguments it takes,
// as the protocol declares them, and the handler that runs it. Handlers
// answer through a Completion exactly once, right away or later from the main
// loop; they never throw.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>

#include "host_protocol.h"
#include "result.h"

namespace ovra {

using json = nlohmann::json;

struct HostServices;
class EventListeners;

using Completion = std::function<void(Result<json>)>;

// What a handler may use: the host's shared services and the listeners of the
// page that sent the command.
struct CommandContext {
  HostServices& services;
  EventListeners& listeners;
};

using CommandHandler = void (*)(CommandContext& context, const json& args, Completion done);

// A command's argument list and its exact name come from the protocol file;
// the registry adds the handler.
using protocol::ArgField;
using protocol::ArgKind;
using protocol::Command;

struct CommandSpec {
  std::string_view name;
  std::span<const ArgField> args;
  CommandHandler handler = nullptr;
};

// The command registered under a name, or nullptr.
const CommandSpec* find_command(std::string_view name);

// Parses a command message ({cmd, args}). Nesting is capped at
// kMaxMessageDepth: copying and dumping a value recurse once per level, and a
// stored value deeper than its store file may be would not load again.
inline constexpr int kMaxMessageDepth = 128;
Result<json> parse_command_message(std::string_view text);

// Checks that args is an object whose fields match the command's list.
Result<void> check_arguments(const CommandSpec& spec, const json& args);

// Shorthands for handlers.
inline Error invalid_argument(std::string message) {
  return make_error(ErrorCode::InvalidArgument, std::move(message));
}
inline Result<json> ok_null() { return json(nullptr); }

}  // namespace ovra
