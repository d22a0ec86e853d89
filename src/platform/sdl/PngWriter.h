#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace clinic::sdl {

// Screenshots as PNG files, compressed with libpng (zlib's default level): 8-bit RGBA, rows
// top to bottom as given.
class PngWriter {
 public:
  // An 8-bit RGBA image, rows top to bottom, `width * height * 4` bytes. Returns the whole
  // file; an empty vector when the sizes do not match the pixels or are zero.
  static std::vector<uint8_t> Encode(int width, int height, std::span<const uint8_t> rgba);
  // Encode, then write the file: first to `file` + ".tmp", renamed over `file` once
  // complete, so a failure never leaves a half-written picture in place of an earlier one.
  // False on failure, with the reason in `error` when given, and no file left behind.
  static bool Write(const std::filesystem::path& file, int width, int height, std::span<const uint8_t> rgba,
                    std::string* error = nullptr);
};

}  // namespace clinic::sdl
