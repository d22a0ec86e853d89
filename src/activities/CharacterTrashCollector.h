#pragma once

#include <vector>

#include "core/ScriptableProperty.h"
#include "player/Container.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class Animator;
class Collider;
class GameObject;
class ParticleSystem;
class ScriptableFloat;
class Transform;
class Trash;

// The vacuum a carrier wears. Trash pieces (bodies tagged "Trash" with a Trash) coming into
// its reach are targeted: each shakes for `trashSuckDelay` seconds and then flies into the
// nozzle, and one item of its kind goes into the carrier's Container (none when the
// container is full: the piece is gone either way). While anything is targeted the suction
// runs: its wind shows, the carrier slows to `speedMultiplier` and its state machine's
// "FireFighting" is on. Sits on the carrier, beside its Container; the reach volume's
// trigger relay calls TriggerEnter and TriggerExit.
class CharacterTrashCollector : public ComponentOf<CharacterTrashCollector> {
 public:
  // Authored.
  Ref<GameObject> windObject;                  // the suction effect
  ScriptableFloat* characterSpeedMultiplier = nullptr;  // the carrier's movement factor
  ScriptableProperty<float> trashSuckDelay = ScriptableProperty<float>::Constant(0.35f);  // seconds
  float speedMultiplier = 0.8f;                // movement factor while sucking
  Ref<Transform> suckPoint;                    // the nozzle
  Ref<ParticleSystem> trashCollectPs;          // played with its children at each piece
  Ref<Collider> col;                           // the reach volume

  void TriggerEnter(Collider& other);
  void TriggerExit(Collider& other);
  // Switches the reach on or off.
  void activate(bool on);
  // Lets every targeted piece go (a flying one still arrives).
  void RemoveTrashes();

  int TrashCount() const { return static_cast<int>(trashes_.size()); }
  bool sucking() const { return sucking_; }
  Container* container() const { return container_.get(); }

  // No nozzle or no reach volume is a content error.
  void Awake() override;
  void Start() override;

 private:
  static Trash* PieceOf(Collider& other);
  void OnSucked(Trash& piece);
  void Release(Trash& piece);
  void SetSuction(bool on);

  Runtime<Ref<Container>> container_;
  Runtime<Ref<Animator>> anim_;
  Runtime<std::vector<Ref<Trash>>> trashes_;
  Runtime<bool> sucking_ = false;
};

}  // namespace clinic
