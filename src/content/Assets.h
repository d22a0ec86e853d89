#pragma once

#include <string_view>

#include "core/Inventory.h"
#include "core/ItemType.h"
#include "core/ScriptableBool.h"
#include "core/ScriptableEvent.h"
#include "core/ScriptableFloat.h"
#include "core/ScriptableInt.h"
#include "core/ScriptableTransform.h"
#include "core/ScriptableTransformList.h"
#include "core/Scriptable_FootingState.h"
#include "platform/scene/AssetRegistry.h"

namespace clinic::content {

// Registers the shared assets of world 1: item kinds, inventories, shared values, events
// and node references.
void RegisterSharedAssets(AssetRegistry& registry);

[[noreturn]] void MissingAsset(std::string_view name);

// A registered asset by its exact name; the content is authored, so a missing one is a
// fault in the content and stops the game with a message.
template <class T>
T& Asset(std::string_view name) {
  T* asset = AssetRegistry::Instance().Find<T>(name);
  if (!asset) MissingAsset(name);
  return *asset;
}

// A registered template by its exact name; a missing one stops the game as above.
inline GameObject& NamedTemplate(std::string_view name) {
  GameObject* t = AssetRegistry::Instance().FindTemplate(name);
  if (!t) MissingAsset(name);
  return *t;
}
}  // namespace clinic::content
