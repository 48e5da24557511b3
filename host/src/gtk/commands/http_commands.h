// The HTTP client's commands, and the byte channel its bodies can travel on.
#pragma once

#include "commands/command.h"

namespace ovra::commands {

void http_fetch(CommandContext& context, const json& args, Completion done);
void http_fetch_send(CommandContext& context, const json& args, Completion done);
void http_fetch_read_body(CommandContext& context, const json& args, Completion done);
// Where the page fetches parked bytes faster than over the app's scheme.
void bridge_byte_channel(CommandContext& context, const json& args, Completion done);
void http_fetch_cancel(CommandContext& context, const json& args, Completion done);

}  // namespace ovra::commands
