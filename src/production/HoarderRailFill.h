#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "core/IUnlockable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class Animation;
class GameObject;
class ItemHoarder;
class ItemTransfer;
class MaterialTiling;
class Transform;

// A conveyor: at its start it makes an item of the end pile's kind every `SpawnRate`
// seconds while the pile has room for it (counting the items already travelling), carries
// the items along the rail at `railSpeed` and flies them into the pile at the end. An item
// the pile will not take (its capacity was lowered) waits at the end of the rail until it
// does. The belt and the machine run only while something travels.
class HoarderRailFill : public ComponentOf<HoarderRailFill>, public IUnlockable {
 public:
  // Authored.
  Ref<ItemHoarder> hoarder;  // the pile at the rail's end
  float SpawnRate = 2.0f;
  float railSpeed = 1.5f;
  Ref<Transform> railstartPoint;
  Ref<Transform> railEndPoint;
  std::vector<Ref<GameObject>> ActiveObjects;  // shown only once bought
  Ref<MaterialTiling> railTile;                // the belt's surface
  Ref<Animation> FactoryAnim;                  // the machine, its default clip

  bool isActive() const { return isActive_; }
  bool initiated() const { return initiated_; }
  // Bottom of the rail first.
  const std::vector<Ref<ItemTransfer>>& OnRailItems() const { return onRailItems_; }
  glm::vec3 railDir() const { return railDir_; }

  // Fills the pile, joins the workers' registry through it and starts producing. Once only.
  void Initiate();
  // One production attempt.
  void Produce();

  // IUnlockable
  void Unlock(bool unlock) override;
  void JustUnlocked() override { Unlock(true); }

  void Update() override;

  static void DeclareMethods(MethodTable& m) { m.Add<&HoarderRailFill::Produce>("Produce"); }

 private:
  glm::vec3 StartPos() const;

  Runtime<std::vector<Ref<ItemTransfer>>> onRailItems_;
  Runtime<glm::vec3> railDir_{0.0f};
  Runtime<float> railLengthSqr_ = 0.0f;
  Runtime<bool> isActive_ = false;
  Runtime<bool> initiated_ = false;
};

}  // namespace clinic
