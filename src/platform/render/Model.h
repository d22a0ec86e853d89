#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace clinic {

// A thing's look made of parts, authored once and drawn wherever a ModelRenderer shows it
// (every bed of the clinic is one model). A part is a primitive shape or a Mesh of `size`
// (its extent), turned by `rotation` about its centre and centred at `offset` in the
// model's space, in a colour of its own or in one of the renderer's tints.
//
// The parts are authored the first time they are asked for, which only the renderer does:
// a run without a window never builds a model.
class Model {
 public:
  struct Part {
    uint32_t mesh = 0;  // a PrimitiveShape, or a Mesh's id
    glm::vec3 size{1.0f};
    glm::vec3 offset{0.0f};
    glm::quat rotation = glm::identity<glm::quat>();
    glm::vec4 color{1.0f};
    int8_t tint = -1;  // which of the renderer's tints multiplies the colour; -1: none
    bool castShadows = true;

    // Chained settings for authoring.
    Part& Turn(const glm::vec3& eulerDegrees);
    Part& Tint(int slot) {
      tint = static_cast<int8_t>(slot);
      return *this;
    }
    Part& NoShadow() {
      castShadows = false;
      return *this;
    }
  };
  static constexpr int kTints = 4;

  using Author = std::function<void(Model&)>;
  Model(std::string name, Author author) : name_(std::move(name)), author_(std::move(author)) {}
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<Part>& parts() const;
  bool authored() const { return authored_; }
  // How many times any model's parts have been asked for since the program began: the
  // renderer asks each frame for what it draws, nothing else should.
  static uint64_t PartsAsked() { return partsAsked_; }

  // Authoring, inside the author function.
  Part& Add(PrimitiveShape shape, const glm::vec3& size, const glm::vec3& offset, const glm::vec4& color);
  Part& Add(const Mesh& mesh, const glm::vec3& size, const glm::vec3& offset, const glm::vec4& color);
  // A box of `size` whose edges are cut `bevel` metres wide (the same on every edge however
  // the box is stretched).
  Part& BevelBox(const glm::vec3& size, float bevel, const glm::vec3& offset, const glm::vec4& color);
  // An upright cylinder `diameter` across and `height` tall whose rims are rounded off
  // `round` metres; smooth round its side.
  Part& RoundCylinder(float diameter, float height, float round, const glm::vec3& offset, const glm::vec4& color);
  // A lumpy flat-faced ball (see MeshData::Blob) `size` across.
  Part& Blob(const glm::vec3& size, uint32_t seed, float roughness, const glm::vec3& offset, const glm::vec4& color);
  // Every part of `other`, turned by `rotation` and scaled by `scale` about the model's
  // origin, then moved by `offset`. The other model's own tints stay its tint slots.
  void Include(const Model& other, const glm::vec3& offset, const glm::quat& rotation = glm::identity<glm::quat>(),
               float scale = 1.0f);

  // The ball around the model's origin that holds every part (worked out once, when the
  // model is authored).
  float radius() const;

 private:
  std::string name_;
  Author author_;
  mutable std::vector<Part> parts_;
  mutable bool authored_ = false;
  mutable bool authoring_ = false;
  mutable float radius_ = 0.0f;
  static inline uint64_t partsAsked_ = 0;
};

}  // namespace clinic
