#include "app.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <array>
#include <csignal>

#include "deep_link_registration.h"
#include "identity.h"
#include "launch_args.h"
#include "web_context.h"

namespace ovra {

namespace {

// Bytes parked for the page or from it: enough for a few large bodies in
// flight, bounded so a page cannot exhaust memory.
constexpr size_t kMaxParkedBytes = 1u << 30;

constexpr std::array<std::string_view, 1> kDeepLinkSchemes = {kDeepLinkScheme};

constexpr guint kDeepLinkRegistrationDelaySeconds = 2;

std::string app_dir(const char* base) {
  g_autofree char* dir = g_build_filename(base, std::string(kIdentifier).c_str(), nullptr);
  return dir;
}

LaunchArgs classify(const std::vector<std::string>& args, std::string_view cwd) {
  return classify_launch_args(args, cwd, kDeepLinkSchemes);
}

std::string current_dir() {
  g_autofree char* cwd = g_get_current_dir();
  return cwd;
}

// Registration writes into the user's desktop configuration. Tests drive the
// app with --automation and a throw-away HOME; only then may automation
// touch those files.
bool should_register_scheme(bool automation) {
  if (!automation) return true;
  g_autofree char* tmp = g_canonicalize_filename(g_get_tmp_dir(), nullptr);
  g_autofree char* home = g_canonicalize_filename(g_get_home_dir(), nullptr);
  return g_str_has_prefix(home, tmp) && strlen(home) > strlen(tmp);
}

}  // namespace

App::App(const AppOptions& options)
    : options_(options),
      data_dir_(app_dir(g_get_user_data_dir())),
      downloads_(kMaxParkedBytes),
      uploads_(kMaxParkedBytes),
      byte_channel_(downloads_, std::string(kAppOrigin)),
      http_(build_settings(), uploads_),
      stores_(data_dir_),
      launch_files_(downloads_),
      services_{build_settings(), downloads_, byte_channel_, uploads_,      http_,
                stores_,          secrets_,   archives_,     launch_files_, {}},
      scheme_(AssetArchive::embedded(), downloads_, uploads_) {
  LaunchArgs launch = classify(options.args, current_dir());
  services_.current_deep_links = std::move(launch.deep_links);
  launch_files_.add(launch.files);
}

App::~App() {
  windows_.clear();
  stores_.save_all_now();
}

bool App::claim_instance() {
  // WebDriver must get its session even when the user's Ovra runs in the
  // same session, so automation never hands its start to another instance.
  auto claim = instance_.claim(
      options_.args, !options_.automation,
      [this](std::vector<std::string> args, std::string cwd) { on_forwarded_start(std::move(args), std::move(cwd)); });
  return claim != SingleInstance::Claim::Forwarded;
}

void App::start() {
  // A session ending sends SIGTERM: quit through the main loop so the
  // stores are written like on a normal close.
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    g_unix_signal_add(
        signal,
        [](gpointer) -> gboolean {
          gtk_main_quit();
          return G_SOURCE_REMOVE;
        },
        nullptr);
  }
  context_ = create_web_context({data_dir_, app_dir(g_get_user_cache_dir()), options_.automation});
  settings_ = create_web_settings(options_.gpu);
  scheme_.register_on(context_.get());

  if (should_register_scheme(options_.automation)) {
    // Nothing needs it during start-up, which it would slow down: it
    // writes files and may start a program.
    g_timeout_add_seconds(
        kDeepLinkRegistrationDelaySeconds,
        [](gpointer) -> gboolean {
          g_autofree char* exec_path = g_file_read_link("/proc/self/exe", nullptr);
          if (exec_path) register_deep_link_scheme_async(exec_path);
          return G_SOURCE_REMOVE;
        },
        nullptr);
  }

  if (options_.automation) {
    // WebDriver asks for the views; no start page of our own.
    g_signal_connect(context_.get(), "automation-started", G_CALLBACK(&App::on_automation_started), this);
    return;
  }
  // The load starts before the window is shown so WebKit's web process
  // starts while the window is being realised.
  std::string start_page = std::string(kAppOrigin) + "/index.html";
  open_window(false, start_page.c_str());
}

AppWindow* App::open_window(bool controlled_by_automation, const char* uri) {
  AppWindowOptions window_options{context_.get(), settings_.get(), services_, controlled_by_automation};
  windows_.push_back(std::make_unique<AppWindow>(window_options, [this](AppWindow* w) { on_window_destroyed(w); }));
  AppWindow* window = windows_.back().get();
  if (uri) webkit_web_view_load_uri(window->view(), uri);
  window->show();
  return window;
}

void App::on_window_destroyed(AppWindow* window) {
  // Drop it after the destroy signal has finished with it.
  auto it = std::find_if(windows_.begin(), windows_.end(), [window](const auto& w) { return w.get() == window; });
  if (it == windows_.end()) return;
  auto* released = it->release();
  windows_.erase(it);
  g_idle_add_once([](gpointer data) { delete static_cast<AppWindow*>(data); }, released);
  // Closing the last window ends the app.
  if (windows_.empty()) gtk_main_quit();
}

void App::on_forwarded_start(std::vector<std::string> args, std::string cwd) {
  LaunchArgs launch = classify(args, cwd);
  if (!launch.deep_links.empty()) {
    services_.current_deep_links = launch.deep_links;
    // Not raised for a link: the page decides what to show.
    for (auto& window : windows_) window->bridge().emit(protocol::event::kDeepLink, launch.deep_links);
  }
  if (!launch.files.empty()) {
    launch_files_.add(launch.files);
    // The user asked to open these now, so the window comes to the front
    // with them; the page takes the files when told.
    for (auto& window : windows_) {
      window->bridge().emit(protocol::event::kLaunchFiles, nullptr);
      window->present();
    }
  }
}

void App::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(kProductName).c_str());
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(&App::on_create_web_view), self);
}

WebKitWebView* App::on_create_web_view(WebKitAutomationSession*, gpointer self) {
  return static_cast<App*>(self)->open_window(true, nullptr)->view();
}

int run_app(const AppOptions& options) {
  App app(options);
  if (!app.claim_instance()) return 0;
  app.start();
  gtk_main();
  return 0;
}

}  // namespace ovra
