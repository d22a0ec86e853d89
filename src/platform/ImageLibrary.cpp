/*
 * Holds named RGBA pictures in one library instance. Set checks and stores a picture, Find lends a
 * pointer to it, and replacing, Remove or Clear destroys it, which ends the life of such pointers.
 * Slot numbers outlive the pictures: neither Remove nor Clear touches slots_, so a name set again
 * gets its old slot.
 */
#include "platform/ImageLibrary.h"

#include <algorithm>

#include "platform/Statics.h"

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
  if (name.empty() || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
  // Four bytes per pixel: a 2 × 3 picture needs exactly 24.
  if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return false;
  auto picture = std::make_unique<Picture>();
  picture->name = std::string(name);
  picture->width = width;
  picture->height = height;
  picture->rgba = std::move(rgba);
  // The counter is shared by the whole library, so a replaced picture gets a new version.
  picture->version = ++nextVersion_;
  const auto slot = std::find(slots_.begin(), slots_.end(), name);
  picture->slot = static_cast<uint32_t>(slot - slots_.begin());
  if (slot == slots_.end()) slots_.emplace_back(name);
  if (auto it = byName_.find(name); it != byName_.end()) {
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

const ImageLibrary::Picture* ImageLibrary::Find(std::string_view name) const {
  const auto it = byName_.find(name);
  return it != byName_.end() ? it->second.get() : nullptr;
}

void ImageLibrary::Clear() { byName_.clear(); }

}  // namespace clinic
