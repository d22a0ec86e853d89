#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace clinic {

class CashStack;
class Collectible;
class ScriptableTransform;

// Beside a cash stack: every note the player collects flies as an icon from where it lay
// to the money counter on the screen (the slot published in cashCollectPoint), and the
// counter counts the note only when its icon arrives. Without a counter, a helper on the
// screen or an icon template, collecting works the same and nothing flies.
class CashCollectIcons : public ComponentOf<CashCollectIcons> {
 public:
  // Authored.
  Ref<CashStack> stack;  // the stack on this object when empty
  Ref<Collectible> cashUICollectible;
  ScriptableTransform* cashCollectPoint = nullptr;

  void Awake() override;
  void Fly(glm::vec3 from, int amount);
};

}  // namespace clinic
