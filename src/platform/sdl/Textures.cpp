/*
 * Mirrors library images on the GPU and adds two generated pictures. Init makes those two and has
 * to run first, since Image falls back to the white one and Particle to the disc. Image compares
 * the version stored for a slot with the library's and uploads again when they differ, so a
 * returned texture name can be deleted by a later call for the same slot.
 */
#include "platform/sdl/Textures.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ImageLibrary.h"
#include "platform/render/ParticleSystem.h"

namespace clinic::sdl {
namespace {

GLuint Make(int width, int height, const uint8_t* rgba, bool smooth) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The mipmap filter chosen above needs the full chain; without it the texture would be
  // incomplete and sample as black.
  if (smooth) glGenerateMipmap(GL_TEXTURE_2D);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

}  // namespace

Textures::~Textures() {
  for (const Copy& c : copies_) {
    if (c.texture != 0) glDeleteTextures(1, &c.texture);
  }
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &disc_);
}

bool Textures::Init() {
  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = Make(1, 1, white, false);
  // White, its alpha falling smoothly from the middle to nothing at the rim.
  constexpr int kDisc = 32;
  std::vector<uint8_t> disc(kDisc * kDisc * 4, 255);
  for (int y = 0; y < kDisc; ++y) {
    for (int x = 0; x < kDisc; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kDisc * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / kDisc * 2.0f - 1.0f;
      // The clamp gives the corners alpha 0. Unclamped, the first pixel has r about 1.37 and the
      // curve, rising again past 1, would give it alpha 196.
      const float r = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
      const float a = (1.0f - r * r) * (1.0f - r * r);
      disc[static_cast<size_t>(y * kDisc + x) * 4 + 3] = static_cast<uint8_t>(std::lround(255.0f * a));
    }
  }
  disc_ = Make(kDisc, kDisc, disc.data(), true);
  return white_ != 0 && disc_ != 0;
}

GLuint Textures::Image(std::string_view name, bool* found) {
  const ImageLibrary::Picture* picture = name.empty() ? nullptr : ImageLibrary::Instance().Find(name);
  if (found) *found = picture != nullptr;
  if (picture == nullptr) return white_;
  // Growing comes before taking the reference, because resize may move the copies.
  if (picture->slot >= copies_.size()) copies_.resize(picture->slot + 1);
  Copy& copy = copies_[picture->slot];
  if (copy.version != picture->version) {
    if (copy.texture != 0) glDeleteTextures(1, &copy.texture);
    copy.texture = Make(picture->width, picture->height, picture->rgba.data(), true);
    copy.version = picture->version;
    ++uploads_;
  }
  return copy.texture;
}

GLuint Textures::Particle() {
  bool found = false;
  // Image gives white for a missing picture, which would draw as solid squares, so found decides.
  const GLuint texture = Image(ParticleSystem::kImage, &found);
  return found ? texture : disc_;
}

}  // namespace clinic::sdl
