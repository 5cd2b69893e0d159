/*
 * Builds an archive in one pass. Each entry's local header, name and data go to the output, while
 * a matching central-directory record holding that header's offset is built apart. The central
 * directory and the end record follow the last entry. All numbers are written little-endian, with
 * sizes and offsets in 32 bits and no ZIP64 records, and every entry uses method 0 with equal
 * compressed and stored sizes.
 */
#pragma once
// Zip archives written byte by byte (entries stored, not compressed), for the fields an
// archive writer would not let a test choose: raw DOS stamps, unflagged 8-bit names, the
// host byte and external attributes.

#include <cstdint>
#include <string>
#include <vector>

namespace zv::testing {

struct RawZipEntry {
  std::string name;  // bytes as stored
  std::string data;
  uint16_t dos_date = 0x5021;  // 1 Jan 2020
  uint16_t dos_time = 0;
  bool utf8_flag = false;
  uint8_t host = 3;            // 0 DOS, 3 Unix
  // The Unix mode sits in the high 16 bits of the external attributes.
  uint32_t external = 0100644u << 16;
};

// A bitwise reflected CRC-32, the checksum zip headers carry. For empty data it returns 0.
inline uint32_t RawZipCrc32(const std::string& data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : data) {
    crc ^= b;
    // 0u − (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline std::string RawZip(const std::vector<RawZipEntry>& entries) {
  // Appends the low `bytes` bytes of v, least significant first.
  const auto put = [](std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  std::string out, central;
  for (const RawZipEntry& e : entries) {
    // Taken before the local header is written, since the central record must point at that
    // header.
    const uint32_t offset = static_cast<uint32_t>(out.size());
    const uint32_t crc = RawZipCrc32(e.data);
    const uint16_t flags = e.utf8_flag ? 0x0800 : 0;
    put(out, 0x04034b50, 4);
    put(out, 20, 2);
    put(out, flags, 2);
    put(out, 0, 2);  // stored
    put(out, e.dos_time, 2);
    put(out, e.dos_date, 2);
    put(out, crc, 4);
    put(out, static_cast<uint32_t>(e.data.size()), 4);
    put(out, static_cast<uint32_t>(e.data.size()), 4);
    put(out, static_cast<uint32_t>(e.name.size()), 2);
    put(out, 0, 2);
    out += e.name;
    out += e.data;
    put(central, 0x02014b50, 4);
    // Version made by: the host byte in the high half, 20 in the low half.
    put(central, (uint32_t{e.host} << 8) | 20, 2);
    put(central, 20, 2);
    put(central, flags, 2);
    put(central, 0, 2);
    put(central, e.dos_time, 2);
    put(central, e.dos_date, 2);
    put(central, crc, 4);
    put(central, static_cast<uint32_t>(e.data.size()), 4);
    put(central, static_cast<uint32_t>(e.data.size()), 4);
    put(central, static_cast<uint32_t>(e.name.size()), 2);
    // Extra field length, comment length, start disk and internal attributes, all zero.
    put(central, 0, 2);
    put(central, 0, 2);
    put(central, 0, 2);
    put(central, 0, 2);
    put(central, e.external, 4);
    put(central, offset, 4);
    central += e.name;
  }
  // The central directory starts right after the last entry's data.
  const uint32_t cd_offset = static_cast<uint32_t>(out.size());
  out += central;
  put(out, 0x06054b50, 4);
  put(out, 0, 2);
  put(out, 0, 2);
  // The entry count appears twice, once for this disk and once in total.
  put(out, static_cast<uint32_t>(entries.size()), 2);
  put(out, static_cast<uint32_t>(entries.size()), 2);
  put(out, static_cast<uint32_t>(central.size()), 4);
  put(out, cd_offset, 4);
  put(out, 0, 2);
  return out;
}

}  // namespace zv::testing
