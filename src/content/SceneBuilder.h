#pragma once

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "content/FigureLook.h"
#include "platform/scene/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/Scene.h"

namespace clinic::content {

// The small builder the scenes are written with: named objects placed in the world, and
// the few kinds of level geometry every scene has.
class SceneBuilder {
 public:
  explicit SceneBuilder(Scene& scene) : scene_(scene) {}

  Scene& scene() { return scene_; }

  GameObject& Object(std::string name, glm::vec3 position = glm::vec3(0.0f), GameObject* parent = nullptr);
  GameObject& Object(std::string name, glm::vec3 position, glm::quat rotation, GameObject* parent = nullptr);

  // A walkable floor slab whose top face is at `top`: a box collider tagged and layered
  // `surface` ("Ground", "Water"); ground also becomes nav-mesh floor.
  GameObject& Floor(std::string name, glm::vec2 minXZ, glm::vec2 maxXZ, const std::string& surface, float top,
                    glm::vec4 color, GameObject* parent = nullptr);
  // A straight wall from `from` to `to` on the floor: a solid box the nav-mesh avoids.
  GameObject& Wall(std::string name, glm::vec2 from, glm::vec2 to, glm::vec4 color, GameObject* parent = nullptr,
                   float height = 3.0f, float thickness = 0.3f);
  // A piece of furniture standing on the floor: a solid box footprint, turned `yaw`
  // degrees about the vertical, that walkers go around.
  GameObject& Block(std::string name, glm::vec3 position, glm::vec3 size, glm::vec4 color, float yaw = 0.0f,
                    GameObject* parent = nullptr);
  // The same footprint with nothing drawn, for a thing whose look is a model.
  GameObject& Solid(std::string name, glm::vec3 position, glm::vec3 size, float yaw = 0.0f,
                    GameObject* parent = nullptr);
  // A round obstacle (tree, rock, bin).
  GameObject& Post(std::string name, glm::vec3 position, float radius, float height, glm::vec4 color,
                   PrimitiveShape look = PrimitiveShape::Cylinder, GameObject* parent = nullptr);

  // A drawn shape on `object` (no collision): `size` across, centred at `offset`.
  MeshRenderer& Shape(GameObject& object, PrimitiveShape shape, glm::vec3 size, glm::vec4 color,
                      glm::vec3 offset = glm::vec3(0.0f));
  // Shows `model` on `object` (no collision).
  ModelRenderer& Look(GameObject& object, const clinic::Model& model);
  // A flat patch of colour lying on the floor (paths, tiles, rugs).
  GameObject& Patch(std::string name, glm::vec2 minXZ, glm::vec2 maxXZ, glm::vec4 color, float height = 0.01f,
                    GameObject* parent = nullptr);
  // A figure of primitives dressed as `look` says, its feet at `parent`'s origin: under
  // "Body" (the torso) the "Head" with a nose that shows which way it faces (and its "Hair"
  // or "Cap"), the "LeftArm" and "RightArm" hanging from the shoulders with a "Hand" each,
  // the "LeftLeg" and "RightLeg", and the look's extras ("Coat", "Badge", "Tears").
  GameObject& Figure(GameObject& parent, const FigureLook& look);

 private:
  Scene& scene_;
};

}  // namespace clinic::content
