#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include <png.h>

namespace clinic::test {

// Reads back the PNG files the game writes, with libpng: the file must hold an 8-bit RGBA
// image (libpng checks every chunk CRC and the zlib stream on the way); anything else fails
// with a reason in `error`.
struct DecodedPng {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom
  std::string error;          // empty when the file was read
  bool ok() const { return error.empty(); }

  // (r, g, b, a) of pixel (x, y), y counted from the top.
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
};

inline DecodedPng DecodePng(std::span<const uint8_t> file) {
  DecodedPng out;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (file.empty() || png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) {
    out.error = file.empty() ? "empty file" : image.message;
    png_image_free(&image);
    return out;
  }
  if (image.format != PNG_FORMAT_RGBA) {
    out.error = "not an 8-bit RGBA image (format " + std::to_string(image.format) + ")";
    png_image_free(&image);
    return out;
  }
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
    out.error = image.message;
    png_image_free(&image);
    return out;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba = std::move(rgba);
  return out;
}

}  // namespace clinic::test
