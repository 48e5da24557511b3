/*
 * Handlers for files named at launch: take answers the waiting list at once, and read answers
 * later with the token's bytes under blob, or with the read error.
 */
#include "commands/launch_commands.h"

#include "host_services.h"

namespace ovra::commands {

void launch_take_files(CommandContext& context, const json&, Completion done) {
  done(context.services.launch_files.take());
}

void launch_read_file(CommandContext& context, const json& args, Completion done) {
  context.services.launch_files.read(args["token"].get<std::string>(),
                                     [done = std::move(done)](Result<std::string> blob) {
                                       if (!blob.ok()) return done(blob.error());
                                       done(json{{"blob", std::move(blob).value()}});
                                     });
}

}  // namespace ovra::commands
