#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "core/IUnlockable.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class Animation;
class GameObject;
class SitPoint;

// A ward: a group of beds bought together. Buying it shows the ward and offers its beds
// to the guide, numbered from sitIndex on. Its curtain closes while at least one patient
// lies there and opens when the last one has left; the ward's nurse hears of both.
class SitPointUnlocker : public ComponentOf<SitPointUnlocker>, public IUnlockable {
 public:
  // Authored.
  Ref<GameObject> content;           // the ward's body, shown once bought
  std::vector<Ref<SitPoint>> points;  // its beds
  Ref<Animation> curtainAnim;        // "Curtain_Open" and "Curtain_Close"
  int sitIndex = 0;                  // the first bed's preferred place in the guide's list

  // True when the ward goes from no patient to one, false when the last one leaves.
  Event<bool> CustomerEvent;

  Runtime<bool> open = true;  // the curtain
  Runtime<int> patientCount = 0;

  glm::vec3 position() const;
  bool initiated() const { return initiated_; }

  // IUnlockable
  void Unlock(bool unlock) override;
  void JustUnlocked() override { Unlock(true); }

  void Awake() override;

 private:
  void Initiate();
  void OnPatientSit() { SetCurtain(true); }
  void OnPatientLeave() { SetCurtain(false); }
  void SetCurtain(bool sit);

  Runtime<bool> initiated_ = false;
};

}  // namespace clinic
