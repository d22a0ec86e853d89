#pragma once

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/GameObject.h"
#include "platform/Scene.h"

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
  GameObject& Floor(std::string name, glm::vec2 minXZ, glm::vec2 maxXZ, const std::string& surface, float top = 0.0f,
                    GameObject* parent = nullptr);
  // A straight wall from `from` to `to` on the floor: a solid box the nav-mesh avoids.
  GameObject& Wall(std::string name, glm::vec2 from, glm::vec2 to, float height = 3.0f, float thickness = 0.3f,
                   GameObject* parent = nullptr);
  // A piece of furniture standing on the floor: a solid box footprint, turned `yaw`
  // degrees about the vertical, that walkers go around.
  GameObject& Block(std::string name, glm::vec3 position, glm::vec3 size, float yaw = 0.0f, GameObject* parent = nullptr);
  // A round obstacle (tree, rock, bin).
  GameObject& Post(std::string name, glm::vec3 position, float radius, float height, GameObject* parent = nullptr);

 private:
  Scene& scene_;
};

}  // namespace clinic::content
