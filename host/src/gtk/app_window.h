// A top-level window holding one webview with its command bridge.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>

#include "command_bridge.h"
#include "gobject_ptr.h"

namespace ovra {

struct HostServices;

struct AppWindowOptions {
  WebKitWebContext* context;
  WebKitSettings* settings;
  HostServices& services;
  bool controlled_by_automation = false;
};

class AppWindow {
 public:
  // on_destroyed runs once the window is gone; the owner may then drop it.
  AppWindow(const AppWindowOptions& options, std::function<void(AppWindow*)> on_destroyed);
  ~AppWindow();
  AppWindow(const AppWindow&) = delete;
  AppWindow& operator=(const AppWindow&) = delete;

  WebKitWebView* view() const { return view_.get(); }
  CommandBridge& bridge() { return *bridge_; }

  void show();
  // Brings the window to the front, as a start naming files asks for.
  void present();

 private:
  static void on_close(WebKitWebView*, gpointer self);
  static void on_title_changed(WebKitWebView*, GParamSpec*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);

  std::unique_ptr<CommandBridge> bridge_;
  GObjectPtr<WebKitWebView> view_;  // a reference of our own, so the bridge can let go of it safely
  GtkWidget* window_ = nullptr;     // owned by GTK until destroyed
  std::function<void(AppWindow*)> on_destroyed_;
};

}  // namespace ovra
