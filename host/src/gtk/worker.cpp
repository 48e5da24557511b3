/*
 * Runs `work` on GLib's thread pool through a GTask, then `then` from the completion callback on
 * the main context that was current when the task was made.
 */
#include "worker.h"

#include <gio/gio.h>

#include <memory>

namespace ovra {

namespace {

struct WorkerJob {
  std::function<void()> work;
  std::function<void()> then;
};

}  // namespace

void run_on_worker(std::function<void()> work, std::function<void()> then) {
  auto* job = new WorkerJob{std::move(work), std::move(then)};
  GTask* task = g_task_new(
      nullptr, nullptr,
      [](GObject*, GAsyncResult*, gpointer data) {
        // Task data has no destroy function, so this callback is where the job is freed.
        std::unique_ptr<WorkerJob> job(static_cast<WorkerJob*>(data));
        job->then();
      },
      job);
  g_task_set_task_data(task, job, nullptr);
  g_task_run_in_thread(task, [](GTask* task, gpointer, gpointer data, GCancellable*) {
    static_cast<WorkerJob*>(data)->work();
    g_task_return_boolean(task, TRUE);
  });
  g_object_unref(task);
}

}  // namespace ovra
