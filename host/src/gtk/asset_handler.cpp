#include "asset_handler.h"

#include <libsoup/soup.h>

#include <optional>
#include <span>
#include <string>

#include "asset_path.h"
#include "mime.h"
#include "scheme_request.h"
#include "scheme_response.h"

namespace ovra {

namespace {

// Served with every HTML document. Scripts and workers come only from the
// archive: never blob: URLs, which is what a book's own script files become
// in the reader, and book frames inherit this policy. Plugins and <base>
// rewrites are off, and no other page may frame the app.
constexpr std::string_view kDocumentPolicy =
    "object-src 'none'; script-src 'self' 'wasm-unsafe-eval'; "
    "worker-src 'self'; base-uri 'self'; frame-ancestors 'self'";

// Small assets decode in well under a millisecond, so they are answered at
// once: the start page's document, script and stylesheet then wait for no
// thread hand-off and no further turns of a main loop that is busy with the
// window at that moment.
constexpr size_t kDecodeOnMainThreadLimit = 512 * 1024;

bool is_html(std::string_view mime) { return mime.starts_with("text/html"); }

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
    finish_scheme_request(
        request, SOUP_STATUS_OK, std::move(body),
        {{"Content-Type", mime}, {"Content-Security-Policy", kDocumentPolicy}, {"X-Ovra-Asset", key}});
  } else {
    finish_scheme_request(request, SOUP_STATUS_OK, std::move(body), {{"Content-Type", mime}, {"X-Ovra-Asset", key}});
  }
}

}  // namespace

// A large asset being decompressed on a worker thread.
struct AssetHandler::ReadJob : SchemeJob {
  std::string key;

  static void on_read(GObject*, GAsyncResult* result, gpointer self);
};

void AssetHandler::handle(WebKitURISchemeRequest* request, const char* path) {
  std::string method = request_method(request);
  if (method != "GET" && method != "HEAD") {
    finish_scheme_request_text(request, SOUP_STATUS_METHOD_NOT_ALLOWED, "Method not allowed");
    return;
  }
  AssetLookup lookup = resolve_asset_key(archive_, path);
  if (lookup.fell_back) g_debug("No asset for %s, falling back to index.html", path);
  std::optional<size_t> size = archive_.uncompressed_size(lookup.key);
  if (size && *size <= kDecodeOnMainThreadLimit) {
    finish_asset_request(request, lookup.key, archive_.read(lookup.key));
    return;
  }
  auto* job = jobs_.start<ReadJob>(request);
  job->key = lookup.key;
  // Decompression of the larger assets (the inference runtime is tens of
  // megabytes) would stall the window, so it runs on a worker thread.
  GTask* task = g_task_new(nullptr, job->cancellable.get(), &ReadJob::on_read, job);
  g_task_set_task_data(task, new AssetReadData{&archive_, lookup.key},
                       [](gpointer p) { delete static_cast<AssetReadData*>(p); });
  g_task_run_in_thread(task, read_asset_in_thread);
  g_object_unref(task);
}

void AssetHandler::ReadJob::on_read(GObject*, GAsyncResult* result, gpointer self) {
  auto* job = static_cast<ReadJob*>(self);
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

}  // namespace ovra
