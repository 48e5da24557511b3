// One running instance per session. The first start owns a name on the
// session bus and exports "ExecuteCallback"; a later start calls it with its
// arguments and working directory and leaves without opening a window.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>
#include <vector>

#include "gobject_ptr.h"

namespace ovra {

class SingleInstance {
 public:
  static constexpr size_t kMaxForwardedArgs = 256;

  enum class Claim {
    Primary,    // this process owns the name and receives forwarded starts
    Forwarded,  // another instance runs and has our arguments now
    Alone,      // no session bus or the name was taken: run without the service
  };

  using ArgsHandler = std::function<void(std::vector<std::string> args, std::string cwd)>;

  // args are the command-line arguments after the program name. With
  // forward false a taken name gives Alone instead of Forwarded.
  Claim claim(const std::vector<std::string>& args, bool forward, ArgsHandler handler);

  ~SingleInstance();

 private:
  static void on_method_call(GDBusConnection*, const char* sender, const char* path, const char* interface,
                             const char* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                             gpointer self);

  GObjectPtr<GDBusConnection> bus_;
  guint registration_ = 0;
  ArgsHandler handler_;
};

}  // namespace ovra
