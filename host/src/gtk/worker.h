// Blocking work off the main loop: `work` runs on GLib's worker pool, then
// `then` runs on the main context.
#pragma once

#include <functional>

namespace ovra {

void run_on_worker(std::function<void()> work, std::function<void()> then);

}  // namespace ovra
