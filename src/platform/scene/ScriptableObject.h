#pragma once

#include <memory>

#include "platform/scene/MethodTable.h"
#include "platform/scene/Object.h"
#include "platform/scene/Runtime.h"

namespace clinic {

// A shared asset: authored data that lives outside any scene, referenced by many scene
// components at once, and outlives scene changes. Owned by the AssetRegistry.
//
// Derive through AssetOf: class ScriptableInt : public AssetOf<ScriptableInt, ...> { ... };
class ScriptableObject : public Object {
 public:
  ScriptableObject() = default;
  ScriptableObject(const ScriptableObject&) = default;
  ScriptableObject& operator=(const ScriptableObject&) = default;

  // A copy of the asset's current contents (listeners and Runtime members are never copied).
  virtual std::unique_ptr<ScriptableObject> CloneAsset() const = 0;
  // Takes over the contents of an asset of the same type; Runtime members are reset.
  virtual void AssignFrom(const ScriptableObject& other) = 0;
};

template <class T, class Base = ScriptableObject>
class AssetOf : public Base {
 public:
  std::unique_ptr<ScriptableObject> CloneAsset() const override {
    if constexpr (std::is_abstract_v<T>) {
      return nullptr;
    } else {
      const AuthoredCopy copying;  // Runtime members of the copy start fresh
      return std::make_unique<T>(static_cast<const T&>(*this));
    }
  }
  void AssignFrom(const ScriptableObject& other) override {
    if constexpr (!std::is_abstract_v<T>) {
      const AuthoredCopy copying;  // Runtime members go back to their declared values
      if (auto* same = dynamic_cast<const T*>(&other)) static_cast<T&>(*this) = *same;
    }
  }
  const MethodTable& Methods() const override { return StaticMethods(); }
  static const MethodTable& StaticMethods() { return MethodTableOf<T, Base>(); }
};

}  // namespace clinic
