// Requests of the internal scheme that need more than one main-loop turn.
// A job holds its request and a cancellable; the handler that started it
// keeps it in a SchemeJobs list, which cancels every job when the handler
// goes away. A cancelled job finishes without touching its handler again.
#pragma once

#include <webkit2/webkit2.h>

#include <unordered_set>

#include "gobject_ptr.h"

namespace ovra {

class SchemeJobs;

struct SchemeJob {
  SchemeJob() = default;
  virtual ~SchemeJob() = default;
  SchemeJob(const SchemeJob&) = delete;
  SchemeJob& operator=(const SchemeJob&) = delete;

  // False once the handler that started the job is gone.
  bool has_owner() const { return owner_ != nullptr; }

  // Ends the job, which must have answered its request: it leaves its list
  // and is deleted.
  void done();

  GObjectPtr<WebKitURISchemeRequest> request;
  GObjectPtr<GCancellable> cancellable;

 private:
  friend class SchemeJobs;
  SchemeJobs* owner_ = nullptr;
};

class SchemeJobs {
 public:
  SchemeJobs() = default;
  ~SchemeJobs();
  SchemeJobs(const SchemeJobs&) = delete;
  SchemeJobs& operator=(const SchemeJobs&) = delete;

  // A new job for the request, listed until it is done.
  template <class Job>
  Job* start(WebKitURISchemeRequest* request) {
    auto* job = new Job();
    job->request = take_ref(request);
    job->cancellable = adopt_ref(g_cancellable_new());
    job->owner_ = this;
    jobs_.insert(job);
    return job;
  }

 private:
  friend struct SchemeJob;
  std::unordered_set<SchemeJob*> jobs_;
};

}  // namespace ovra
