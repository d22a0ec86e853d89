#pragma once

#include <string>

#include "core/ScriptableBool.h"
#include "tutorial/TutorialStep.h"

namespace clinic {

// Holds a shared switch (spawnCustomer: ordinary customers may spawn) off until the step is reached, then turns it on. A step
// done at an earlier launch is never prepared: its first frame turns the switch on. It is
// turned on again when the step goes with its scene, as the switch outlives the scene.
class TutorialCustomerBlock : public ComponentOf<TutorialCustomerBlock, TutorialStep> {
 public:
  // Authored.
  ScriptableBool* spawnCustomer = nullptr;

  TutorialType Type() const override { return TutorialType::None; }
  glm::vec3 BasePoint() const override { return glm::vec3(0.0f); }
  std::string EventName() const override { return "CustomerBlock"; }
  glm::vec2 PointerAreaSize() const override { return {0.0f, 0.0f}; }
  std::pair<int, int> GetProgress() const override { return {0, 0}; }
  std::string Description() const override { return "CustomerBlock"; }
  const Sprite* icon() const override { return nullptr; }
  bool focus() const override { return false; }
  float startFocusDelay() const override { return 0.0f; }
  float focusZoomAmount() const override { return 0.0f; }
  float focusDuration() const override { return 2.0f; }
  bool hasUI() const override { return false; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  void Prepare() override;
  void Targeted() override;

 private:
  void Set(bool value);
};

}  // namespace clinic
