#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/sdl/PngWriter.h"

namespace clinic::test {

// Reads back the PNG files the game writes: 8-bit RGBA, no interlace, filter 0, and a
// zlib stream of stored deflate blocks only. Every chunk CRC, the block lengths and the
// Adler-32 trailer are checked; anything else fails with a reason in `error`.
struct DecodedPng {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom
  int storedBlocks = 0;
  std::string error;          // empty when the file was read
  bool ok() const { return error.empty(); }

  // (r, g, b, a) of pixel (x, y), y counted from the top.
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
};

inline DecodedPng DecodePng(std::span<const uint8_t> file) {
  DecodedPng out;
  const auto fail = [&](std::string why) {
    out.error = std::move(why);
    return out;
  };
  const auto u32 = [&](size_t at) {
    return (uint32_t{file[at]} << 24) | (uint32_t{file[at + 1]} << 16) | (uint32_t{file[at + 2]} << 8) | file[at + 3];
  };
  static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || !std::equal(std::begin(kSignature), std::end(kSignature), file.begin())) return fail("signature");

  std::vector<uint8_t> z;
  bool header = false, end = false;
  for (size_t at = 8; !end;) {
    if (at + 12 > file.size()) return fail("truncated chunk");
    const uint32_t length = u32(at);
    if (at + 12 + length > file.size()) return fail("chunk past the end");
    const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
    const auto body = file.subspan(at + 8, length);
    if (sdl::PngWriter::Crc32(file.subspan(at + 4, length + 4)) != u32(at + 8 + length)) return fail("CRC of " + type);
    if (type == "IHDR") {
      if (length != 13) return fail("IHDR length");
      out.width = static_cast<int>(u32(at + 8));
      out.height = static_cast<int>(u32(at + 12));
      if (body[8] != 8 || body[9] != 6 || body[10] != 0 || body[11] != 0 || body[12] != 0) return fail("IHDR format");
      header = true;
    } else if (type == "IDAT") {
      z.insert(z.end(), body.begin(), body.end());
    } else if (type == "IEND") {
      end = true;
    } else {
      return fail("unexpected chunk " + type);
    }
    at += 12 + length;
  }
  if (!header) return fail("no IHDR");

  if (z.size() < 6) return fail("zlib stream too short");
  if ((z[0] & 0x0F) != 8 || ((z[0] << 8) | z[1]) % 31 != 0 || (z[1] & 0x20) != 0) return fail("zlib header");
  std::vector<uint8_t> raw;
  size_t at = 2;
  for (bool last = false; !last;) {
    if (at + 5 > z.size()) return fail("truncated block");
    last = (z[at] & 1) != 0;
    if ((z[at] >> 1) != 0) return fail("not a stored block");
    const uint16_t len = static_cast<uint16_t>(z[at + 1] | (z[at + 2] << 8));
    const uint16_t nlen = static_cast<uint16_t>(z[at + 3] | (z[at + 4] << 8));
    if (static_cast<uint16_t>(~len) != nlen) return fail("LEN / NLEN");
    at += 5;
    if (at + len > z.size()) return fail("block past the end");
    raw.insert(raw.end(), z.begin() + static_cast<std::ptrdiff_t>(at), z.begin() + static_cast<std::ptrdiff_t>(at + len));
    at += len;
    ++out.storedBlocks;
  }
  if (at + 4 != z.size()) return fail("bytes after the last block");
  const uint32_t adler = (uint32_t{z[at]} << 24) | (uint32_t{z[at + 1]} << 16) | (uint32_t{z[at + 2]} << 8) | z[at + 3];
  if (adler != sdl::PngWriter::Adler32(raw)) return fail("Adler-32");

  const size_t row = static_cast<size_t>(out.width) * 4;
  if (raw.size() != (row + 1) * static_cast<size_t>(out.height)) return fail("image data size");
  out.rgba.reserve(row * static_cast<size_t>(out.height));
  for (size_t y = 0; y < static_cast<size_t>(out.height); ++y) {
    if (raw[y * (row + 1)] != 0) return fail("row filter");
    const auto begin = raw.begin() + static_cast<std::ptrdiff_t>(y * (row + 1) + 1);
    out.rgba.insert(out.rgba.end(), begin, begin + static_cast<std::ptrdiff_t>(row));
  }
  return out;
}

}  // namespace clinic::test
