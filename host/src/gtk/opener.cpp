/*
 * Hands URIs to the desktop through GIO and reports the outcome to a callback once the launch
 * finishes. open_url and open_path check their input, then share launch_uri. reveal_item_in_dir
 * asks a file manager over the session bus to select the item. When that call fails or no bus is
 * reachable, it falls back to launch_uri on the parent folder. Each callback is boxed on the heap
 * while an async call runs and is freed in its completion.
 */
#include "opener.h"

#include <gio/gio.h>

#include <memory>

#include "gobject_ptr.h"
#include "url_rules.h"

namespace ovra {

namespace {

// Boxes the callback so it can travel through a C gpointer; release must be called once for each
// box to free it.
gpointer hold(OpenDone done) { return new OpenDone(std::move(done)); }

std::unique_ptr<OpenDone> release(gpointer data) { return std::unique_ptr<OpenDone>(static_cast<OpenDone*>(data)); }

void launch_uri(const char* uri, OpenDone done) {
  g_app_info_launch_default_for_uri_async(
      uri, nullptr, nullptr,
      [](GObject*, GAsyncResult* result, gpointer data) {
        // Ownership is taken first, so the box is freed on both the error and the success path.
        auto done = release(data);
        g_autoptr(GError) error = nullptr;
        if (!g_app_info_launch_default_for_uri_finish(result, &error)) {
          return (*done)(make_error(ErrorCode::Unavailable, std::string("Could not open: ") + error->message));
        }
        (*done)(Result<void>());
      },
      hold(std::move(done)));
}

}  // namespace

Result<void> check_existing_path(const std::string& path) {
  // A std::string may hold a NUL that c_str() would cut off: "/tmp/a\0b" would otherwise be tested
  // as "/tmp/a", so such paths are refused.
  if (path.empty() || !g_path_is_absolute(path.c_str()) || path.find('\0') != std::string::npos) {
    return make_error(ErrorCode::InvalidArgument, "The path must be absolute");
  }
  if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) {
    return make_error(ErrorCode::NotFound, "No such file or folder");
  }
  return {};
}

void open_url(const std::string& url, OpenDone done) {
  if (!opener_url_allowed(url)) {
    return done(make_error(ErrorCode::NotAllowed, "Only mailto:, tel:, http: and https: URLs can be opened"));
  }
  launch_uri(url.c_str(), std::move(done));
}

void open_path(const std::string& path, OpenDone done) {
  if (auto checked = check_existing_path(path); !checked.ok()) return done(checked.error());
  g_autoptr(GFile) file = g_file_new_for_path(path.c_str());
  g_autofree char* uri = g_file_get_uri(file);
  launch_uri(uri, std::move(done));
}

void reveal_item_in_dir(const std::string& path, OpenDone done) {
  if (auto checked = check_existing_path(path); !checked.ok()) return done(checked.error());
  g_autoptr(GFile) file = g_file_new_for_path(path.c_str());
  g_autofree char* uri = g_file_get_uri(file);
  g_autoptr(GFile) parent = g_file_get_parent(file);
  // The root folder has no parent, so its own URI becomes the fallback.
  g_autofree char* parent_uri = g_file_get_uri(parent ? parent : file);

  struct Reveal {
    OpenDone done;
    std::string fallback_uri;
  };
  // The D-Bus completion receives one pointer, so the callback and the fallback URI travel
  // together on the heap; either the completion or the no-bus branch frees it.
  auto* reveal = new Reveal{std::move(done), parent_uri};
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) {
    std::unique_ptr<Reveal> owned(reveal);
    return launch_uri(owned->fallback_uri.c_str(), std::move(owned->done));
  }
  const char* uris[] = {uri, nullptr};
  // ShowItems takes a NULL-terminated list of URIs and a startup id, left empty here. After five
  // seconds the call gives up and falls back like any other failure.
  g_dbus_connection_call(
      bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1", "ShowItems",
      g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Reveal> reveal(static_cast<Reveal*>(data));
        g_autoptr(GError) error = nullptr;
        g_autoptr(GVariant) reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        if (reply) return reveal->done(Result<void>());
        // No file manager speaks the interface: open the folder instead.
        launch_uri(reveal->fallback_uri.c_str(), std::move(reveal->done));
      },
      reveal);
}

}  // namespace ovra
