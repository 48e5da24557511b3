// The commands that hand the page the book files named on the command line:
// take the waiting ones (tokens or problems), read one token's bytes.
#pragma once

#include "commands/command.h"

namespace ovra::commands {

void launch_take_files(CommandContext& context, const json& args, Completion done);
void launch_read_file(CommandContext& context, const json& args, Completion done);

}  // namespace ovra::commands
