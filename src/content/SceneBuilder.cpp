#include "content/SceneBuilder.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/base/Maths.h"
#include "platform/navigation/NavMeshSource.h"

namespace clinic::content {

GameObject& SceneBuilder::Object(std::string name, glm::vec3 position, GameObject* parent) {
  return Object(std::move(name), position, glm::identity<glm::quat>(), parent);
}

GameObject& SceneBuilder::Object(std::string name, glm::vec3 position, glm::quat rotation, GameObject* parent) {
  GameObject& o = scene_.CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
  o.transform().SetPositionAndRotation(position, rotation);
  return o;
}

GameObject& SceneBuilder::Floor(std::string name, glm::vec2 minXZ, glm::vec2 maxXZ, const std::string& surface,
                                float top, glm::vec4 color, GameObject* parent) {
  const glm::vec2 centre = (minXZ + maxXZ) * 0.5f;
  const glm::vec2 size = maxXZ - minXZ;
  GameObject& floor = Object(std::move(name), {centre.x, top - 0.5f, centre.y}, parent);
  floor.SetTag(surface);
  const int layer = LayerMask::NameToLayer(surface);
  if (layer >= 0) floor.SetLayer(layer);
  floor.AddComponent<BoxCollider>().size = {size.x, 1.0f, size.y};
  Shape(floor, PrimitiveShape::Box, {size.x, 1.0f, size.y}, color);
  if (surface == "Ground") {
    NavMeshSource& nav = floor.AddComponent<NavMeshSource>();
    nav.kind = NavMeshSource::Kind::Walkable;
    nav.center = {0.0f, 0.5f, 0.0f};
    nav.size = {size.x, 0.0f, size.y};
  }
  return floor;
}

GameObject& SceneBuilder::Wall(std::string name, glm::vec2 from, glm::vec2 to, glm::vec4 color, GameObject* parent,
                               float height, float thickness) {
  const glm::vec2 d = to - from;
  const float length = glm::length(d);
  const float yaw = glm::degrees(std::atan2(d.x, d.y)) - 90.0f;  // the wall's length runs along its x
  const glm::vec2 centre = (from + to) * 0.5f;
  return Block(std::move(name), {centre.x, 0.0f, centre.y}, {length + thickness, height, thickness}, color, yaw, parent);
}

GameObject& SceneBuilder::Block(std::string name, glm::vec3 position, glm::vec3 size, glm::vec4 color, float yaw,
                                GameObject* parent) {
  GameObject& block = Object(std::move(name), position, Maths::Euler({0.0f, yaw, 0.0f}), parent);
  BoxCollider& box = block.AddComponent<BoxCollider>();
  box.center = {0.0f, size.y * 0.5f, 0.0f};
  box.size = size;
  NavMeshSource& nav = block.AddComponent<NavMeshSource>();
  nav.kind = NavMeshSource::Kind::Obstacle;
  nav.shape = NavMeshSource::Shape::Box;
  nav.center = box.center;
  nav.size = size;
  Shape(block, PrimitiveShape::Box, size, color, box.center);
  return block;
}

GameObject& SceneBuilder::Post(std::string name, glm::vec3 position, float radius, float height, glm::vec4 color,
                               PrimitiveShape look, GameObject* parent) {
  GameObject& post = Object(std::move(name), position, parent);
  CapsuleCollider& c = post.AddComponent<CapsuleCollider>();
  c.center = {0.0f, height * 0.5f, 0.0f};
  c.radius = radius;
  c.height = std::max(height, 2.0f * radius);
  NavMeshSource& nav = post.AddComponent<NavMeshSource>();
  nav.kind = NavMeshSource::Kind::Obstacle;
  nav.shape = NavMeshSource::Shape::Cylinder;
  nav.center = c.center;
  nav.radius = radius;
  nav.size = {0.0f, height, 0.0f};
  Shape(post, look, {radius * 2.0f, height, radius * 2.0f}, color, c.center);
  return post;
}

MeshRenderer& SceneBuilder::Shape(GameObject& object, PrimitiveShape shape, glm::vec3 size, glm::vec4 color,
                                  glm::vec3 offset) {
  MeshRenderer& r = object.AddComponent<MeshRenderer>();
  r.shape = shape;
  r.size = size;
  r.offset = offset;
  r.SetColor(color);
  return r;
}

GameObject& SceneBuilder::Patch(std::string name, glm::vec2 minXZ, glm::vec2 maxXZ, glm::vec4 color, float height,
                                GameObject* parent) {
  const glm::vec2 centre = (minXZ + maxXZ) * 0.5f;
  const glm::vec2 size = maxXZ - minXZ;
  GameObject& patch = Object(std::move(name), {centre.x, height, centre.y}, parent);
  MeshRenderer& r = Shape(patch, PrimitiveShape::Plane, {size.x, 0.0f, size.y}, color);
  r.castShadows = false;
  return patch;
}

GameObject& SceneBuilder::Figure(GameObject& parent, glm::vec4 clothes, glm::vec4 skin) {
  const glm::vec3 at = parent.transform().position();
  GameObject& body = Object("Body", at, &parent);
  Shape(body, PrimitiveShape::Capsule, {0.7f, 1.2f, 0.5f}, clothes, {0.0f, 0.7f, 0.0f});
  Shape(body, PrimitiveShape::Sphere, {0.5f, 0.5f, 0.5f}, skin, {0.0f, 1.55f, 0.0f});
  Shape(body, PrimitiveShape::Box, {0.12f, 0.12f, 0.2f}, skin, {0.0f, 1.55f, 0.27f});  // the nose shows the facing
  // Arms hang from the shoulders, so turning their node swings them.
  for (float side : {-1.0f, 1.0f}) {
    GameObject& arm = Object(side < 0 ? "LeftArm" : "RightArm", at + glm::vec3(0.42f * side, 1.15f, 0.0f), &body);
    Shape(arm, PrimitiveShape::Capsule, {0.16f, 0.6f, 0.16f}, clothes, {0.0f, -0.28f, 0.0f});
  }
  return parent;
}

}  // namespace clinic::content
