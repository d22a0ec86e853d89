/*
 * Makes game objects in a scene, with what they need to be seen, bumped into and walked around.
 * Wall works out a Block, Block is a Solid with a drawn box, and Solid, Floor, Post and Patch get
 * their node from Object. Shape and Look only add a renderer to an object that already exists. In
 * the 2D points, x is the world's x and y its z. Blocks, solids and posts are positioned by the
 * middle of their base, so collider, obstacle and drawing are raised by half the height.
 */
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
  // The slab is 1 thick and hangs below its surface: for top = 0 it spans -1 to 0, centred at
  // -0.5.
  GameObject& floor = Object(std::move(name), {centre.x, top - 0.5f, centre.y}, parent);
  floor.SetTag(surface);
  const int layer = LayerMask::NameToLayer(surface);
  if (layer >= 0) floor.SetLayer(layer);
  floor.AddComponent<BoxCollider>().size = {size.x, 1.0f, size.y};
  Shape(floor, PrimitiveShape::Box, {size.x, 1.0f, size.y}, color);
  // Other surfaces get a collider and a look but no walkable source here. The sheet is flat and
  // 0.5 above the slab's centre, right on its top face.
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
  // atan2(x, z) measures the heading from +z while the length lies along x, hence the 90 less: a
  // wall towards +x gets 90 - 90 = 0, one towards +z gets -90.
  const float yaw = glm::degrees(std::atan2(d.x, d.y)) - 90.0f;  // the wall's length runs along its x
  const glm::vec2 centre = (from + to) * 0.5f;
  // Half a thickness is added at each end so that walls meeting at a corner leave no notch: 4 long
  // and 0.2 thick becomes 4.2.
  return Block(std::move(name), {centre.x, 0.0f, centre.y}, {length + thickness, height, thickness}, color, yaw, parent);
}

GameObject& SceneBuilder::Block(std::string name, glm::vec3 position, glm::vec3 size, glm::vec4 color, float yaw,
                                GameObject* parent) {
  GameObject& block = Solid(std::move(name), position, size, yaw, parent);
  Shape(block, PrimitiveShape::Box, size, color, {0.0f, size.y * 0.5f, 0.0f});
  return block;
}

// Adds no renderer, so the object can be dressed with Look, or with a plain box as Block does.
// Collider and obstacle must keep the same box, or paths would run through what physics blocks.
GameObject& SceneBuilder::Solid(std::string name, glm::vec3 position, glm::vec3 size, float yaw, GameObject* parent) {
  GameObject& block = Object(std::move(name), position, Maths::Euler({0.0f, yaw, 0.0f}), parent);
  BoxCollider& box = block.AddComponent<BoxCollider>();
  box.center = {0.0f, size.y * 0.5f, 0.0f};
  box.size = size;
  NavMeshSource& nav = block.AddComponent<NavMeshSource>();
  nav.kind = NavMeshSource::Kind::Obstacle;
  nav.shape = NavMeshSource::Shape::Box;
  nav.center = box.center;
  nav.size = size;
  return block;
}

GameObject& SceneBuilder::Post(std::string name, glm::vec3 position, float radius, float height, glm::vec4 color,
                               PrimitiveShape look, GameObject* parent) {
  GameObject& post = Object(std::move(name), position, parent);
  CapsuleCollider& c = post.AddComponent<CapsuleCollider>();
  c.center = {0.0f, height * 0.5f, 0.0f};
  c.radius = radius;
  // A capsule can't be shorter than its two round ends. Radius 0.5 and height 0.6 give 1.0 here,
  // still centred at 0.3, while the obstacle and the drawing keep 0.6.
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

// Adds a new renderer on every call, so an object can wear several shapes, as Figure's head does
// with its nose. The offset moves the drawing alone, not the object or its collider.
MeshRenderer& SceneBuilder::Shape(GameObject& object, PrimitiveShape shape, glm::vec3 size, glm::vec4 color,
                                  glm::vec3 offset) {
  MeshRenderer& r = object.AddComponent<MeshRenderer>();
  r.shape = shape;
  r.size = size;
  r.offset = offset;
  r.SetColor(color);
  return r;
}

ModelRenderer& SceneBuilder::Look(GameObject& object, const clinic::Model& model) {
  ModelRenderer& r = object.AddComponent<ModelRenderer>();
  // Only the address is kept, so the model has to outlive the renderer; a temporary would leave it
  // dangling. The static models from ProductionModels qualify.
  r.model = &model;
  return r;
}

// Just a coloured plane with no collider or navigation source, so it changes neither collisions
// nor paths. Keep height a little above the floor's top, or the two surfaces flicker.
GameObject& SceneBuilder::Patch(std::string name, glm::vec2 minXZ, glm::vec2 maxXZ, glm::vec4 color, float height,
                                GameObject* parent) {
  const glm::vec2 centre = (minXZ + maxXZ) * 0.5f;
  const glm::vec2 size = maxXZ - minXZ;
  GameObject& patch = Object(std::move(name), {centre.x, height, centre.y}, parent);
  MeshRenderer& r = Shape(patch, PrimitiveShape::Plane, {size.x, 0.0f, size.y}, color);
  r.castShadows = false;
  return patch;
}

// Hangs the parts below parent, whose origin is the ground between the feet, and returns parent
// itself, not the body.
GameObject& SceneBuilder::Figure(GameObject& parent, const FigureLook& look) {
  // Parts are placed in their parent's space, so a figure turned at build time is whole.
  const auto part = [this](const char* name, glm::vec3 local, GameObject& on) -> GameObject& {
    GameObject& o = scene_.CreateObject(name, &on.transform());
    o.transform().SetLocalPosition(local);
    return o;
  };
  GameObject& body = part("Body", glm::vec3(0.0f), parent);
  Shape(body, PrimitiveShape::Capsule, {0.66f, 0.86f, 0.48f}, look.top, {0.0f, 0.98f, 0.0f});

  GameObject& head = part("Head", {0.0f, 1.55f, 0.0f}, body);
  Shape(head, PrimitiveShape::Sphere, {0.5f, 0.5f, 0.5f}, look.skin);
  Shape(head, PrimitiveShape::Box, {0.12f, 0.12f, 0.2f}, look.skin, {0.0f, 0.0f, 0.27f});  // the nose shows the facing
  if (look.hair) {  // over the crown and down the back, clear of the face
    Shape(part("Hair", glm::vec3(0.0f), head), PrimitiveShape::Sphere, {0.54f, 0.36f, 0.54f}, *look.hair,
          {0.0f, 0.12f, -0.04f});
  }
  if (look.cap) {
    GameObject& cap = part("Cap", {0.0f, 0.24f, -0.01f}, head);
    Shape(cap, PrimitiveShape::Cylinder, {0.54f, 0.16f, 0.54f}, *look.cap);
    if (look.capMark) Shape(cap, PrimitiveShape::Box, {0.12f, 0.1f, 0.03f}, *look.capMark, {0.0f, 0.0f, 0.27f});
  }

  // Arms hang from the shoulders, so turning their node swings them; a coat has sleeves.
  const glm::vec4 sleeves = look.coat ? *look.coat : look.top;
  for (float side : {-1.0f, 1.0f}) {
    GameObject& arm = part(side < 0 ? "LeftArm" : "RightArm", {0.42f * side, 1.22f, 0.0f}, body);
    Shape(arm, PrimitiveShape::Capsule, {0.17f, 0.6f, 0.17f}, sleeves, {0.0f, -0.28f, 0.0f});
    // The hand is a child of the arm, so it follows the swing; at rest it is 1.22 - 0.6 = 0.62 up.
    Shape(part("Hand", {0.0f, -0.6f, 0.0f}, arm), PrimitiveShape::Sphere, glm::vec3(0.17f), look.skin);
  }
  for (float side : {-1.0f, 1.0f}) {  // legs stand still; the body's bob carries them
    GameObject& leg = part(side < 0 ? "LeftLeg" : "RightLeg", {0.17f * side, 0.64f, 0.0f}, body);
    Shape(leg, PrimitiveShape::Capsule, {0.25f, 0.66f, 0.27f}, look.trousers, {0.0f, -0.31f, 0.0f});
  }

  if (look.coat) {  // a longer, wider shell, open down the front over the shirt
    GameObject& coat = part("Coat", glm::vec3(0.0f), body);
    Shape(coat, PrimitiveShape::Capsule, {0.74f, 1.02f, 0.56f}, *look.coat, {0.0f, 0.9f, 0.0f});
    // In the shirt's colour and reaching z = 0.295 against the coat's 0.28, this strip shows as
    // the coat's opening.
    Shape(coat, PrimitiveShape::Box, {0.17f, 0.78f, 0.05f}, look.top, {0.0f, 0.98f, 0.27f});
    const glm::vec4 tube{0.16f, 0.17f, 0.2f, 1.0f};  // the stethoscope round the neck
    Shape(coat, PrimitiveShape::Box, {0.3f, 0.05f, 0.05f}, tube, {0.0f, 1.34f, 0.19f});
    for (float side : {-1.0f, 1.0f}) {
      Shape(coat, PrimitiveShape::Box, {0.05f, 0.36f, 0.05f}, tube, {0.14f * side, 1.18f, 0.3f});
    }
    Shape(coat, PrimitiveShape::Cylinder, {0.13f, 0.04f, 0.13f}, {0.78f, 0.8f, 0.84f, 1.0f}, {0.14f, 0.99f, 0.31f});
  }
  if (look.badge) {  // on the chest, with a line for the name
    GameObject& badge = part("Badge", {0.15f, 1.16f, 0.24f}, body);
    Shape(badge, PrimitiveShape::Box, {0.16f, 0.1f, 0.04f}, *look.badge);
    Shape(badge, PrimitiveShape::Box, {0.11f, 0.025f, 0.045f}, {0.2f, 0.3f, 0.55f, 1.0f}, {0.0f, -0.01f, 0.0f});
  }
  if (look.tears) {  // rips in the shirt and a trouser leg
    GameObject& tears = part("Tears", glm::vec3(0.0f), body);
    const glm::vec3 rips[] = {{0.12f, 0.82f, 0.24f}, {-0.14f, 1.12f, 0.23f}, {0.06f, 1.05f, -0.24f},
                              {-0.2f, 0.9f, -0.2f}};
    for (const glm::vec3& at : rips) Shape(tears, PrimitiveShape::Box, {0.14f, 0.1f, 0.05f}, *look.tears, at);
    // Placed in the body's space over the right leg, which fits only as long as the legs don't
    // move on their own.
    Shape(tears, PrimitiveShape::Box, {0.1f, 0.12f, 0.05f}, *look.tears, {0.17f, 0.3f, 0.14f});
  }
  return parent;
}

}  // namespace clinic::content
