/*
 * Turns one table of looks into the item templates. For each row a template gets the kind's model
 * on a child object and an ItemTransfer on its root, and the kind's ItemType asset is pointed at
 * that component. The Herb pickup and the cash note then reuse their kinds' rows but carry pickup
 * components instead.
 */
#include "content/ItemTemplates.h"

#include <string>

#include "content/Assets.h"
#include "content/ItemModels.h"
#include "content/SceneBuilder.h"
#include "content/Tuning.h"
#include "platform/physics/SphereCollider.h"
#include "player/ItemTransfer.h"
#include "player/PickupItem_Cash.h"
#include "player/PickupItem_Item.h"

namespace clinic::content {
namespace {

// How one kind looks when it flies, lies in a pile or rides on a carried stack: its model on
// the visual's first child, standing in a box of `size` (`height` tall in the column).
struct ItemLook {
  std::string_view kind;
  // A function rather than a model, so the table can be constexpr and a model is first asked for
  // when its template is built.
  const Model& (*model)();
  glm::vec3 size;
  int pool;  // instances made up front
};

// The pickups below take their rows by index, Cash at 0 and Herb at 5, so inserting or reordering
// rows means changing those too. Each `kind` must also be the name of an ItemType asset.
constexpr ItemLook kLooks[] = {
    {"Cash", CashNoteModel, {0.45f, 0.06f, 0.25f}, 8},
    {"Gem", GemModel, {0.3f, 0.3f, 0.3f}, 4},
    {"Wood", WoodModel, {0.22f, 0.5f, 0.22f}, 4},
    {"Aloe", AloeCuttingModel, {0.3f, 0.4f, 0.3f}, 4},
    {"Gauze", GauzeModel, {0.34f, 0.26f, 0.34f}, 8},
    {"Herb", HerbModel, {0.36f, 0.26f, 0.36f}, 8},
    {"Vial", VialModel, {0.2f, 0.3f, 0.2f}, 8},
    {"Bandage", BandageModel, {0.42f, 0.26f, 0.3f}, 12},
    {"Pill", PillModel, {0.4f, 0.24f, 0.28f}, 12},
    {"Syrup", SyrupModel, {0.28f, 0.32f, 0.28f}, 12},
    {"Waste", WasteModel, {0.34f, 0.24f, 0.34f}, 8},
    {"Litter", LitterModel, {0.3f, 0.24f, 0.3f}, 8},
};

// The figure: the kind's model standing on the node's origin.
GameObject& Graphic(SceneBuilder& b, GameObject& root, const ItemLook& look) {
  GameObject& graphic = b.Object("Graphic", {}, &root);
  b.Look(graphic, look.model());
  return graphic;
}

void RegisterDrop(AssetRegistry& r, const ItemLook& look) {
  GameObject& root = r.CreateTemplate("Drop_" + std::string(look.kind));
  SceneBuilder b(root.scene());
  Graphic(b, root, look);
  ItemTransfer& visual = root.AddComponent<ItemTransfer>();
  // Adds a 2 cm gap to the box: a cash note 0.06 tall takes 0.08 of the column.
  visual.height = look.size.y + 0.02f;
  visual.initialPoolSize = look.pool;
  // Refers to the component on the template itself, not to an instance.
  Asset<ItemType>(look.kind).Drop = Ref<ItemTransfer>(&visual);
}

void RegisterHerbPickup(AssetRegistry& r) {
  GameObject& root = r.CreateTemplate("HerbPickup");
  SceneBuilder b(root.scene());
  GameObject& graphic = Graphic(b, root, kLooks[5]);
  // Enlarges the figure alone, to about 0.5 wide and 0.36 tall. The collider is on the root, so
  // its radius stays as written below.
  graphic.transform().SetLocalScale(glm::vec3(1.4f));
  SphereCollider& col = root.AddComponent<SphereCollider>();
  col.isTrigger = true;
  col.center = {0.0f, 0.3f, 0.0f};
  // With its centre 0.3 up, the sphere meets the ground in a circle of radius about 0.46, less
  // than its full 0.55.
  col.radius = 0.55f;
  PickupItem_Item& pickup = root.AddComponent<PickupItem_Item>();
  pickup.type = &Asset<ItemType>("Herb");
  pickup.col = Ref<Collider>(&col);
  pickup.graphic = Ref<Transform>(&graphic.transform());
  pickup.keepGraphicUp = true;
  pickup.initialPoolSize = 6;
}

void RegisterCashNote(AssetRegistry& r) {
  // Separate from "Drop_Cash", which shows the same model: this one is a pickup with a value of
  // its own and a larger pool, 40 against 8.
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
