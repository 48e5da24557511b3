/*
 * Handlers that reach the desktop: the opener calls, the current deep links, this page's event
 * subscriptions and the secret service. The opener and secret handlers pass done, wrapped by
 * answer_null, into asynchronous service calls that answer later from their callbacks. The
 * deep-link and event handlers answer at once. The handlers read their arguments with plain field
 * access and do no checks of their own beyond the event name's length.
 */
#include "commands/desktop_commands.h"

#include "event_listeners.h"
#include "host_services.h"
#include "opener.h"

namespace ovra::commands {

namespace {

// Limits the names a page can register listeners under; an empty name is refused as well.
constexpr size_t kMaxEventNameLength = 256;

// Adapts a Result<void> callback to a command answer of null.
auto answer_null(Completion done) {
  return [done = std::move(done)](Result<void> outcome) {
    if (!outcome.ok()) return done(outcome.error());
    done(ok_null());
  };
}

}  // namespace

void opener_open_url(CommandContext&, const json& args, Completion done) {
  open_url(args["url"].get<std::string>(), answer_null(std::move(done)));
}

void opener_open_path(CommandContext&, const json& args, Completion done) {
  open_path(args["path"].get<std::string>(), answer_null(std::move(done)));
}

void opener_reveal_item_in_dir(CommandContext&, const json& args, Completion done) {
  reveal_item_in_dir(args["path"].get<std::string>(), answer_null(std::move(done)));
}

void deep_link_get_current(CommandContext& context, const json&, Completion done) {
  const auto& links = context.services.current_deep_links;
  // An empty list answers null rather than [], so having no links reads as no value on the page.
  done(links.empty() ? json(nullptr) : json(links));
}

void event_listen(CommandContext& context, const json& args, Completion done) {
  std::string event = args["event"].get<std::string>();
  if (event.empty() || event.size() > kMaxEventNameLength) return done(invalid_argument("Invalid event name"));
  done(json(context.listeners.listen(std::move(event))));
}

void event_unlisten(CommandContext& context, const json& args, Completion done) {
  // Always answers null, whatever unlisten found for that event and id.
  context.listeners.unlisten(args["event"].get<std::string>(), args["id"].get<uint64_t>());
  done(ok_null());
}

void secret_set(CommandContext& context, const json& args, Completion done) {
  context.services.secrets.store(args["name"].get<std::string>(), args["value"].get<std::string>(),
                                 answer_null(std::move(done)));
}

void secret_get(CommandContext& context, const json& args, Completion done) {
  context.services.secrets.lookup(args["name"].get<std::string>(),
                                  [done = std::move(done)](Result<std::optional<std::string>> found) {
                                    if (!found.ok()) return done(found.error());
                                    // A missing secret is not an error: a successful lookup with
                                    // nothing found answers null, and only a failed lookup answers
                                    // an error.
                                    done(found.value() ? json(*found.value()) : json(nullptr));
                                  });
}

void secret_delete(CommandContext& context, const json& args, Completion done) {
  context.services.secrets.clear(args["name"].get<std::string>(), answer_null(std::move(done)));
}

}  // namespace ovra::commands
