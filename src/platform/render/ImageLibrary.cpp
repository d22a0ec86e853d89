/*
 * Keeps named pictures in one process-wide map, with pixels given at once or drawn later by a
 * painter. Set and SetPainted both go through Add, which hands out the version and slot. Find runs
 * a painter still waiting, while Peek leaves it.
 */
#include "platform/render/ImageLibrary.h"

#include <algorithm>

#include "platform/base/Statics.h"

namespace clinic {
namespace {
void ResetImages() { ImageLibrary::Instance().Clear(); }
[[maybe_unused]] const bool registered = Statics::Register(&ResetImages);
}  // namespace

ImageLibrary& ImageLibrary::Instance() {
  static ImageLibrary library;
  return library;
}

bool ImageLibrary::Set(std::string_view name, int width, int height, std::vector<uint8_t> rgba) {
  // Widened before multiplying, so the product can't overflow an int. Sizes below 1 that get past
  // this are turned down by Add.
  if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return false;
  return Add(name, width, height, std::move(rgba), {});
}

bool ImageLibrary::SetPainted(std::string_view name, int width, int height, Painter paint) {
  if (!paint) return false;
  return Add(name, width, height, {}, std::move(paint));
}

bool ImageLibrary::Add(std::string_view name, int width, int height, std::vector<uint8_t> rgba, Painter paint) {
  if (name.empty() || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
  auto picture = std::make_unique<Picture>();
  picture->name = std::string(name);
  picture->width = width;
  picture->height = height;
  picture->rgba = std::move(rgba);
  picture->paint = std::move(paint);
  picture->version = ++nextVersion_;
  // Names are never taken out of slots_, so a returning name finds its old slot. A new one gets
  // the current count: 3 after slots 0 to 2.
  const auto slot = std::find(slots_.begin(), slots_.end(), name);
  picture->slot = static_cast<uint32_t>(slot - slots_.begin());
  if (slot == slots_.end()) slots_.emplace_back(name);
  if (auto it = byName_.find(name); it != byName_.end()) {
    // Frees the old Picture, and pointers to it from Find or Peek end here.
    it->second = std::move(picture);
  } else {
    byName_.emplace(std::string(name), std::move(picture));
  }
  return true;
}

bool ImageLibrary::Remove(std::string_view name) {
  const auto it = byName_.find(name);
  if (it == byName_.end()) return false;
  byName_.erase(it);
  return true;
}

const ImageLibrary::Picture* ImageLibrary::Peek(std::string_view name) const {
  const auto it = byName_.find(name);
  return it != byName_.end() ? it->second.get() : nullptr;
}

const ImageLibrary::Picture* ImageLibrary::Find(std::string_view name) const {
  const auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  Picture& picture = *it->second;
  if (picture.paint) {
    // Drawn on first use; the pixels are what the painter always draws, so the version
    // handed out when the image was set stays right.
    std::vector<uint8_t> rgba = picture.paint();
    // Cleared only after the painter returned; one that throws stays set and runs again at the
    // next lookup.
    picture.paint = nullptr;
    const size_t bytes = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4;
    if (rgba.size() != bytes) rgba.assign(bytes, 0);
    picture.rgba = std::move(rgba);
  }
  return &picture;
}

void ImageLibrary::Clear() { byName_.clear(); }

}  // namespace clinic
