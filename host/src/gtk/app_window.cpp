#include "app_window.h"

#include <string>

#include "identity.h"
#include "navigation_policy.h"
#include "window_title.h"

namespace ovra {

AppWindow::AppWindow(const AppWindowOptions& options, std::function<void(AppWindow*)> on_destroyed)
    : bridge_(std::make_unique<CommandBridge>(options.services)), on_destroyed_(std::move(on_destroyed)) {
  // Narration goes on from one audio clip, file and chapter to the next, and
  // starts from media keys, none of which is a user gesture; the page is our
  // own app (book documents run no script), so it may start sound itself.
  g_autoptr(WebKitWebsitePolicies) policies =
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
  auto* view =
      WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", options.context, "settings", options.settings,
                                   "user-content-manager", bridge_->content_manager(), "is-controlled-by-automation",
                                   options.controlled_by_automation, "website-policies", policies, nullptr));
  view_ = take_ref(view);
  bridge_->attach(view);
  install_navigation_policy(view);
  g_signal_connect(view, "close", G_CALLBACK(&AppWindow::on_close), this);
  g_signal_connect(view, "notify::title", G_CALLBACK(&AppWindow::on_title_changed), this);

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), std::string(kMainWindowTitle).c_str());
  gtk_widget_set_name(window_, std::string(kMainWindowLabel).c_str());
  gtk_window_set_default_size(GTK_WINDOW(window_), kMainWindowWidth, kMainWindowHeight);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view));
  g_signal_connect(window_, "destroy", G_CALLBACK(&AppWindow::on_destroy), this);
}

AppWindow::~AppWindow() {
  if (window_) {
    bridge_->detach();
    g_signal_handlers_disconnect_by_data(view_.get(), this);
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(window_);
  }
}

void AppWindow::show() { gtk_widget_show_all(window_); }

void AppWindow::present() {
  if (window_) gtk_window_present(GTK_WINDOW(window_));
}

// The page names what it shows (the open book's title while reading).
void AppWindow::on_title_changed(WebKitWebView* view, GParamSpec*, gpointer self) {
  auto* window = static_cast<AppWindow*>(self);
  if (!window->window_) return;
  const char* title = webkit_web_view_get_title(view);
  gtk_window_set_title(GTK_WINDOW(window->window_), window_title_for(title ? title : "").c_str());
}

// The page called window.close(), or WebDriver closed the browsing context.
void AppWindow::on_close(WebKitWebView*, gpointer self) {
  auto* window = static_cast<AppWindow*>(self);
  if (window->window_) gtk_widget_destroy(window->window_);
}

void AppWindow::on_destroy(GtkWidget*, gpointer self) {
  auto* window = static_cast<AppWindow*>(self);
  // The view goes with the window; nothing may reach it afterwards.
  window->bridge_->detach();
  g_signal_handlers_disconnect_by_data(window->view_.get(), window);
  window->window_ = nullptr;
  window->on_destroyed_(window);
}

}  // namespace ovra
