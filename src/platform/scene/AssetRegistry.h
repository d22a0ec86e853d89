#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/ScriptableObject.h"

namespace clinic {

// The store of shared assets and templates that outlive scenes. Assets are listed in the
// order they were added; templates live in a dormant scene where nothing runs, and are
// copied into the game with Scene::Instantiate.
class AssetRegistry {
 public:
  static AssetRegistry& Instance();

  // Adds an asset named `name`; its fields are then authored through the returned
  // reference, and MarkAuthored records them as the state ResetToAuthored goes back to.
  template <class T>
  T& Add(std::string name) {
    auto asset = std::make_unique<T>();
    asset->SetName(std::move(name));
    T& ref = *asset;
    assets_.push_back(Entry{std::move(asset), nullptr});
    return ref;
  }

  // The first asset of type T (or derived) with this name, or nullptr.
  template <class T>
  T* Find(std::string_view name) const {
    for (const auto& e : assets_) {
      if (e.asset->name() != name) continue;
      if (auto* t = dynamic_cast<T*>(e.asset.get())) return t;
    }
    return nullptr;
  }

  // Every asset of type T (or derived), in the order they were added.
  template <class T>
  std::vector<T*> All() const {
    std::vector<T*> out;
    for (const auto& e : assets_) {
      if (auto* t = dynamic_cast<T*>(e.asset.get())) out.push_back(t);
    }
    return out;
  }

  // Records the current contents of every asset as its authored state.
  void MarkAuthored();
  void MarkAuthored(ScriptableObject& asset);
  // Returns an asset (or all of them) to its authored state; listeners are dropped.
  void ResetToAuthored(ScriptableObject& asset);
  void ResetAllToAuthored();

  // Templates.
  GameObject& CreateTemplate(std::string name);
  GameObject* FindTemplate(std::string_view name) const;
  Scene& templates() { return *templates_; }

  // Drops every asset and template (tests, and a fresh content load).
  void Clear();

 private:
  AssetRegistry();
  struct Entry {
    std::unique_ptr<ScriptableObject> asset;
    std::unique_ptr<ScriptableObject> authored;
  };
  Entry* EntryOf(const ScriptableObject& asset);

  std::vector<Entry> assets_;
  std::unique_ptr<Scene> templates_;
  std::vector<GameObject*> templateRoots_;
};

}  // namespace clinic
