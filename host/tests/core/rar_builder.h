// Writes RAR 4 archives of stored (uncompressed) entries, for tests of the
// archive reader: no RAR writer is packaged for this system, and stored
// entries need nothing but headers with their checksums.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ovra::testing {

struct RarEntry {
  std::string name;
  std::string data;
  bool directory = false;
  // Marks the entry's data as password-protected. The bytes are written as
  // they are; a reader must refuse them before it looks.
  bool encrypted = false;
};

struct RarOptions {
  // Marks every header after the archive header as encrypted.
  bool encrypted_headers = false;
};

inline uint32_t crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

namespace rar_detail {

inline void put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

inline void put32(std::string& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// A block: its CRC (the low 16 bits of the CRC-32 of everything after the
// CRC field) and the rest of its header.
inline std::string block(std::string_view header_after_crc) {
  std::string out;
  put16(out, crc32(header_after_crc) & 0xFFFF);
  out += header_after_crc;
  return out;
}

}  // namespace rar_detail

inline std::string build_rar(const std::vector<RarEntry>& entries, RarOptions options = {}) {
  using namespace rar_detail;
  constexpr uint32_t kLongBlock = 0x8000;
  constexpr uint32_t kFilePassword = 0x0004;
  constexpr uint32_t kDirectoryWindow = 0x00E0;
  constexpr uint32_t kArchivePassword = 0x0080;
  constexpr uint32_t kDosFileAttribute = 0x20;
  constexpr uint32_t kDosDirectoryAttribute = 0x10;
  constexpr uint32_t kJanuaryFirst1980 = 0x00210000;  // DOS date and time

  std::string out("Rar!\x1A\x07\x00", 7);

  std::string main;
  main += '\x73';
  put16(main, options.encrypted_headers ? kArchivePassword : 0);
  put16(main, 13);
  put16(main, 0);
  put32(main, 0);
  out += block(main);

  for (const RarEntry& entry : entries) {
    uint32_t flags = kLongBlock;
    if (entry.encrypted) flags |= kFilePassword;
    if (entry.directory) flags |= kDirectoryWindow;
    std::string header;
    header += '\x74';
    put16(header, flags);
    put16(header, static_cast<uint32_t>(32 + entry.name.size()));
    put32(header, static_cast<uint32_t>(entry.data.size()));  // packed size
    put32(header, static_cast<uint32_t>(entry.data.size()));  // unpacked size
    header += '\x00';                                         // written on MS-DOS
    put32(header, crc32(entry.data));
    put32(header, kJanuaryFirst1980);
    header += '\x14';  // needs version 2.0 to extract
    header += '\x30';  // stored
    put16(header, static_cast<uint32_t>(entry.name.size()));
    put32(header, entry.directory ? kDosDirectoryAttribute : kDosFileAttribute);
    header += entry.name;
    out += block(header);
    out += entry.data;
  }

  std::string end;
  end += '\x7B';
  put16(end, 0x4000);
  put16(end, 7);
  out += block(end);
  return out;
}

}  // namespace ovra::testing
