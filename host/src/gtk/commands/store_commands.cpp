/*
 * Handlers for the key/value stores. load opens a store by path with defaults and an auto-save
 * delay and answers its rid; every other command finds its store by args.rid. Read-only operations
 * go through with_store. Operations that change data go through change_store, which reports the
 * change to the store service after the operation has run. reload and save go to the service
 * directly, and save answers later from its callback.
 */
#include "commands/store_commands.h"

#include <algorithm>

#include "host_services.h"

namespace ovra::commands {

namespace {

// Reads auto-save from the load options: a number of milliseconds, true for
// the default delay, false for none.
Result<guint> auto_save_delay(const json& options) {
  // Missing, null or true give the default delay; false gives 0, the value meaning no auto-save.
  auto it = options.find("autoSave");
  if (it == options.end() || it->is_null() || (it->is_boolean() && it->get<bool>())) {
    return StoreService::kDefaultAutoSaveMs;
  }
  if (it->is_boolean()) return 0u;
  if (it->is_number_unsigned() || (it->is_number_integer() && it->get<int64_t>() >= 0)) {
    // An explicit 0 would mean "never"; a tiny delay is what a caller wants.
    return static_cast<guint>(std::clamp<uint64_t>(it->get<uint64_t>(), 1, 60'000));
  }
  // Reached by negative numbers, floats and other types, e.g. -5, 2.5 or "fast".
  return invalid_argument("options.autoSave must be a number of milliseconds or a boolean");
}

uint64_t rid_of(const json& args) { return args["rid"].get<uint64_t>(); }

// Runs an operation on the store behind args.rid and answers with its result.
template <class Operation>
void with_store(CommandContext& context, const json& args, Completion& done, Operation operation) {
  // A rid that names no open store answers the service's error, and the operation never runs.
  auto store = context.services.stores.store(rid_of(args));
  if (!store.ok()) return done(store.error());
  done(operation(*store.value()));
}

// The same for operations that change the store: schedules the save.
template <class Operation>
void change_store(CommandContext& context, const json& args, Completion& done, Operation operation) {
  auto store = context.services.stores.store(rid_of(args));
  if (!store.ok()) return done(store.error());
  json result = operation(*store.value());
  // Runs whenever the store was found, after the operation, even if nothing changed, e.g. deleting
  // a key that was absent.
  context.services.stores.changed(rid_of(args));
  done(std::move(result));
}

}  // namespace

void store_load(CommandContext& context, const json& args, Completion done) {
  // Options that are absent or not an object are treated as empty, so a non-object options is
  // ignored rather than refused.
  json options = args.contains("options") && args["options"].is_object() ? args["options"] : json::object();
  auto delay = auto_save_delay(options);
  if (!delay.ok()) return done(delay.error());
  KvStore::Json defaults = KvStore::Json::object();
  // A null defaults counts as no defaults; any other non-object is refused before the store is
  // loaded.
  if (auto it = options.find("defaults"); it != options.end() && !it->is_null()) {
    if (!it->is_object()) return done(invalid_argument("options.defaults must be an object"));
    defaults = KvStore::Json(*it);
  }
  auto rid = context.services.stores.load(args["path"].get<std::string>(), std::move(defaults), delay.value());
  if (!rid.ok()) return done(rid.error());
  done(json(rid.value()));
}

void store_get_store(CommandContext& context, const json& args, Completion done) {
  auto rid = context.services.stores.find_by_name(args["path"].get<std::string>());
  done(rid ? json(*rid) : json(nullptr));
}

void store_get(CommandContext& context, const json& args, Completion done) {
  with_store(context, args, done, [&](KvStore& store) {
    const KvStore::Json* value = store.get(args["key"].get<std::string>());
    // Answers a pair [value, found], so a stored null, [null, true], can be told apart from a
    // missing key, [null, false].
    return value ? json::array({json(*value), true}) : json::array({nullptr, false});
  });
}

void store_set(CommandContext& context, const json& args, Completion done) {
  change_store(context, args, done, [&](KvStore& store) {
    store.set(args["key"].get<std::string>(), KvStore::Json(args["value"]));
    return json(nullptr);
  });
}

void store_has(CommandContext& context, const json& args, Completion done) {
  with_store(context, args, done, [&](KvStore& store) { return json(store.has(args["key"].get<std::string>())); });
}

void store_delete(CommandContext& context, const json& args, Completion done) {
  change_store(context, args, done, [&](KvStore& store) { return json(store.erase(args["key"].get<std::string>())); });
}

void store_clear(CommandContext& context, const json& args, Completion done) {
  change_store(context, args, done, [](KvStore& store) {
    store.clear();
    return json(nullptr);
  });
}

void store_reset(CommandContext& context, const json& args, Completion done) {
  change_store(context, args, done, [](KvStore& store) {
    store.reset();
    return json(nullptr);
  });
}

void store_keys(CommandContext& context, const json& args, Completion done) {
  with_store(context, args, done, [](KvStore& store) { return json(store.keys()); });
}

void store_values(CommandContext& context, const json& args, Completion done) {
  with_store(context, args, done, [](KvStore& store) {
    json values = json::array();
    for (auto& value : store.values()) values.push_back(json(value));
    return values;
  });
}

void store_entries(CommandContext& context, const json& args, Completion done) {
  with_store(context, args, done, [](KvStore& store) {
    json entries = json::array();
    for (auto& [key, value] : store.entries()) entries.push_back(json::array({key, json(value)}));
    return entries;
  });
}

void store_length(CommandContext& context, const json& args, Completion done) {
  with_store(context, args, done, [](KvStore& store) { return json(store.length()); });
}

void store_reload(CommandContext& context, const json& args, Completion done) {
  auto reloaded = context.services.stores.reload(rid_of(args));
  if (!reloaded.ok()) return done(reloaded.error());
  done(ok_null());
}

void store_save(CommandContext& context, const json& args, Completion done) {
  context.services.stores.save(rid_of(args), [done = std::move(done)](Result<void> saved) {
    if (!saved.ok()) return done(saved.error());
    done(ok_null());
  });
}

}  // namespace ovra::commands
