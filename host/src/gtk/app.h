// The running application: owns the services, the web context and the
// windows, and wires them together. It decides nothing itself.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

#include "app_window.h"
#include "asset_scheme.h"
#include "blob_store.h"
#include "gobject_ptr.h"
#include "host_services.h"
#include "single_instance.h"

namespace ovra {

struct AppOptions {
  std::vector<std::string> args;  // command-line arguments without the program name
  bool automation = false;        // serve WebDriver sessions instead of opening the window
  bool gpu = true;                // a GPU can draw; without one the webview composites on the CPU
};

// Runs the app from an initialised GTK; returns the process exit status.
int run_app(const AppOptions& options);

class App {
 public:
  explicit App(const AppOptions& options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Claims the single instance; false when another instance took over.
  bool claim_instance();
  void start();

 private:
  // Opens a window; uri, when given, starts loading before the window shows.
  AppWindow* open_window(bool controlled_by_automation, const char* uri);
  void on_window_destroyed(AppWindow* window);
  void on_forwarded_start(std::vector<std::string> args, std::string cwd);
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
  static WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer self);

  AppOptions options_;
  std::string data_dir_;
  BlobStore downloads_;
  BlobStore uploads_;
  ByteChannel byte_channel_;
  HttpClient http_;
  StoreService stores_;
  SecretService secrets_;
  ArchiveService archives_;
  LaunchFiles launch_files_;
  HostServices services_;
  // The scheme handler outlives the context that calls it.
  AssetScheme scheme_;
  GObjectPtr<WebKitWebContext> context_;
  GObjectPtr<WebKitSettings> settings_;
  std::vector<std::unique_ptr<AppWindow>> windows_;
  SingleInstance instance_;
};

}  // namespace ovra
