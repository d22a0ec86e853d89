#pragma once

#include <string>

#include "core/ScriptableBool.h"
#include "tutorial/TutorialStep.h"

namespace clinic {

// A block step over a shared switch: holds it off until the step is reached, then turns it
// on, starting and completing at once (no guidance, no card). A step done at an earlier
// launch is never prepared: its first frame turns the switch on. It is turned on again
// when the step goes with its scene, as the switch outlives the scene. The kinds differ
// in the switch they hold and in their names.
class SwitchBlock : public ComponentOf<SwitchBlock, TutorialStep> {
 public:
  TutorialType Type() const override { return TutorialType::None; }
  glm::vec3 BasePoint() const override { return glm::vec3(0.0f); }
  glm::vec2 PointerAreaSize() const override { return {0.0f, 0.0f}; }
  std::pair<int, int> GetProgress() const override { return {0, 0}; }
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
  // The switch held, as authored on the kind.
  virtual ScriptableBool* Switch() const = 0;
  void Prepare() override;
  void Targeted() override;

 private:
  void Set(bool value);
};

}  // namespace clinic
