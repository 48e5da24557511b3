// Commands that reach the desktop: the opener, deep links, host events and
// the secret service.
#pragma once

#include "commands/command.h"

namespace ovra::commands {

void opener_open_url(CommandContext& context, const json& args, Completion done);
void opener_open_path(CommandContext& context, const json& args, Completion done);
void opener_reveal_item_in_dir(CommandContext& context, const json& args, Completion done);

void deep_link_get_current(CommandContext& context, const json& args, Completion done);
void event_listen(CommandContext& context, const json& args, Completion done);
void event_unlisten(CommandContext& context, const json& args, Completion done);

void secret_set(CommandContext& context, const json& args, Completion done);
void secret_get(CommandContext& context, const json& args, Completion done);
void secret_delete(CommandContext& context, const json& args, Completion done);

}  // namespace ovra::commands
