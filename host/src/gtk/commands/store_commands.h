// The key/value store commands, one per store operation.
#pragma once

#include "commands/command.h"

namespace ovra::commands {

// Answers the new store's rid; the options object may carry defaults and autoSave.
void store_load(CommandContext& context, const json& args, Completion done);
void store_get_store(CommandContext& context, const json& args, Completion done);
// Answers [value, true] for a present key and [null, false] for a missing one.
void store_get(CommandContext& context, const json& args, Completion done);
void store_set(CommandContext& context, const json& args, Completion done);
void store_has(CommandContext& context, const json& args, Completion done);
// Answers whether a key was erased, and counts as a change even when nothing was erased.
void store_delete(CommandContext& context, const json& args, Completion done);
void store_clear(CommandContext& context, const json& args, Completion done);
void store_reset(CommandContext& context, const json& args, Completion done);
void store_keys(CommandContext& context, const json& args, Completion done);
void store_values(CommandContext& context, const json& args, Completion done);
// Answers an array of [key, value] pairs.
void store_entries(CommandContext& context, const json& args, Completion done);
void store_length(CommandContext& context, const json& args, Completion done);
void store_reload(CommandContext& context, const json& args, Completion done);
// Answers later, once the service's save callback runs.
void store_save(CommandContext& context, const json& args, Completion done);

}  // namespace ovra::commands
