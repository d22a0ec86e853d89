/*
 * Checks the split between authored fields and running state when objects are copied. Runtime
 * wraps a running value and remembers the one it was declared with; ordinary copies carry the
 * current value, but while an AuthoredCopy object is alive a copy starts again from the declared
 * one. The first tests exercise the wrapper and the creation counter alone, and the later ones
 * show the effect through Instantiate and the asset registry. Plain fields are carried over in
 * both kinds of copy.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/EngineFixture.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/CreationOrder.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/ScriptableObject.h"

namespace clinic::test {
namespace {

// ---- The wrapper on its own ----

TEST(RuntimeTest, OutsideAnAuthoredCopyItBehavesLikeItsValue) {
  Runtime<int> count = 3;
  count += 4;
  ++count;
  count -= 2;
  EXPECT_EQ(count, 6);
  // Post-increment hands back the old 6 and leaves 7, as on a plain int.
  EXPECT_EQ(count++, 6);
  EXPECT_EQ(count.get(), 7);
  Runtime<int> other(count);
  EXPECT_EQ(other, 7) << "a plain copy takes the value";
  other = Runtime<int>(1);
  Runtime<int> assigned;
  assigned = count;
  EXPECT_EQ(assigned, 7) << "a plain assignment takes the value";

  Runtime<std::vector<int>> held{1, 2};
  held.push_back(3);
  auto kept = held;
  EXPECT_EQ(kept, (std::vector<int>{1, 2, 3}));
  held = {};
  EXPECT_TRUE(held.empty());

  int target = 5;
  Runtime<int*> pointer = &target;
  EXPECT_EQ(*pointer, 5);
  Runtime<std::unique_ptr<int>> owned;
  owned = std::make_unique<int>(9);
  // A unique_ptr cannot be copied, so the move is the one ordinary way to pass this value on.
  Runtime<std::unique_ptr<int>> moved(std::move(owned));
  ASSERT_TRUE(moved);
  EXPECT_EQ(*moved, 9) << "moving keeps the value";
}

TEST(RuntimeTest, DuringAnAuthoredCopyACopyStartsFromTheDeclaredValue) {
  Runtime<int> count = 3;
  count = 40;
  Runtime<std::vector<int>> held{1, 2};
  held.push_back(3);
  Runtime<std::unique_ptr<int>> owned;
  owned = std::make_unique<int>(9);
  Runtime<std::function<int()>> callback;
  callback = [] { return 1; };
  Runtime<int> target = 8;
  target = 80;
  {
    // The mode lasts as long as this object lives. The block ends it, so the checks after the
    // block see ordinary behaviour again.
    const AuthoredCopy copying;
    Runtime<int> copiedCount(count);
    EXPECT_EQ(copiedCount, 3);
    Runtime<std::vector<int>> copiedHeld(held);
    EXPECT_EQ(copiedHeld, (std::vector<int>{1, 2}));
    // This compiles and runs for a type that cannot be copied, because the copy starts empty and
    // never needs the held pointer.
    Runtime<std::unique_ptr<int>> copiedOwned(owned);
    EXPECT_FALSE(copiedOwned);
    Runtime<std::function<int()>> copiedCallback(callback);
    EXPECT_FALSE(copiedCallback);
    // Neither count's running 40 nor its declared 3 arrives; target drops its own 80 for its own
    // 8.
    target = count;
    EXPECT_EQ(target, 8) << "an assignment puts the target back to its own declared value";
    // A copy of a copy is fresh too: the declared value travels, the running one never.
    Runtime<int> again(copiedCount);
    EXPECT_EQ(again, 3);
  }
  // Copying in this mode only reads the sources, so their running values are still there.
  EXPECT_EQ(count, 40);
  EXPECT_EQ(held.size(), 3u);
  ASSERT_TRUE(owned);
  EXPECT_EQ(callback.Invoke(), 1);
  EXPECT_FALSE(AuthoredCopy::Active());
}

TEST(RuntimeTest, ACallbackCopiedIntoAFunctionIsTheCallbackItself) {
  Runtime<std::function<int(int)>> callback;
  std::function<int(int)> empty = callback;
  // A std::function built around a callable wrapper would count as set even with nothing inside,
  // and then throw when called.
  EXPECT_FALSE(empty) << "an unset callback stays unset, not a wrapper that throws";
  callback = [](int v) { return v * 2; };
  std::function<int(int)> set = callback;
  ASSERT_TRUE(set);
  EXPECT_EQ(set(4), 8);
  // Takes the callback out and leaves the member unset in one expression, so a later check of the
  // member sees nothing to call.
  std::function<int(int)> taken = std::exchange(callback, {});
  EXPECT_FALSE(callback);
  EXPECT_EQ(taken(5), 10);
}

TEST(CreationOrderTest, EveryInstanceAndEveryCopyComesLaterAndAssigningKeepsTheNumber) {
  // The count is kept per type argument, so a local type gives this test a sequence that no other
  // code advances.
  struct Tag {};
  CreationOrder<Tag>::Reset();
  CreationOrder<Tag> first;
  CreationOrder<Tag> second;
  CreationOrder<Tag> copy(first);
  EXPECT_EQ(first.value(), 0u);
  EXPECT_EQ(second.value(), 1u);
  EXPECT_EQ(copy.value(), 2u);
  // Assignment moves no identity: second keeps 1 although first has 0, whereas the copy
  // constructed above drew a new number.
  second = first;
  EXPECT_EQ(second.value(), 1u);
  CreationOrder<Tag>::Reset();
  EXPECT_EQ(CreationOrder<Tag>().value(), 0u);
}

// ---- What the engine copies ----

// A component with authored fields beside running state of several kinds.
class Tally : public ComponentOf<Tally> {
 public:
  // Plain members are authored data and go along with every copy; the Runtime members below do
  // not.
  int step = 1;
  std::string label;

  int total() const { return total_; }
  const std::vector<int>& seen() const { return seen_; }
  bool started() const { return started_; }
  int limit() const { return limit_; }
  bool hasCallback() const { return static_cast<bool>(onFull_); }

  void Start() override { started_ = true; }
  void Update() override {
    total_ += step;
    seen_.push_back(total_);
  }
  // Moves the remaining wrapped fields off their declared values. Without this, a copy that
  // wrongly carried them over would look just like a fresh one.
  void Use() {
    limit_ = 1;
    onFull_ = [] {};
    peer_ = Ref<Tally>(this);
  }
  Tally* peer() const { return peer_.get(); }

 private:
  Runtime<int> total_;
  Runtime<int> limit_ = 10;
  Runtime<bool> started_ = false;
  Runtime<std::vector<int>> seen_;
  Runtime<std::function<void()>> onFull_;
  Runtime<Ref<Tally>> peer_;
};

class RuntimeCopyTest : public EngineFixture {};

TEST_F(RuntimeCopyTest, AnInstantiatedLiveComponentKeepsItsAuthoredFieldsAndStartsFresh) {
  GameObject& original = Create("Counter");
  Tally& tally = original.AddComponent<Tally>();
  tally.step = 5;
  tally.label = "beds";
  tally.startPriority = 3;
  Step(3);
  // Called after the frames, so the original has both accumulated and explicitly set state when it
  // is copied.
  tally.Use();
  ASSERT_TRUE(tally.started());
  const int before = tally.total();
  ASSERT_GT(before, 0);

  // The checks up to the next Step run before the copy has seen a frame, so started and total show
  // purely what copying produced.
  Tally& copy = *scene().Instantiate(original).GetComponent<Tally>();
  EXPECT_EQ(copy.step, 5);
  EXPECT_EQ(copy.label, "beds");
  EXPECT_EQ(copy.startPriority, 3);
  EXPECT_EQ(copy.total(), 0);
  EXPECT_TRUE(copy.seen().empty());
  EXPECT_FALSE(copy.started());
  EXPECT_EQ(copy.limit(), 10) << "back to the declared value, not the type's zero";
  EXPECT_FALSE(copy.hasCallback());
  EXPECT_EQ(copy.peer(), nullptr);

  Step(1);
  EXPECT_TRUE(copy.started()) << "the copy gets a Start of its own";
  // The copy's first frame adds its step of 5 to a total of zero, while the original goes on from
  // the total it had.
  EXPECT_EQ(copy.total(), 5);
  EXPECT_EQ(tally.total(), before + 5);
  EXPECT_EQ(tally.limit(), 1);
}

TEST_F(RuntimeCopyTest, TheEnginesOwnComponentsStartFreshInACopy) {
  AnimatorController& controller = AssetRegistry::Instance().Add<AnimatorController>("Walker");
  controller.AddParameter("Hold", AnimatorController::ParameterType::Bool);
  controller.AddLayer("Body").AddState("Idle");

  GameObject& original = Create("Figure");
  Animator& animator = original.AddComponent<Animator>();
  animator.SetRuntimeAnimatorController(&controller);
  animator.speed = 2.0f;
  BoxCollider& box = original.AddComponent<BoxCollider>();
  box.friction = 0.25f;
  Camera& camera = original.AddComponent<Camera>();
  camera.fieldOfView = 40.0f;
  Step(1);
  animator.SetBool("Hold", true);
  ASSERT_TRUE(animator.GetBool("Hold"));

  GameObject& copy = scene().Instantiate(original);
  Animator& copiedAnimator = *copy.GetComponent<Animator>();
  EXPECT_EQ(copiedAnimator.runtimeAnimatorController(), &controller);
  EXPECT_FLOAT_EQ(copiedAnimator.speed, 2.0f);
  // The controller and the speed are carried over, but the parameter value set at run time is not.
  EXPECT_FALSE(copiedAnimator.GetBool("Hold")) << "parameters start at the controller's defaults";
  EXPECT_EQ(copiedAnimator.layerCount(), 1);
  EXPECT_TRUE(animator.GetBool("Hold"));

  const BoxCollider& copiedBox = *copy.GetComponent<BoxCollider>();
  EXPECT_FLOAT_EQ(copiedBox.friction, 0.25f);
  // The sequence number tells colliders apart by age, so a copy must draw a new one and not share
  // its original's.
  EXPECT_GT(copiedBox.sequence(), box.sequence()) << "a copy is made later than its original";
  const Camera& copiedCamera = *copy.GetComponent<Camera>();
  EXPECT_FLOAT_EQ(copiedCamera.fieldOfView, 40.0f);
}

// An asset with a listener set while the game runs.
class Notice : public AssetOf<Notice> {
 public:
  std::string text;
  Runtime<std::function<void()>> listener;
  Runtime<int> shown;
};

TEST_F(RuntimeCopyTest, AnAssetGoesBackToItsAuthoredStateWithoutItsRunningState) {
  Notice& notice = AssetRegistry::Instance().Add<Notice>("Notice");
  notice.text = "Open";
  // Records the present state as the one to return to; the edits below come after it and are
  // undone by the reset.
  AssetRegistry::Instance().MarkAuthored(notice);
  notice.text = "Closed";
  notice.listener = [] {};
  notice.shown = 4;

  AssetRegistry::Instance().ResetToAuthored(notice);
  EXPECT_EQ(notice.text, "Open");
  // The listener and the count were never part of the recorded state; the reset puts them back to
  // unset and zero.
  EXPECT_FALSE(notice.listener);
  EXPECT_EQ(notice.shown, 0);

  notice.shown = 2;
  auto copy = notice.CloneAsset();
  // Cloning follows the same rule as the reset: the running 2 stays behind while the text comes
  // along.
  EXPECT_EQ(static_cast<Notice&>(*copy).shown, 0);
  EXPECT_EQ(static_cast<Notice&>(*copy).text, "Open");
}

}  // namespace
}  // namespace clinic::test
