#include "scheme_response.h"

#include <libsoup/soup.h>

#include "gobject_ptr.h"

namespace ovra {

GBytes* bytes_from_string(std::string text) {
  auto* owned = new std::string(std::move(text));
  return g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer data) { delete static_cast<std::string*>(data); }, owned);
}

void finish_scheme_request(WebKitURISchemeRequest* request, guint status, std::string body, HeaderList headers) {
  gint64 length = static_cast<gint64>(body.size());
  g_autoptr(GBytes) bytes = bytes_from_string(std::move(body));
  g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
  auto response = adopt_ref(webkit_uri_scheme_response_new(stream, length));
  webkit_uri_scheme_response_set_status(response.get(), status, soup_status_get_phrase(status));
  SoupMessageHeaders* map = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : headers) {
    soup_message_headers_append(map, name, std::string(value).c_str());
    // Navigations take the type from the response itself, not the header
    // map: without it an extension-less path like "/stats" is guessed to be
    // a download and the page never changes.
    if (g_ascii_strcasecmp(name, "Content-Type") == 0) {
      std::string_view type(value);
      std::string essence(type.substr(0, type.find(';')));
      webkit_uri_scheme_response_set_content_type(response.get(), essence.c_str());
    }
  }
  // The response takes over the header map.
  webkit_uri_scheme_response_set_http_headers(response.get(), map);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void finish_scheme_request_text(WebKitURISchemeRequest* request, guint status, std::string_view text) {
  finish_scheme_request(request, status, std::string(text),
                        {{"Content-Type", "text/plain; charset=utf-8"}, {"Cache-Control", "no-store"}});
}

}  // namespace ovra
