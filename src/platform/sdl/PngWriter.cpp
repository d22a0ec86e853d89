/*
 * Encodes raw RGBA pixels to a PNG in memory with libpng's simplified interface, then puts it on
 * disk by way of a temporary file. Write relies on Encode returning an empty vector for bad sizes
 * as well as for libpng failures. Its failures all pass through one local helper, which fills in
 * the reason if the caller asked for it.
 */
#include "platform/sdl/PngWriter.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>

#include <png.h>

namespace clinic::sdl {

std::vector<uint8_t> PngWriter::Encode(int width, int height, std::span<const uint8_t> rgba) {
  if (width <= 0 || height <= 0) return {};
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  // libpng takes the row stride as a signed 32-bit number, so a longer row would not survive the
  // cast below.
  if (rowBytes > static_cast<size_t>(std::numeric_limits<png_int_32>::max())) return {};
  if (rgba.size() != rowBytes * static_cast<size_t>(height)) return {};

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  // The largest the file can be (incompressible pixels); trimmed to what was written.
  std::vector<uint8_t> out(PNG_IMAGE_PNG_SIZE_MAX(image));
  // Goes in as the room available and comes back as the number of bytes written.
  png_alloc_size_t size = out.size();
  const bool ok = png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(),
                                            static_cast<png_int_32>(rowBytes), nullptr) != 0;
  png_image_free(&image);
  if (!ok || size > out.size()) return {};
  out.resize(size);
  return out;
}

bool PngWriter::Write(const std::filesystem::path& file, int width, int height, std::span<const uint8_t> rgba,
                      std::string* error) {
  const auto fail = [&](std::string why) {
    if (error != nullptr) *error = std::move(why);
    return false;
  };
  const std::vector<uint8_t> png = Encode(width, height, rgba);
  if (png.empty()) return fail("the picture could not be encoded");
  std::filesystem::path partial = file;
  partial += ".tmp";
  std::error_code ec;
  {
    // A stream need not set errno, so it is cleared first: a value other than 0 then dates from
    // this attempt, and 0 selects the fixed text.
    errno = 0;
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) return fail(errno != 0 ? std::strerror(errno) : "cannot open " + partial.string());
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffered bytes, so a full disk may show up only now. The stream is
    // tested after this for that reason.
    out.close();
    if (!out) {
      const std::string why = errno != 0 ? std::strerror(errno) : "cannot write " + partial.string();
      std::filesystem::remove(partial, ec);
      return fail(why);
    }
  }
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    // Taken before the remove, which overwrites ec.
    const std::string why = ec.message();
    std::filesystem::remove(partial, ec);
    return fail(why);
  }
  return true;
}

}  // namespace clinic::sdl
