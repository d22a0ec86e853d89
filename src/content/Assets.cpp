/*
 * Fills the registry with the shared objects that other content finds by exact name and type.
 * RegisterSharedAssets runs one helper for each group, taking names and starting numbers partly
 * from the tuning tables and partly from literals here. A lookup that fails ends in MissingAsset,
 * which reports the name and aborts.
 */
#include "content/Assets.h"

#include <cstdlib>
#include <string>

#include "content/Tuning.h"
#include "core/Cash.h"
#include "core/GameStartEvent.h"
#include "core/LevelNumber.h"
#include "platform/base/ContentError.h"

namespace clinic::content {

void MissingAsset(std::string_view name) {
  ContentError::Report(name, "no asset or template of this name is registered");
  std::abort();  // the content cannot be built without it
}

namespace {

void RegisterItemKinds(AssetRegistry& r) {
  // Inventories load every kind in registry order, so this order is fixed.
  for (const ItemKindTuning& k : kItemKinds) {
    ItemType& type = r.Add<ItemType>(std::string(k.name));
    type.Name = k.name;
    type.Price = k.price;
    type.TakeSpace = k.takeSpace;
    // Each icon is an asset of its own: a kind named Cash gives the sprite `CashIcon` with the
    // image `icon_Cash`. The kind keeps a pointer to it, so the sprite must stay at the same
    // address.
    Sprite& icon = r.Add<Sprite>(std::string(k.name) + "Icon");
    icon.image = std::string("icon_") + std::string(k.name);
    type.Icon = &icon;
  }
}

void RegisterInventories(AssetRegistry& r) {
  Inventory& currency = r.Add<Inventory>("CurrencyInventory");
  currency.save_prefix = "Currency_";
  currency.hasCapacity = false;
  // Asset searches AssetRegistry::Instance(), so both kinds must already be registered there, or
  // the program stops here.
  currency.defaultValues = {{&Asset<ItemType>("Cash"), kStartingCash}, {&Asset<ItemType>("Gem"), 0}};

  Inventory& bag = r.Add<Inventory>("PlayerBag");
  bag.save_prefix = "PlayerBag_";
  bag.hasCapacity = true;
}

// The start flow's money and level number, and its start event.
void RegisterStartFlow(AssetRegistry& r) {
  // Separate from the Cash item in CurrencyInventory, which starts at kStartingCash rather than 0.
  r.Add<Cash>("PlayerMoney").defaultValue = 0;
  r.Add<LevelNumber>("LevelNumber").defaultValue = 1;
  r.Add<GameStartEvent>("GameStartEvent");
}

void RegisterSharedValues(AssetRegistry& r) {
  for (const char* name : {"GameStart", "TrashSpawnRequest", "CameraSwap"}) r.Add<ScriptableEvent>(name);

  // The shared bools and floats get only an initial value here, with no save key as the integers
  // have.
  for (const BoolTuning& b : kSharedBools) r.Add<ScriptableBool>(std::string(b.name)).SetInitialValue(b.value);

  for (const IntTuning& i : kPersistedInts) {
    ScriptableInt& value = r.Add<ScriptableInt>(std::string(i.name));
    // The asset's name doubles as its save key, so renaming a table entry also changes the key its
    // value is stored under.
    value.saveKey = i.name;
    value.defaultValue = i.value;
    value.SetInitialValue(i.value);
  }
  for (const IntTuning& i : kShopInts) {
    ScriptableInt& value = r.Add<ScriptableInt>(std::string(i.name));
    value.saveKey = i.name;
    value.defaultValue = i.value;
    value.SetInitialValue(i.value);
  }
  for (const FloatTuning& f : kSharedFloats) r.Add<ScriptableFloat>(std::string(f.name)).SetInitialValue(f.value);

  r.Add<Scriptable_FootingState>("PlayerFooting").SetInitialValue(FootingState::Air);

  // Only the named holders are made here; no node is assigned to them yet.
  for (const char* name : {"Player", "Camera_Base", "PlayerLineTarget", "CashCounter"}) {
    r.Add<ScriptableTransform>(name);
  }
  r.Add<ScriptableTransformList>("OffscreenTargets");
}

}  // namespace

void RegisterSharedAssets(AssetRegistry& registry) {
  // Item kinds go first because the inventories look up Cash and Gem while being built.
  RegisterItemKinds(registry);
  RegisterInventories(registry);
  RegisterSharedValues(registry);
  RegisterStartFlow(registry);
}

}  // namespace clinic::content
