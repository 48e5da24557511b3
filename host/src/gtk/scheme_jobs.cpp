/*
 * Unlists finished jobs; the list's destructor detaches and cancels every job still running.
 */
#include "scheme_jobs.h"

namespace ovra {

void SchemeJob::done() {
  if (owner_) owner_->jobs_.erase(this);
  delete this;
}

SchemeJobs::~SchemeJobs() {
  for (SchemeJob* job : jobs_) {
    job->owner_ = nullptr;
    g_cancellable_cancel(job->cancellable.get());
  }
}

}  // namespace ovra
