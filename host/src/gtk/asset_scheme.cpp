#include "asset_scheme.h"

#include <libsoup/soup.h>

#include <cstring>
#include <optional>
#include <string>

#include "asset_path.h"
#include "gobject_ptr.h"
#include "identity.h"
#include "mime.h"
#include "scheme_response.h"
#include "url_rules.h"

namespace ovra {

namespace {

constexpr std::string_view kBlobPrefix = "/__bridge/blob/";
constexpr std::string_view kUploadPath = "/__bridge/upload";
constexpr gsize kUploadReadSize = 1u << 20;

// Served with every HTML document. Scripts come only from the archive (and
// blob: URLs the app makes itself); plugins and <base> rewrites are off, and
// no other page may frame the app.
constexpr std::string_view kDocumentPolicy =
    "object-src 'none'; script-src 'self' 'wasm-unsafe-eval' blob:; "
    "worker-src 'self' blob:; base-uri 'self'; frame-ancestors 'self'";

bool is_html(std::string_view mime) { return mime.starts_with("text/html"); }

const char* request_header(WebKitURISchemeRequest* request, const char* name) {
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  return headers ? soup_message_headers_get_one(headers, name) : nullptr;
}

// Sandboxed frames send "null", other pages their own origin: only the app's
// own documents may use the bridge paths. No CORS preflight ever reaches a
// custom-scheme handler, so this check is the only one there is. WebKit
// sends Origin with every cross-origin request but leaves it out of
// same-origin ones, even POSTs, so an absent Origin means the app itself.
bool origin_allowed(WebKitURISchemeRequest* request) {
  const char* origin = request_header(request, "Origin");
  return !origin || std::string_view(origin) == kAppOrigin;
}

std::string method_of(WebKitURISchemeRequest* request) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  return method ? method : "GET";
}

// Pages load from exactly one host; anything else on the scheme is a
// different origin we never serve.
bool host_is_app(WebKitURISchemeRequest* request) {
  g_autoptr(GUri) uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_NONE, nullptr);
  return uri && g_strcmp0(g_uri_get_host(uri), std::string(kAppHost).c_str()) == 0;
}

struct AssetReadData {
  const AssetArchive* archive;
  std::string key;
};

void read_asset_in_thread(GTask* task, gpointer, gpointer task_data, GCancellable*) {
  auto* data = static_cast<AssetReadData*>(task_data);
  auto contents = data->archive->read(data->key);
  if (!contents.ok()) {
    g_task_return_new_error(task, G_IO_ERROR, G_IO_ERROR_FAILED, "%s", contents.error().message.c_str());
    return;
  }
  g_task_return_pointer(task, new std::string(std::move(contents).value()),
                        [](gpointer p) { delete static_cast<std::string*>(p); });
}

// Small assets decode in well under a millisecond, so they are answered at
// once: the start page's document, script and stylesheet then wait for no
// thread hand-off and no further turns of a main loop that is busy with the
// window at that moment.
constexpr size_t kDecodeOnMainThreadLimit = 512 * 1024;

void finish_asset_request(WebKitURISchemeRequest* request, const std::string& key, Result<std::string> contents) {
  if (!contents.ok()) {
    g_warning("Asset %s could not be read: %s", key.c_str(), contents.error().message.c_str());
    finish_scheme_request_text(request, SOUP_STATUS_INTERNAL_SERVER_ERROR, "Asset could not be read");
    return;
  }
  std::string body = std::move(contents).value();
  auto bytes = std::as_bytes(std::span(body.data(), body.size()));
  std::string mime = mime_type_for(key, bytes);
  if (is_html(mime)) {
    finish_scheme_request(request, SOUP_STATUS_OK, std::move(body),
                          {{"Content-Type", mime}, {"Content-Security-Policy", kDocumentPolicy}, {"X-Ovra-Asset", key}});
  } else {
    finish_scheme_request(request, SOUP_STATUS_OK, std::move(body), {{"Content-Type", mime}, {"X-Ovra-Asset", key}});
  }
}

}  // namespace

// One request in flight that needs more than one main-loop turn. It holds the
// request and a cancellable; the scheme cancels every job when it goes away,
// and a cancelled job finishes without touching the scheme again.
struct AssetScheme::Job {
  AssetScheme* owner;
  GObjectPtr<WebKitURISchemeRequest> request;
  GObjectPtr<GCancellable> cancellable;
  std::string key;
  GObjectPtr<GInputStream> body;
  std::string received;
  std::string buffer;

  static void on_asset_read(GObject*, GAsyncResult* result, gpointer self);
  static void on_upload_chunk(GObject* stream, GAsyncResult* result, gpointer self);
  void read_next_chunk();
  void finish_upload();
  void done();
};

AssetScheme::AssetScheme(const AssetArchive& archive, BlobStore& downloads, BlobStore& uploads)
    : archive_(archive), downloads_(downloads), uploads_(uploads) {}

AssetScheme::~AssetScheme() {
  for (Job* job : jobs_) {
    job->owner = nullptr;
    g_cancellable_cancel(job->cancellable.get());
  }
}

void AssetScheme::register_on(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, std::string(kAppScheme).c_str(), &AssetScheme::on_request, this,
                                         nullptr);
}

void AssetScheme::on_request(WebKitURISchemeRequest* request, gpointer self) {
  static_cast<AssetScheme*>(self)->handle(request);
}

void AssetScheme::handle(WebKitURISchemeRequest* request) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  std::string_view view = path ? path : "";
  if (!host_is_app(request)) {
    finish_scheme_request_text(request, SOUP_STATUS_NOT_FOUND, "Not found");
    return;
  }
  if (view.starts_with("/__bridge/")) {
    if (view.starts_with(kBlobPrefix)) {
      serve_blob(request, path + kBlobPrefix.size());
    } else if (view == kUploadPath) {
      receive_upload(request);
    } else {
      finish_scheme_request_text(request, SOUP_STATUS_NOT_FOUND, "Not found");
    }
    return;
  }
  std::string method = method_of(request);
  if (method != "GET" && method != "HEAD") {
    finish_scheme_request_text(request, SOUP_STATUS_METHOD_NOT_ALLOWED, "Method not allowed");
    return;
  }
  serve_asset(request, path ? path : "/");
}

AssetScheme::Job* AssetScheme::start_job(WebKitURISchemeRequest* request) {
  auto* job = new Job{this, take_ref(request), adopt_ref(g_cancellable_new()), {}, {}, {}, {}};
  jobs_.insert(job);
  return job;
}

void AssetScheme::end_job(Job* job) {
  jobs_.erase(job);
  delete job;
}

void AssetScheme::Job::done() {
  if (owner) {
    owner->end_job(this);
  } else {
    delete this;
  }
}

void AssetScheme::serve_asset(WebKitURISchemeRequest* request, const char* path) {
  AssetLookup lookup = resolve_asset_key(archive_, path);
  if (lookup.fell_back) g_debug("No asset for %s, falling back to index.html", path);
  std::optional<size_t> size = archive_.uncompressed_size(lookup.key);
  if (size && *size <= kDecodeOnMainThreadLimit) {
    finish_asset_request(request, lookup.key, archive_.read(lookup.key));
    return;
  }
  Job* job = start_job(request);
  job->key = lookup.key;
  // Decompression of the larger assets (the inference runtime is tens of
  // megabytes) would stall the window, so it runs on a worker thread.
  GTask* task = g_task_new(nullptr, job->cancellable.get(), &Job::on_asset_read, job);
  g_task_set_task_data(task, new AssetReadData{&archive_, lookup.key},
                       [](gpointer p) { delete static_cast<AssetReadData*>(p); });
  g_task_run_in_thread(task, read_asset_in_thread);
  g_object_unref(task);
}

void AssetScheme::Job::on_asset_read(GObject*, GAsyncResult* result, gpointer self) {
  auto* job = static_cast<Job*>(self);
  g_autoptr(GError) error = nullptr;
  auto* contents = static_cast<std::string*>(g_task_propagate_pointer(G_TASK(result), &error));
  if (!contents) {
    finish_asset_request(job->request.get(), job->key, make_error(ErrorCode::Io, error->message));
  } else {
    finish_asset_request(job->request.get(), job->key, std::move(*contents));
    delete contents;
  }
  job->done();
}

void AssetScheme::serve_blob(WebKitURISchemeRequest* request, const char* token) {
  if (!origin_allowed(request)) {
    finish_scheme_request_text(request, SOUP_STATUS_FORBIDDEN, "Forbidden");
    return;
  }
  if (method_of(request) != "GET") {
    finish_scheme_request_text(request, SOUP_STATUS_METHOD_NOT_ALLOWED, "Method not allowed");
    return;
  }
  auto bytes = downloads_.take(token);
  if (!bytes) {
    finish_scheme_request_text(request, SOUP_STATUS_NOT_FOUND, "No such blob");
    return;
  }
  finish_scheme_request(request, SOUP_STATUS_OK, std::move(*bytes),
                        {{"Content-Type", "application/octet-stream"}, {"Cache-Control", "no-store"}});
}

void AssetScheme::receive_upload(WebKitURISchemeRequest* request) {
  if (!origin_allowed(request)) {
    finish_scheme_request_text(request, SOUP_STATUS_FORBIDDEN, "Forbidden");
    return;
  }
  if (method_of(request) != "POST") {
    finish_scheme_request_text(request, SOUP_STATUS_METHOD_NOT_ALLOWED, "Method not allowed");
    return;
  }
  if (const char* length = request_header(request, "Content-Length")) {
    if (g_ascii_strtoull(length, nullptr, 10) > kMaxUploadBytes) {
      finish_scheme_request_text(request, SOUP_STATUS_REQUEST_ENTITY_TOO_LARGE, "Upload too large");
      return;
    }
  }
  // Only this path reads a body: WebKit crashes when asked for the body of a
  // Blob or FormData post, and the page sends ArrayBuffers here. FormData
  // always announces itself, so it is turned away before the body is touched.
  const char* type = request_header(request, "Content-Type");
  if (type && g_ascii_strncasecmp(type, "multipart/form-data", strlen("multipart/form-data")) == 0) {
    finish_scheme_request_text(request, SOUP_STATUS_UNSUPPORTED_MEDIA_TYPE, "Send the bytes as an ArrayBuffer");
    return;
  }
  Job* job = start_job(request);
  job->body = adopt_ref(webkit_uri_scheme_request_get_http_body(request));
  if (!job->body) {
    job->finish_upload();
    return;
  }
  job->buffer.resize(kUploadReadSize);
  job->read_next_chunk();
}

void AssetScheme::Job::read_next_chunk() {
  g_input_stream_read_async(body.get(), buffer.data(), buffer.size(), G_PRIORITY_DEFAULT, cancellable.get(),
                            &Job::on_upload_chunk, this);
}

void AssetScheme::Job::on_upload_chunk(GObject* stream, GAsyncResult* result, gpointer self) {
  auto* job = static_cast<Job*>(self);
  g_autoptr(GError) error = nullptr;
  gssize n = g_input_stream_read_finish(G_INPUT_STREAM(stream), result, &error);
  if (n < 0 || !job->owner) {
    finish_scheme_request_text(job->request.get(), SOUP_STATUS_BAD_REQUEST, "Upload failed");
    job->done();
    return;
  }
  if (n == 0) {
    job->finish_upload();
    return;
  }
  if (job->received.size() + static_cast<size_t>(n) > kMaxUploadBytes) {
    finish_scheme_request_text(job->request.get(), SOUP_STATUS_REQUEST_ENTITY_TOO_LARGE, "Upload too large");
    job->done();
    return;
  }
  job->received.append(job->buffer.data(), static_cast<size_t>(n));
  job->read_next_chunk();
}

void AssetScheme::Job::finish_upload() {
  auto token = owner->uploads_.put(std::move(received));
  if (!token) {
    finish_scheme_request_text(request.get(), SOUP_STATUS_INSUFFICIENT_STORAGE, "Too many uploads waiting");
  } else {
    std::string json = "{\"blob\":\"" + *token + "\"}";
    finish_scheme_request(request.get(), SOUP_STATUS_OK, std::move(json),
                          {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}});
  }
  done();
}

}  // namespace ovra
