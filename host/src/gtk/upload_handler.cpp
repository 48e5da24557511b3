/*
 * Accepts POSTed bytes on the internal scheme, parks them in the blob store and answers with a
 * JSON token. handle turns requests away by origin, method, announced length and multipart type.
 * It then starts a ReceiveJob that reads the body into memory one chunk per callback and finishes
 * with the token or an error. The job ends in done(), which deletes it.
 */
#include "upload_handler.h"

#include <libsoup/soup.h>

#include <cstring>
#include <string>

#include "scheme_request.h"
#include "scheme_response.h"

namespace ovra {

namespace {

// Each read asks for up to 1 MiB into the job's reusable buffer.
constexpr gsize kUploadReadSize = 1u << 20;

}  // namespace

// A body being read from WebKit's stream, one chunk per main-loop turn.
struct UploadHandler::ReceiveJob : SchemeJob {
  BlobStore* uploads = nullptr;  // the handler's; used only while it lives
  GObjectPtr<GInputStream> body;
  std::string received;
  std::string buffer;

  static void on_chunk(GObject* stream, GAsyncResult* result, gpointer self);
  void read_next_chunk();
  void finish();
};

void UploadHandler::handle(WebKitURISchemeRequest* request) {
  if (!request_origin_is_app(request)) {
    finish_scheme_request_text(request, SOUP_STATUS_FORBIDDEN, "Forbidden");
    return;
  }
  if (request_method(request) != "POST") {
    finish_scheme_request_text(request, SOUP_STATUS_METHOD_NOT_ALLOWED, "Method not allowed");
    return;
  }
  if (const char* length = request_header(request, "Content-Length")) {
    // Only an announced length can be refused here. A missing header skips this check, and an
    // unparsable one reads as 0; the limit is enforced again while reading.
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
  // The job takes its own reference to the request and stays listed, so destroying the handler
  // cancels its read.
  auto* job = jobs_.start<ReceiveJob>(request);
  job->uploads = &uploads_;
  job->body = adopt_ref(webkit_uri_scheme_request_get_http_body(request));
  if (!job->body) {
    // No body stream means an empty upload, which is stored like any other.
    job->finish();
    return;
  }
  job->buffer.resize(kUploadReadSize);
  job->read_next_chunk();
}

void UploadHandler::ReceiveJob::read_next_chunk() {
  // The job itself is the user data; it lives until done() deletes it in on_chunk or finish.
  g_input_stream_read_async(body.get(), buffer.data(), buffer.size(), G_PRIORITY_DEFAULT, cancellable.get(),
                            &ReceiveJob::on_chunk, this);
}

void UploadHandler::ReceiveJob::on_chunk(GObject* stream, GAsyncResult* result, gpointer self) {
  auto* job = static_cast<ReceiveJob*>(self);
  g_autoptr(GError) error = nullptr;
  gssize n = g_input_stream_read_finish(G_INPUT_STREAM(stream), result, &error);
  // A read cancelled because the handler went away fails here or finds no owner. Either way the
  // request is answered without touching the blob store.
  if (n < 0 || !job->has_owner()) {
    finish_scheme_request_text(job->request.get(), SOUP_STATUS_BAD_REQUEST, "Upload failed");
    job->done();
    return;
  }
  if (n == 0) {
    job->finish();
    return;
  }
  // Checked before appending, so received never grows past kMaxUploadBytes.
  if (job->received.size() + static_cast<size_t>(n) > kMaxUploadBytes) {
    finish_scheme_request_text(job->request.get(), SOUP_STATUS_REQUEST_ENTITY_TOO_LARGE, "Upload too large");
    job->done();
    return;
  }
  job->received.append(job->buffer.data(), static_cast<size_t>(n));
  job->read_next_chunk();
}

void UploadHandler::ReceiveJob::finish() {
  auto token = uploads->put(std::move(received));
  // When put gives no token, the request is still answered, with a storage error.
  if (!token) {
    finish_scheme_request_text(request.get(), SOUP_STATUS_INSUFFICIENT_STORAGE, "Too many uploads waiting");
  } else {
    std::string json = "{\"blob\":\"" + *token + "\"}";
    finish_scheme_request(request.get(), SOUP_STATUS_OK, std::move(json),
                          {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}});
  }
  // Deletes this job, so nothing may touch its members afterwards.
  done();
}

}  // namespace ovra
