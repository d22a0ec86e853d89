#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class CashStack;
class MoneyPopUp;

// Beside a cash stack: the money the player collects there rises over the stack as one
// "+N" number that counts on while more notes come in, and leaves once none has come for
// `fadeDelay`; collecting again after that starts a new number. Without a popup template
// collecting works the same and nothing shows.
class CashCollectPopups : public ComponentOf<CashCollectPopups> {
 public:
  // Authored.
  Ref<CashStack> stack;  // the stack on this object when empty
  Ref<MoneyPopUp> popup;  // a template
  glm::vec3 offset{0.0f, 1.2f, 0.0f};  // from the stack's middle
  float fadeDelay = 0.5f;

  // The number counting now, or nullptr.
  MoneyPopUp* Current() const { return current_.get(); }

  void Awake() override;
  void Show(glm::vec3 from, int amount);

 private:
  Runtime<Ref<CashStack>> source_;
  Runtime<Ref<MoneyPopUp>> current_;
};

}  // namespace clinic
