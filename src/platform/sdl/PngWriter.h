#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace clinic::sdl {

// Screenshots as PNG files, written without a compression library: the image data goes
// into stored (uncompressed) deflate blocks, which every PNG reader accepts. Files are
// about as large as the raw pixels; that is fine for test and CI pictures.
class PngWriter {
 public:
  // An 8-bit RGBA image, rows top to bottom, `width * height * 4` bytes. Returns the whole
  // file; an empty vector when the sizes do not match the pixels or are zero.
  static std::vector<uint8_t> Encode(int width, int height, std::span<const uint8_t> rgba);
  // Encode, then write the file; false (and nothing half-written left behind) on failure.
  static bool Write(const std::filesystem::path& file, int width, int height, std::span<const uint8_t> rgba);

  // The checksums the format uses: CRC-32 (ISO 3309, as in zlib and PNG chunks) and
  // Adler-32 (the zlib stream's trailer). `previous` continues a running value.
  static uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t previous = 0);
  static uint32_t Adler32(std::span<const uint8_t> bytes, uint32_t previous = 1);

  // The most bytes one stored deflate block holds.
  static constexpr size_t kStoredBlockMax = 65535;
};

}  // namespace clinic::sdl
