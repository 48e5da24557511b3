/*
 * Handlers for the HTTP client. fetch creates a request from clientConfig and answers its rid at
 * once. send hands done straight to the service. read_body parks each body chunk in the downloads
 * blob store and answers its token. cancel ends a request by rid. The byte-channel handler answers
 * the channel's URL, or Unavailable when there is none.
 */
#include "commands/http_commands.h"

#include "host_services.h"

namespace ovra::commands {

void http_fetch(CommandContext& context, const json& args, Completion done) {
  auto rid = context.services.http.create(args["clientConfig"]);
  if (!rid.ok()) return done(rid.error());
  done(json(rid.value()));
}

void http_fetch_send(CommandContext& context, const json& args, Completion done) {
  // done is moved into the service, which answers the page itself when the response arrives.
  context.services.http.send(args["rid"].get<uint64_t>(), std::move(done));
}

void http_fetch_read_body(CommandContext& context, const json& args, Completion done) {
  BlobStore& downloads = context.services.downloads;
  context.services.http.read_body(
      args["rid"].get<uint64_t>(), [&downloads, done = std::move(done)](Result<std::string> chunk) {
        if (!chunk.ok()) return done(chunk.error());
        auto token = downloads.put(std::move(chunk).value());
        if (!token) {
          return done(make_error(ErrorCode::Unavailable, "Too many bodies waiting to be read"));
        }
        done(json{{"blob", *token}});
      });
}

void bridge_byte_channel(CommandContext& context, const json&, Completion done) {
  auto url = context.services.byte_channel.url();
  if (!url) return done(make_error(ErrorCode::Unavailable, "The byte channel is not available"));
  done(json{{"url", *url}});
}

// Also serves "fetch_cancel_body": the request and its body share one id.
void http_fetch_cancel(CommandContext& context, const json& args, Completion done) {
  auto cancelled = context.services.http.cancel(args["rid"].get<uint64_t>());
  if (!cancelled.ok()) return done(cancelled.error());
  done(ok_null());
}

}  // namespace ovra::commands
