#include "content/ItemTemplates.h"

#include <string>

#include "content/Assets.h"
#include "content/SceneBuilder.h"
#include "content/Tuning.h"
#include "platform/physics/SphereCollider.h"
#include "player/ItemTransfer.h"
#include "player/PickupItem_Cash.h"
#include "player/PickupItem_Item.h"

namespace clinic::content {
namespace {

// How one kind looks when it flies, lies in a pile or rides on a carried stack: a small
// shape or two on the visual's first child, `height` tall in the column.
struct ItemLook {
  std::string_view kind;
  PrimitiveShape shape;
  glm::vec3 size;
  glm::vec4 color;
  glm::vec4 accent;  // a band or cap, drawn a little larger; alpha 0 for none
  int pool;          // instances made up front
};

constexpr ItemLook kLooks[] = {
    {"Cash", PrimitiveShape::Box, {0.45f, 0.06f, 0.25f}, {0.36f, 0.72f, 0.36f, 1}, {0.9f, 0.95f, 0.85f, 1}, 8},
    {"Gem", PrimitiveShape::Sphere, {0.3f, 0.3f, 0.3f}, {0.35f, 0.65f, 0.98f, 1}, {0, 0, 0, 0}, 4},
    {"Wood", PrimitiveShape::Cylinder, {0.22f, 0.5f, 0.22f}, {0.55f, 0.36f, 0.2f, 1}, {0, 0, 0, 0}, 4},
    {"Aloe", PrimitiveShape::Cone, {0.3f, 0.4f, 0.3f}, {0.4f, 0.75f, 0.45f, 1}, {0, 0, 0, 0}, 4},
    {"Gauze", PrimitiveShape::Cylinder, {0.34f, 0.26f, 0.34f}, {0.97f, 0.97f, 0.95f, 1}, {0.75f, 0.8f, 0.85f, 1}, 8},
    {"Herb", PrimitiveShape::Sphere, {0.36f, 0.26f, 0.36f}, {0.35f, 0.7f, 0.3f, 1}, {0, 0, 0, 0}, 8},
    {"Vial", PrimitiveShape::Cylinder, {0.2f, 0.3f, 0.2f}, {0.55f, 0.8f, 0.95f, 1}, {0.3f, 0.4f, 0.8f, 1}, 8},
    {"Bandage", PrimitiveShape::Box, {0.42f, 0.26f, 0.3f}, {0.98f, 0.85f, 0.8f, 1}, {0.9f, 0.3f, 0.3f, 1}, 12},
    {"Pill", PrimitiveShape::Box, {0.4f, 0.24f, 0.28f}, {0.98f, 0.72f, 0.25f, 1}, {1, 1, 1, 1}, 12},
    {"Syrup", PrimitiveShape::Cylinder, {0.28f, 0.32f, 0.28f}, {0.62f, 0.35f, 0.75f, 1}, {0.95f, 0.95f, 0.95f, 1}, 12},
    {"Waste", PrimitiveShape::Box, {0.34f, 0.24f, 0.34f}, {0.55f, 0.55f, 0.5f, 1}, {0, 0, 0, 0}, 8},
    {"Litter", PrimitiveShape::Sphere, {0.3f, 0.24f, 0.3f}, {0.7f, 0.62f, 0.48f, 1}, {0, 0, 0, 0}, 8},
};

// The figure: the kind's shape standing on the node's origin, with its accent band.
GameObject& Graphic(SceneBuilder& b, GameObject& root, const ItemLook& look) {
  GameObject& graphic = b.Object("Graphic", {}, &root);
  b.Shape(graphic, look.shape, look.size, look.color, {0.0f, look.size.y * 0.5f, 0.0f});
  if (look.accent.w > 0.0f) {
    const glm::vec3 band{look.size.x * 1.04f, look.size.y * 0.3f, look.size.z * 1.04f};
    b.Shape(graphic, look.shape == PrimitiveShape::Sphere ? PrimitiveShape::Box : look.shape, band, look.accent,
            {0.0f, look.size.y * 0.5f, 0.0f});
  }
  return graphic;
}

void RegisterDrop(AssetRegistry& r, const ItemLook& look) {
  GameObject& root = r.CreateTemplate("Drop_" + std::string(look.kind));
  SceneBuilder b(root.scene());
  Graphic(b, root, look);
  ItemTransfer& visual = root.AddComponent<ItemTransfer>();
  visual.height = look.size.y + 0.02f;
  visual.initialPoolSize = look.pool;
  Asset<ItemType>(look.kind).Drop = Ref<ItemTransfer>(&visual);
}

void RegisterHerbPickup(AssetRegistry& r) {
  GameObject& root = r.CreateTemplate("HerbPickup");
  SceneBuilder b(root.scene());
  GameObject& graphic = Graphic(b, root, kLooks[5]);
  graphic.transform().SetLocalScale(glm::vec3(1.4f));
  SphereCollider& col = root.AddComponent<SphereCollider>();
  col.isTrigger = true;
  col.center = {0.0f, 0.3f, 0.0f};
  col.radius = 0.55f;
  PickupItem_Item& pickup = root.AddComponent<PickupItem_Item>();
  pickup.type = &Asset<ItemType>("Herb");
  pickup.col = Ref<Collider>(&col);
  pickup.graphic = Ref<Transform>(&graphic.transform());
  pickup.keepGraphicUp = true;
  pickup.initialPoolSize = 6;
}

void RegisterCashNote(AssetRegistry& r) {
  GameObject& root = r.CreateTemplate("CashNote");
  SceneBuilder b(root.scene());
  GameObject& graphic = Graphic(b, root, kLooks[0]);
  PickupItem_Cash& note = root.AddComponent<PickupItem_Cash>();
  note.graphic = Ref<Transform>(&graphic.transform());
  note.keepGraphicUp = true;
  note.CashValue = kCashNoteValue;
  note.ItemType = &Asset<ItemType>("Cash");
  note.initialPoolSize = 40;
}

}  // namespace

void RegisterItemTemplates(AssetRegistry& registry) {
  for (const ItemLook& look : kLooks) RegisterDrop(registry, look);
  RegisterHerbPickup(registry);
  RegisterCashNote(registry);
}

}  // namespace clinic::content
