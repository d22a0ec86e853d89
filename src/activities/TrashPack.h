#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "core/PooledMonobehaviour.h"
#include "platform/base/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Routine.h"

namespace clinic {

class AnimationPlayer;
class ScriptableTransformList;
class Text;
class Trash;

// A small heap of trash pieces lying on the floor, pooled. Each piece collected pops a
// "+N" label above the heap (counting up while the label is up); once every piece is gone
// the pack raises OnPick and goes back to its pool when the label has closed.
class TrashPack : public ComponentOf<TrashPack, PooledMonobehaviour> {
 public:
  // Authored.
  Ref<Text> pickedCount_txt;           // the label's text
  Ref<AnimationPlayer> pickupAnim;     // the label, opened and closed by its clips
  float popupHold = 0.8f;              // seconds the label stays after the latest piece; 0: its clips close it
  ScriptableTransformList* offscreenTargets = nullptr;  // the pack is listed there while it lies out

  // Every piece was collected.
  Event<TrashPack&> OnPick;

  // Called on the template: an instance from its pool lying at `position`, unturned, every
  // piece back in its place.
  TrashPack* Create(const glm::vec3& position);

  int TrashCount() const { return static_cast<int>(trashes_.size()); }
  int currentPickCount() const { return currentPickCount_; }
  int UIPickCount() const { return UIPickCount_; }
  const std::vector<Ref<Trash>>& trashes() const { return trashes_; }

  // Finds the pieces, initiates them and listens to each once, for the pack's whole life.
  void ObjectInitiated() override;
  void OnEnable() override;
  void OnDisable() override;
  // Closes the label.
  void HidePopup();

  static void DeclareMethods(MethodTable& m) { m.Add<&TrashPack::HidePopup>("HidePopup"); }

 private:
  void OnTrashPicked(Trash& piece);
  Routine GoHome();

  Runtime<std::vector<Ref<Trash>>> trashes_;
  Runtime<int> currentPickCount_ = 0;
  Runtime<int> UIPickCount_ = 0;
  Runtime<RoutineHandle> goingHome_;
};

}  // namespace clinic
