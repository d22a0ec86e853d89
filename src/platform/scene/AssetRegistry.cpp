/*
 * Keeps the process-wide assets with a saved copy of each one's authored state, and the templates
 * in a scene of their own. MarkAuthored takes the copies and the reset methods assign them back
 * into the same objects, so references to an asset stay valid through a reset.
 */
#include "platform/scene/AssetRegistry.h"

#include "platform/base/Statics.h"

namespace clinic {
namespace {
// The registry is process-wide state: a statics reset empties it like a fresh start.
void ResetAssets() { AssetRegistry::Instance().Clear(); }
[[maybe_unused]] const bool registered = Statics::Register(&ResetAssets);
}  // namespace

AssetRegistry& AssetRegistry::Instance() {
  static AssetRegistry registry;
  return registry;
}

AssetRegistry::AssetRegistry() : templates_(std::make_unique<Scene>(true)) {}

AssetRegistry::Entry* AssetRegistry::EntryOf(const ScriptableObject& asset) {
  for (auto& e : assets_) {
    // Matched by address, not by name, so an asset outside the registry finds no entry and its
    // callers do nothing.
    if (e.asset.get() == &asset) return &e;
  }
  return nullptr;
}

void AssetRegistry::MarkAuthored() {
  for (auto& e : assets_) e.authored = e.asset->CloneAsset();
}

void AssetRegistry::MarkAuthored(ScriptableObject& asset) {
  if (Entry* e = EntryOf(asset)) e->authored = asset.CloneAsset();
}

void AssetRegistry::ResetToAuthored(ScriptableObject& asset) {
  // An asset that was never marked has no saved copy and keeps its current contents.
  if (Entry* e = EntryOf(asset); e && e->authored) asset.AssignFrom(*e->authored);
}

void AssetRegistry::ResetAllToAuthored() {
  for (auto& e : assets_) {
    if (e.authored) e.asset->AssignFrom(*e.authored);
  }
}

GameObject& AssetRegistry::CreateTemplate(std::string name) {
  GameObject& root = templates_->CreateObject(std::move(name));
  templateRoots_.push_back(&root);
  return root;
}

GameObject* AssetRegistry::FindTemplate(std::string_view name) const {
  for (GameObject* t : templateRoots_) {
    // When names repeat, the template created first wins.
    if (t->name() == name) return t;
  }
  return nullptr;
}

void AssetRegistry::Clear() {
  // These pointers refer to objects owned by the template scene, so they go before it is replaced.
  templateRoots_.clear();
  templates_ = std::make_unique<Scene>(true);
  assets_.clear();
}

}  // namespace clinic
