// The commands that read comic archives: open (list) an uploaded archive,
// read one of its files, close it.
#pragma once

#include "commands/command.h"

namespace ovra::commands {

void archive_open(CommandContext& context, const json& args, Completion done);
void archive_read(CommandContext& context, const json& args, Completion done);
void archive_close(CommandContext& context, const json& args, Completion done);

}  // namespace ovra::commands
