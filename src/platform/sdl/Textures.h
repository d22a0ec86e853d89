#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <epoxy/gl.h>

namespace clinic::sdl {

// The GPU copies of the ImageLibrary's images, kept by the library's slots and uploaded
// again when an image's version changes; plus two built-in pictures: plain white (flat
// colour) and a soft disc (particles, when the library has no particle image).
class Textures {
 public:
  Textures() = default;
  Textures(const Textures&) = delete;
  Textures& operator=(const Textures&) = delete;
  ~Textures();

  // Needs the GL context current.
  bool Init();

  // The texture of the library image `name`; white (flat) when there is none or the name
  // is empty. `found` tells which.
  GLuint Image(std::string_view name, bool* found = nullptr);
  GLuint white() const { return white_; }
  // The particles' picture: the library's ParticleSystem::kImage, else the soft disc.
  GLuint Particle();

  uint64_t uploads() const { return uploads_; }  // images sent to the GPU since Init

 private:
  struct Copy {
    GLuint texture = 0;
    uint64_t version = 0;
  };
  std::vector<Copy> copies_;  // by library slot
  GLuint white_ = 0, disc_ = 0;
  uint64_t uploads_ = 0;
};

}  // namespace clinic::sdl
