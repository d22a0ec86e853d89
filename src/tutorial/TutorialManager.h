#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/base/Event.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/InterfaceRef.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SingleInstance.h"
#include "tutorial/ITutorialTarget.h"
#include "tutorial/TutorialType.h"

namespace clinic {

class ScriptableEvent;
class ScriptableTransform;
class Sprite;

// Runs a world's tutorial: an ordered list of steps, one current at a time. It waits for
// the game start, targets a step, and once the step starts shows its guidance (a line on
// the ground from near the player to the step's point, an arrow marker over the point, a
// camera focus), relays its progress to the tutorial panel, records its completion
// (analytics, and the number of steps done in the store) and, after the last step, marks
// the tutorial of this world done. A done tutorial stays off at later launches; one left
// half way resumes at the saved step. It also tells the advertising layer when adverts may
// start.
//
// Saved, under the world's key prefix: "TutorialKey" (1 once done) and "StepKey" (steps
// done, written once it reaches tutorialSaveOffset). A saved step count that cannot be read
// starts the tutorial from its first step again (with a message); one at or past the number
// of steps marks the tutorial done.
//
// Its first frame runs before the ordinary ones (startPriority 10): the steps hold back
// their part of the world (areas, the truck, the spawners) before those start.
class TutorialManager : public ComponentOf<TutorialManager> {
 public:
  static constexpr const char* TUTORIALKEY = "TutorialKey";
  static constexpr const char* TUTORIALSTEPINDEX = "StepKey";
  static constexpr float kPlayerDistance = 1.3f;  // guide line ends this far from the player

  TutorialManager() { startPriority = 10; }

  static inline SingleInstance<TutorialManager> Instance;
  // Raised once during play when adverts become allowed.
  static inline Event<> OnAdActivate;
  static inline bool AdActive = false;
  // Engine time (seconds since launch) at the manager's first frame.
  static inline float StartTime = 0.0f;

  // Authored.
  bool ShowTutorial = true;                // set true at creation; the tutorial runs while true
  std::vector<Ref<Component>> TutorialTargets;  // the steps in order; empty entries are skipped
  ScriptableEvent* gameStartEvent = nullptr;
  float perTutorialDelay = 0.8f;           // seconds between a completion and the next step
  int tutorialSaveOffset = 0;              // StepKey is written from this many steps done on
  ScriptableTransform* Player = nullptr;   // the line starts near this node
  Ref<LineRenderer> ArrowLine;             // point 0 at the step, point 1 near the player
  Ref<SpriteRenderer> AreaObject;          // the area marker on the step's point
  Ref<GameObject> AreaObjectArrow;         // the arrow marker over the step's point
  int EventIndexOffset = 0;                // added to the step number in analytics names
  int AdActivationStep = 0;                // adverts are allowed once this step is done

  Runtime<glm::vec3> Offset{0.0f};         // lift of the line ends and the marker
  Runtime<float> PlayerDistance = kPlayerDistance;

  Event<> StepProgressEvent;
  Event<> StepStartEvent;
  Event<> StepEndEvent;
  // After every change of the guidance: whether the line is shown now.
  Event<bool> ArrowActivateEvent;

  // Index of the targeted or running step: the number of steps done.
  int CurrentStepIndex() const { return currentStepIndex_; }
  // The running step (from its start to its completion), or nullptr.
  ITutorialTarget* CurrentStep() const { return currentStep_.get(); }
  // The step list built at the first frame.
  const std::vector<InterfaceRef<ITutorialTarget>>& TutorialSteps() const { return tutorialSteps_; }
  bool IsPointerActive() const { return pointerActive_; }

  // Adverts allowed: AdActive, or no tutorial manager in the scene.
  static bool AdActivation() { return AdActive || !Instance; }
  // Seconds since the manager's first frame.
  static float TutorialSpentTime();

  // The running step's panel members; only valid while a step runs (else false, empty,
  // none, (0, 0)).
  bool StepHasUI() const;
  const Sprite* StepIcon() const;
  std::string StepDesc() const;
  std::pair<int, int> GetCurrentStepProgress() const;

  // Moves the area marker to the running step's point.
  void UpdateAreaObject();
  // Shows (true) or hides (false) the running step's guidance; nothing when no step runs.
  void PointerActivation(bool Activate);
  // Sends the camera to the running step; nothing when no step runs.
  void FocusOnTarget();

  void Awake() override;
  void Start() override;
  void Update() override;

  static void DeclareMethods(MethodTable& m) {
    m.Add<&TutorialManager::TargetStep>("TargetStep");
    m.Add<&TutorialManager::FocusOnTarget>("FocusOnTarget");
  }

  static void ResetStatics();

 private:
  std::string Key(const char* name) const;
  void StartTutorial();
  void TargetStep();
  void StartStep();
  void FinishStep();
  void ActivatePointers(bool Activate, TutorialType type);
  void OnStepProgress() { StepProgressEvent.Invoke(); }
  void MarkDone();
  int ReadSavedIndex() const;

  Runtime<std::vector<InterfaceRef<ITutorialTarget>>> tutorialSteps_;
  Runtime<InterfaceRef<ITutorialTarget>> currentStep_;
  Runtime<int> currentStepIndex_ = 0;
  Runtime<bool> pointerActive_ = false;
  Runtime<ListenId> gameStartListen_;
  Runtime<ListenId> startListen_;
  Runtime<ListenId> completeListen_;
  Runtime<ListenId> progressListen_;
  Runtime<ListenId> positionListen_;
};

}  // namespace clinic
