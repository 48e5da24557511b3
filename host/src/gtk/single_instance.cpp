/*
 * Makes the first start in a session the owner of a well-known bus name and lets later starts hand
 * it their arguments. claim connects to the session bus, exports the ExecuteCallback object, then
 * requests the name without queueing. On success the object stays exported for on_method_call.
 * Otherwise it is withdrawn and the arguments go to the owner in a blocking call. Any failure
 * along the way degrades to running alone.
 */
#include "single_instance.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "identity.h"

namespace ovra {

namespace {

// Values from the bus daemon's RequestName call: the do-not-queue flag, and the primary-owner and
// already-owner replies.
constexpr guint32 kNameFlagDoNotQueue = 4;
constexpr guint32 kReplyPrimaryOwner = 1;
constexpr guint32 kReplyAlreadyOwner = 4;
constexpr int kForwardTimeoutMs = 10'000;

constexpr const char kIntrospection[] =
    "<node><interface name='org.SingleInstance.DBus'>"
    "<method name='ExecuteCallback'><arg type='as' name='argv' direction='in'/>"
    "<arg type='s' name='cwd' direction='in'/></method>"
    "</interface></node>";

// The variant is floating, so the enclosing g_variant_new in claim takes it over.
GVariant* args_variant(const std::vector<std::string>& args) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("as"));
  for (const auto& arg : args) g_variant_builder_add(&builder, "s", arg.c_str());
  return g_variant_builder_end(&builder);
}

}  // namespace

SingleInstance::~SingleInstance() {
  // registration_ is zero when export failed or the name went to another process, so only an
  // object that is still exported gets withdrawn.
  if (bus_ && registration_) g_dbus_connection_unregister_object(bus_.get(), registration_);
}

SingleInstance::Claim SingleInstance::claim(const std::vector<std::string>& args, bool forward, ArgsHandler handler) {
  g_autoptr(GError) error = nullptr;
  bus_ = adopt_ref(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  if (!bus_) {
    g_message("No session bus, running without the single-instance service: %s", error->message);
    return Claim::Alone;
  }
  std::string name(single_instance_bus_name());
  std::string path(single_instance_object_path());

  // Export the object before owning the name, so no forwarded start can
  // arrive while nothing answers it.
  g_autoptr(GDBusNodeInfo) node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  // Static because the bus calls through the table for as long as the object stays registered;
  // this instance is passed as the user data.
  static const GDBusInterfaceVTable vtable = {&SingleInstance::on_method_call, nullptr, nullptr, {}};
  handler_ = std::move(handler);
  registration_ =
      g_dbus_connection_register_object(bus_.get(), path.c_str(), node->interfaces[0], &vtable, this, nullptr, &error);
  if (!registration_) {
    g_message("Could not export the single-instance service: %s", error->message);
    return Claim::Alone;
  }

  g_autoptr(GVariant) reply =
      g_dbus_connection_call_sync(bus_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "RequestName", g_variant_new("(su)", name.c_str(), kNameFlagDoNotQueue),
                                  G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  if (!reply) {
    g_message("Could not claim %s: %s", name.c_str(), error->message);
    return Claim::Alone;
  }
  guint32 result = 0;
  g_variant_get(reply, "(u)", &result);
  if (result == kReplyPrimaryOwner || result == kReplyAlreadyOwner) return Claim::Primary;

  // The name belongs to another process, so this one withdraws its object and never answers
  // forwarded calls.
  g_dbus_connection_unregister_object(bus_.get(), std::exchange(registration_, 0));
  if (!forward) return Claim::Alone;

  g_autofree char* cwd = g_get_current_dir();
  g_autoptr(GVariant) forwarded = g_dbus_connection_call_sync(
      bus_.get(), name.c_str(), path.c_str(), std::string(kSingleInstanceInterface).c_str(),
      std::string(kSingleInstanceMethod).c_str(), g_variant_new("(@ass)", args_variant(args), cwd), nullptr,
      G_DBUS_CALL_FLAGS_NONE, kForwardTimeoutMs, nullptr, &error);
  // Even a failed or timed-out forward reports Forwarded, since another instance does own the
  // name.
  if (!forwarded) g_message("The running instance did not take the arguments: %s", error->message);
  return Claim::Forwarded;
}

void SingleInstance::on_method_call(GDBusConnection*, const char*, const char*, const char*, const char* method,
                                    GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
  auto* instance = static_cast<SingleInstance*>(self);
  if (g_strcmp0(method, std::string(kSingleInstanceMethod).c_str()) != 0) {
    g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD, "Unknown method");
    return;
  }
  g_autoptr(GVariant) argv = nullptr;
  const char* cwd = nullptr;
  // cwd borrows from parameters and is copied into the handler's std::string argument during the
  // call.
  g_variant_get(parameters, "(@as&s)", &argv, &cwd);
  std::vector<std::string> args;
  // Arguments past kMaxForwardedArgs (256) are dropped without notice.
  gsize count = std::min<gsize>(g_variant_n_children(argv), kMaxForwardedArgs);
  for (gsize i = 0; i < count; ++i) {
    g_autoptr(GVariant) arg = g_variant_get_child_value(argv, i);
    args.emplace_back(g_variant_get_string(arg, nullptr));
  }
  // The caller is answered before the handler runs, so the forwarding process's blocking call
  // returns without waiting on the handler.
  g_dbus_method_invocation_return_value(invocation, nullptr);
  instance->handler_(std::move(args), cwd);
}

}  // namespace ovra
