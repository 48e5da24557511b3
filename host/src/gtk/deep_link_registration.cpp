/*
 * Registers the executable as the user's scheme handler off the main thread. A GTask carries a
 * heap copy of the path, which the task's data destructor frees, to a worker thread. The worker
 * writes the desktop entry and the mimeapps.list default only where their contents differ. It then
 * runs update-desktop-database when the entry changed. No result or error is reported to any
 * caller.
 */
#include "deep_link_registration.h"

#include <gio/gio.h>

#include "desktop_entry.h"

namespace ovra {

namespace {

// True when the file was written, false when it already held the contents.
bool write_if_changed(const std::string& path, const std::string& contents) {
  g_autofree char* existing = nullptr;
  gsize length = 0;
  // A file that cannot be read counts as different, so it gets written.
  if (g_file_get_contents(path.c_str(), &existing, &length, nullptr) &&
      contents == std::string_view(existing, length)) {
    return false;
  }
  g_file_set_contents(path.c_str(), contents.c_str(), static_cast<gssize>(contents.size()), nullptr);
  return true;
}

void register_in_thread(GTask* task, gpointer, gpointer data, GCancellable*) {
  const auto* exec_path = static_cast<const std::string*>(data);
  g_autofree char* applications = g_build_filename(g_get_user_data_dir(), "applications", nullptr);
  g_mkdir_with_parents(applications, 0700);
  g_autofree char* entry_path = g_build_filename(applications, scheme_handler_desktop_file_name().c_str(), nullptr);
  bool entry_written = write_if_changed(entry_path, scheme_handler_desktop_entry(*exec_path));

  g_mkdir_with_parents(g_get_user_config_dir(), 0700);
  g_autofree char* mimeapps_path = g_build_filename(g_get_user_config_dir(), "mimeapps.list", nullptr);
  g_autofree char* existing = nullptr;
  gsize length = 0;
  std::string current;
  // A missing or unreadable mimeapps.list starts from empty text.
  if (g_file_get_contents(mimeapps_path, &existing, &length, nullptr)) current.assign(existing, length);
  write_if_changed(mimeapps_path,
                   set_default_in_mimeapps(current, scheme_handler_mime_type(), scheme_handler_desktop_file_name()));

  // The desktop's cache of scheme handlers only changes with the entry.
  if (entry_written) {
    const char* argv[] = {"update-desktop-database", applications, nullptr};
    // Spawned without waiting and with its output discarded; a failure to find or start the tool
    // is ignored.
    g_spawn_async(
        nullptr, const_cast<char**>(argv), nullptr,
        static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
        nullptr, nullptr, nullptr, nullptr);
  }
  g_task_return_boolean(task, TRUE);
}

}  // namespace

void register_deep_link_scheme_async(std::string exec_path) {
  GTask* task = g_task_new(nullptr, nullptr, nullptr, nullptr);
  g_task_set_task_data(task, new std::string(std::move(exec_path)),
                       [](gpointer data) { delete static_cast<std::string*>(data); });
  g_task_run_in_thread(task, register_in_thread);
  // Dropping this reference is fine, because g_task_run_in_thread holds its own reference until
  // the worker has finished.
  g_object_unref(task);
}

}  // namespace ovra
