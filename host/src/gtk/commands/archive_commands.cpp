/*
 * Handlers for comic archives. archive_open takes an uploaded body by its token and hands it to
 * the archive service, which answers later with a rid and a listing converted to JSON.
 * archive_read fetches one entry's bytes by rid and index, parks them in the downloads blob store
 * and answers with the blob token. archive_close ends the rid at once.
 */
#include "commands/archive_commands.h"

#include "host_services.h"

namespace ovra::commands {

namespace {

json listing_json(uint64_t rid, const ArchiveListing& listing) {
  json entries = json::array();
  for (const ArchiveEntryInfo& entry : listing.entries) {
    entries.push_back({{"index", entry.index},
                       {"path", entry.path},
                       {"size", entry.size ? json(*entry.size) : json(nullptr)},
                       {"encrypted", entry.encrypted}});
  }
  return {{"rid", rid}, {"encrypted", listing.encrypted}, {"entries", std::move(entries)}};
}

}  // namespace

void archive_open(CommandContext& context, const json& args, Completion done) {
  auto bytes = context.services.uploads.take(args["upload"].get<std::string>());
  if (!bytes) return done(invalid_argument("The upload token is unknown or has expired"));
  context.services.archives.open(std::move(*bytes), [done = std::move(done)](Result<ArchiveService::Opened> opened) {
    if (!opened.ok()) return done(opened.error());
    done(listing_json(opened.value().rid, opened.value().listing));
  });
}

void archive_read(CommandContext& context, const json& args, Completion done) {
  BlobStore& downloads = context.services.downloads;
  auto index = static_cast<size_t>(args["index"].get<uint64_t>());
  context.services.archives.read(
      args["rid"].get<uint64_t>(), index, [&downloads, done = std::move(done)](Result<std::string> bytes) {
        if (!bytes.ok()) return done(bytes.error());
        auto token = downloads.put(std::move(bytes).value());
        // When the blob store gives no token, the read bytes are dropped and the page gets
        // Unavailable instead of a blob.
        if (!token) return done(make_error(ErrorCode::Unavailable, "Too many bodies waiting to be read"));
        done(json{{"blob", *token}});
      });
}

void archive_close(CommandContext& context, const json& args, Completion done) {
  auto closed = context.services.archives.close(args["rid"].get<uint64_t>());
  if (!closed.ok()) return done(closed.error());
  done(ok_null());
}

}  // namespace ovra::commands
