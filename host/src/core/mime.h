// The Content-Type served for an asset.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace ovra {

// By the path's extension (case-insensitive); text types carry
// "; charset=utf-8". An unknown extension sniffs the content's leading
// bytes, and what cannot be recognised is "application/octet-stream".
std::string mime_type_for(std::string_view path, std::span<const std::byte> content);

// The type recognised from content alone, or an empty string.
std::string sniff_mime_type(std::span<const std::byte> content);

}  // namespace ovra
