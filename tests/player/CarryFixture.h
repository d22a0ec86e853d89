#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "core/CoreFixture.h"
#include "core/Inventory.h"
#include "core/ItemType.h"
#include "core/ScriptableInt.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Transform.h"
#include "player/CarrierPack_Bag.h"
#include "player/CarrierPack_Stack.h"
#include "player/Container.h"
#include "player/ItemTransfer.h"
#include "player/PickupItem_Item.h"

namespace clinic::test {

// A running engine plus the makings of item kinds: each kind's visual is a template node
// with a graphic child, flying for 0.4 s and 0.3 high when stacked.
class CarryFixture : public CoreFixture {
 protected:
  static constexpr float kFlight = 0.4f;
  static constexpr float kItemHeight = 0.3f;

  ItemTransfer& MakeVisual(const std::string& name, float height = kItemHeight) {
    GameObject& t = AssetRegistry::Instance().CreateTemplate(name);
    ItemTransfer& visual = t.AddComponent<ItemTransfer>();
    AssetRegistry::Instance().templates().CreateObject("Graphic", &t.transform());
    visual.DropCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, kFlight, 1.0f);
    visual.SizeCurve = AnimationCurve::Constant(0.0f, kFlight, 1.0f);
    visual.height = height;
    visual.initialPoolSize = 1;
    return visual;
  }

  ItemType& MakeKind(const std::string& name, bool withVisual = true) {
    ItemType& kind = AddAsset<ItemType>(name);
    kind.Name = name;
    if (withVisual) kind.Drop = Ref<ItemTransfer>(&MakeVisual(name + "Visual"));
    return kind;
  }

  // A ground pickup of the kind: a trigger ball, a graphic, a throw of 0.5 s.
  PickupItem_Item& MakePickup(ItemType& kind) {
    GameObject& t = AssetRegistry::Instance().CreateTemplate(kind.Name + "Pickup");
    GameObject& figure = AssetRegistry::Instance().templates().CreateObject("Figure", &t.transform());
    SphereCollider& ball = t.AddComponent<SphereCollider>();
    ball.isTrigger = true;
    ball.radius = 0.5f;
    PickupItem_Item& pickup = t.AddComponent<PickupItem_Item>();
    pickup.type = &kind;
    pickup.col = Ref<Collider>(&ball);
    pickup.graphic = Ref<Transform>(&figure.transform());
    pickup.initialPoolSize = 1;
    return pickup;
  }

  ScriptableInt& MakeCapacity(int value) {
    ScriptableInt& c = AddAsset<ScriptableInt>("Capacity" + std::to_string(++capacities_));
    c.SetInitialValue(value);
    return c;
  }

  AnimatorController& HoldController() {
    if (!hold_) {
      hold_ = &AddAsset<AnimatorController>("Carrier moves");
      hold_->AddParameter("Hold", AnimatorController::ParameterType::Bool);
      hold_->AddLayer("Body").AddState("Idle", 1.0f);
    }
    return *hold_;
  }

  // The player: a carrier tagged "Container" with a ball body, its stack on a node 1 unit
  // up, a carrying pose and a full notice under the stack. Call inside Build.
  struct Carrier {
    Container* container = nullptr;
    CarrierPack_Stack* stack = nullptr;
    CarrierPack_Bag* bag = nullptr;
    Animator* animator = nullptr;
    GameObject* notice = nullptr;
    GameObject* node = nullptr;
  };

  // A body tagged "Container": a ball on a kinematic rigid body.
  GameObject& CarrierBody(const std::string& name, const glm::vec3& at) {
    GameObject& node = Node(name, at);
    node.SetTag("Container");
    node.AddComponent<SphereCollider>().radius = 0.5f;
    Rigidbody& body = node.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    return node;
  }

  Carrier MakePlayer(const std::string& name, ScriptableInt* capacity, Inventory* inventory = nullptr,
                     const glm::vec3& at = glm::vec3(0.0f)) {
    Carrier c;
    c.node = &CarrierBody(name, at);
    c.animator = &c.node->AddComponent<Animator>();
    c.animator->SetRuntimeAnimatorController(&HoldController());
    GameObject& packNode = Node(name + "Pack", at + glm::vec3(0.0f, 1.0f, 0.0f), c.node);
    c.stack = &packNode.AddComponent<CarrierPack_Stack>();
    c.stack->anim = Ref<Animator>(c.animator);
    c.notice = &Node(name + "Full", at, &packNode);
    c.notice->SetActive(false);
    c.stack->max_obj = Ref<GameObject>(c.notice);
    c.container = &c.node->AddComponent<Container>();
    c.container->Inventory = inventory;
    c.container->capacity = capacity;
    c.container->pack = Ref<CarrierPack>(c.stack);
    c.container->IsPickupAllowed = true;
    return c;
  }

  // A worker: a carrier with a bag on a node of its own and a run-time inventory.
  Carrier MakeWorker(const std::string& name, ScriptableInt* capacity, const glm::vec3& at = glm::vec3(0.0f)) {
    Carrier c;
    c.node = &CarrierBody(name, at);
    c.bag = &c.node->AddComponent<CarrierPack_Bag>();
    GameObject& bagNode = Node(name + "Bag", at + glm::vec3(0.0f, 1.0f, -0.5f), c.node);
    Animation& swallow = bagNode.AddComponent<Animation>();
    AnimationClip clip;
    clip.name = "Swallow";
    clip.length = 0.3f;
    swallow.clips.push_back(clip);
    c.bag->anim = Ref<Animation>(&swallow);
    c.container = &c.node->AddComponent<Container>();
    c.container->capacity = capacity;
    c.container->pack = Ref<CarrierPack>(c.bag);
    return c;
  }

  // Frames until the flight of `visual` ends (at most `limit`); the number of frames taken.
  int FramesUntilLanded(const ItemTransfer& visual, int limit = 600) {
    int frames = 0;
    while (visual.flying() && frames < limit) {
      Frames(1);
      ++frames;
    }
    return frames;
  }

 private:
  int capacities_ = 0;
  AnimatorController* hold_ = nullptr;
};

}  // namespace clinic::test
