#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/CoreFixture.h"
#include "core/ScriptableEvent.h"
#include "core/ScriptableTransform.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "services/Analytics.h"
#include "services/RecordingAnalytics.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialStep.h"

namespace clinic::test {

// A step the test drives by hand. It writes "<name>.prepare" and "<name>.targeted" into a
// shared journal; with `startAtTarget` / `completeAtTarget` it starts / completes inside
// its targeting, as the block steps do.
class FakeStep : public ComponentOf<FakeStep, TutorialStep> {
 public:
  static inline std::vector<std::string>* journal = nullptr;

  std::string eventName = "Fake";
  TutorialType type = TutorialType::LineArrow;
  glm::vec3 point{0.0f};
  bool withUI = true;
  bool focusAtStart = false;
  bool startAtTarget = false;
  bool completeAtTarget = false;
  std::pair<int, int> progress{0, 1};

  TutorialType Type() const override { return type; }
  glm::vec3 BasePoint() const override { return point; }
  std::string EventName() const override { return eventName; }
  glm::vec2 PointerAreaSize() const override { return {2.0f, 3.0f}; }
  std::pair<int, int> GetProgress() const override { return progress; }
  std::string Description() const override { return "Do " + eventName; }
  const Sprite* icon() const override { return nullptr; }
  bool focus() const override { return focusAtStart; }
  float startFocusDelay() const override { return 0.5f; }
  float focusZoomAmount() const override { return 0.7f; }
  float focusDuration() const override { return 2.0f; }
  bool hasUI() const override { return withUI; }

  using TutorialStep::RaiseComplete;
  using TutorialStep::RaiseProgress;
  using TutorialStep::RaiseStart;

 protected:
  void Prepare() override { Write("prepare"); }
  void Targeted() override {
    Write("targeted");
    if (startAtTarget) RaiseStart();
    if (completeAtTarget) RaiseComplete();
  }

 private:
  void Write(const std::string& what) {
    if (journal) journal->push_back(gameObject().name() + "." + what);
  }
};

// A fresh game (Base: CoreFixture or one of its kin) with a recording analytics client, and
// the makings of a tutorial: the game-start event, the player's published node, the guide
// line, the area marker and the arrow marker.
template <class Base>
class TutorialFixtureOf : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    Analytics::SetClient(&analytics);
    FakeStep::journal = &journal;
    gameStart = &this->template AddAsset<ScriptableEvent>("GameStartEvent");
    player = &this->template AddAsset<ScriptableTransform>("Player");
  }
  void TearDown() override {
    FakeStep::journal = nullptr;
    Base::TearDown();
  }

  // Within a Build: a manager over `targets` with its guidance objects and the player node.
  TutorialManager& AddManager(Scene& s, std::vector<Component*> targets) {
    GameObject& playerNode = s.CreateObject("PlayerNode");
    player->SetTransform(&playerNode.transform());
    GameObject& root = s.CreateObject("Tutorial");
    TutorialManager& m = root.AddComponent<TutorialManager>();
    for (Component* c : targets) m.TutorialTargets.push_back(Ref<Component>(c));
    m.gameStartEvent = gameStart;
    m.Player = player;
    m.perTutorialDelay = 0.5f;
    m.ArrowLine = Ref<LineRenderer>(&s.CreateObject("Line").AddComponent<LineRenderer>());
    m.AreaObject = Ref<SpriteRenderer>(&s.CreateObject("Area").AddComponent<SpriteRenderer>());
    m.AreaObjectArrow = Ref<GameObject>(&s.CreateObject("Arrow"));
    return m;
  }

  // Within a Build: a fake step on an object of its own.
  FakeStep& AddStep(Scene& s, const std::string& name) {
    FakeStep& step = s.CreateObject(name).AddComponent<FakeStep>();
    step.eventName = name;
    return step;
  }

  // A manager over fresh fake steps named A, B, C, ... (one frame in, the game not started).
  std::vector<FakeStep*> Tutorial(int count, int saveOffset = 0) {
    std::vector<FakeStep*> steps;
    this->Build([&](Scene& s) {
      std::vector<Component*> targets;
      for (int i = 0; i < count; ++i) {
        steps.push_back(&AddStep(s, std::string(1, static_cast<char>('A' + i))));
        targets.push_back(steps.back());
      }
      manager = &AddManager(s, targets);
      manager->tutorialSaveOffset = saveOffset;
    });
    this->Frames(1);
    return steps;
  }

  // The steps the journal says were prepared / targeted, in order.
  std::vector<std::string> Journal(const std::string& what) const {
    std::vector<std::string> out;
    for (const std::string& e : journal) {
      if (e.ends_with("." + what)) out.push_back(e.substr(0, e.size() - what.size() - 1));
    }
    return out;
  }

  bool LineShown() const { return manager->ArrowLine->enabled(); }
  bool ArrowShown() const { return manager->AreaObjectArrow->activeSelf(); }
  bool AreaShown() const { return manager->AreaObject->enabled(); }

  static int Saved(const std::string& key, int otherwise = -1) { return Prefs::GetInt("World_1" + key, otherwise); }

  RecordingAnalytics analytics;
  std::vector<std::string> journal;
  ScriptableEvent* gameStart = nullptr;
  ScriptableTransform* player = nullptr;
  TutorialManager* manager = nullptr;
};

using TutorialFixture = TutorialFixtureOf<CoreFixture>;

}  // namespace clinic::test
