/*
 * Checks how Event keeps and calls its listeners: the order of calls, removal by token or by
 * object and method, and what happens when a listener changes the event while it is being invoked.
 * The listeners append short lines to a shared vector, and comparing it with the expected lines
 * checks both the order and the number of calls. The last test covers copying, which never carries
 * listeners along.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Event.h"

namespace clinic {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The two methods share a signature, so a removal has to match the method as well as the object;
// the apostrophe tells their lines apart. `out` is borrowed and must outlive every invocation.
struct Listener {
  std::vector<std::string>* out;
  std::string name;
  void OnValue(int v) { out->push_back(name + std::to_string(v)); }
  void OnOther(int v) { out->push_back(name + "'" + std::to_string(v)); }
};

TEST(EventTest, CallsInSubscriptionOrderAndRemovesByTheSameCallback) {
  Event<int> e;
  std::vector<std::string> out;
  Listener a{&out, "a"}, b{&out, "b"};
  e.Add(&a, &Listener::OnValue);
  // A lambda has no object and method pair to be found by, so the returned token is kept to remove
  // it.
  const auto token = e.Add([&](int v) { out.push_back("f" + std::to_string(v)); });
  e.Add(&b, &Listener::OnValue);
  e.Add(&a, &Listener::OnValue);  // the same pair again: called twice
  e.Add(&a, &Listener::OnOther);
  EXPECT_EQ(e.ListenerCount(), 5u);
  e.Invoke(1);
  EXPECT_THAT(out, ElementsAre("a1", "f1", "b1", "a1", "a'1"));

  out.clear();
  // The list is a, f, b, a, a'. Dropping the later a leaves "a2" in front of "f2"; dropping the
  // earlier one would have put it after "b2".
  EXPECT_TRUE(e.Remove(&a, &Listener::OnValue));  // the most recent of the two
  e(2);
  EXPECT_THAT(out, ElementsAre("a2", "f2", "b2", "a'2"));

  out.clear();
  EXPECT_TRUE(e.Remove(token));
  EXPECT_FALSE(e.Remove(token));
  // Zero is not the token of any listener, so removing it fails quietly.
  EXPECT_FALSE(e.Remove(Event<int>::Token{0}));
  EXPECT_FALSE(e.Remove(&b, &Listener::OnOther)) << "never added";
  EXPECT_TRUE(e.Remove(&a, &Listener::OnValue)) << "the earlier of the two";
  EXPECT_FALSE(e.Remove(&a, &Listener::OnValue));
  e.Invoke(3);
  EXPECT_THAT(out, ElementsAre("b3", "a'3"));
  EXPECT_EQ(e.ListenerCount(), 2u);
  EXPECT_TRUE(e.HasListeners());

  e.Clear();
  EXPECT_FALSE(e.HasListeners());
  out.clear();
  e.Invoke(4);
  EXPECT_THAT(out, IsEmpty());
}

// Four listeners L0..L3; during the first invocation one of them changes the event.
TEST(EventTest, ChangesDuringAnInvocation) {
  struct Fixture {
    Event<> event;
    std::vector<std::string> out;
    // Slots 0 to 3 hold the starting listeners, and slot 4 is for the one an action adds.
    std::array<Event<>::Token, 5> tokens{};
    // Cleared before the second invocation, so that run shows only the lasting effect of the
    // change.
    bool first = true;
    void Add(int i, std::function<void(Fixture&)> action = {}) {
      // The lambda captures `this`, so a Fixture must stay where it is once it has listeners.
      tokens[static_cast<size_t>(i)] = event.Add([this, i, action] {
        // Logged before the action runs, so a listener that removes itself still appears in its
        // first run.
        out.push_back("L" + std::to_string(i));
        if (first && action) action(*this);
      });
    }
  };
  struct Case {
    const char* name;
    int actor;
    std::function<void(Fixture&)> action;
    std::vector<std::string> firstRun;
    std::vector<std::string> secondRun;
  };
  // Two rules explain the rows: a listener removed before its turn is skipped in the running
  // invocation, and one added during it waits for the next.
  const std::vector<Case> cases = {
      {"earlier removes later",
       1,
       [](Fixture& f) { f.event.Remove(f.tokens[2]); },
       {"L0", "L1", "L3"},
       {"L0", "L1", "L3"}},
      {"later removes earlier",
       2,
       [](Fixture& f) { f.event.Remove(f.tokens[0]); },
       {"L0", "L1", "L2", "L3"},
       {"L1", "L2", "L3"}},
      {"removes itself",
       1,
       [](Fixture& f) { f.event.Remove(f.tokens[1]); },
       {"L0", "L1", "L2", "L3"},
       {"L0", "L2", "L3"}},
      {"adds", 1, [](Fixture& f) { f.Add(4); }, {"L0", "L1", "L2", "L3"}, {"L0", "L1", "L2", "L3", "L4"}},
      {"adds then removes what it added",
       1,
       [](Fixture& f) {
         f.Add(4);
         f.event.Remove(f.tokens[4]);
       },
       {"L0", "L1", "L2", "L3"},
       {"L0", "L1", "L2", "L3"}},
      {"clears", 1, [](Fixture& f) { f.event.Clear(); }, {"L0", "L1"}, {}},
      {"clears then adds",
       1,
       [](Fixture& f) {
         f.event.Clear();
         // The old listeners are gone and L4 is new, so the first run ends after L1 and the second
         // calls L4 alone.
         f.Add(4);
       },
       {"L0", "L1"},
       {"L4"}},
      {"last removes everyone",
       3,
       [](Fixture& f) {
         // L3 acts after the others have been called, so the first run is complete even though it
         // removes itself too.
         for (int i = 0; i < 4; ++i) f.event.Remove(f.tokens[static_cast<size_t>(i)]);
       },
       {"L0", "L1", "L2", "L3"},
       {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Fixture f;
    // The null pointer becomes an empty std::function, which the `first && action` test passes
    // over.
    for (int i = 0; i < 4; ++i) f.Add(i, i == test.actor ? test.action : nullptr);
    f.event.Invoke();
    EXPECT_THAT(f.out, ElementsAreArray(test.firstRun));
    f.first = false;
    f.out.clear();
    f.event.Invoke();
    EXPECT_THAT(f.out, ElementsAreArray(test.secondRun));
    EXPECT_EQ(f.event.ListenerCount(), test.secondRun.size());
    EXPECT_EQ(f.event.HasListeners(), !test.secondRun.empty());
  }
}

TEST(EventTest, NestedInvocationSeesChangesAndTheOuterOneToo) {
  Event<int> e;
  std::vector<std::string> out;
  // Declared ahead of its listener because L1's lambda captures it by reference; the real token is
  // in place before the first Invoke.
  Event<int>::Token t2 = 0;
  e.Add([&](int depth) {
    out.push_back("L0@" + std::to_string(depth));
    if (depth == 0) e.Invoke(1);
  });
  e.Add([&](int depth) {
    out.push_back("L1@" + std::to_string(depth));
    if (depth == 1) e.Remove(t2);  // gone for the outer invocation too
  });
  t2 = e.Add([&](int depth) { out.push_back("L2@" + std::to_string(depth)); });
  e.Add([&](int depth) {
    out.push_back("L3@" + std::to_string(depth));
    if (depth == 1) e.Add([&](int d) { out.push_back("L4@" + std::to_string(d)); });
  });
  e.Invoke(0);
  // L0 starts the inner run at depth 1, where L1 removes L2 and L3 adds L4. The inner run skips
  // both, and the outer one then resumes with L1 and L3, again without L2 or L4.
  EXPECT_THAT(out, ElementsAre("L0@0", "L0@1", "L1@1", "L3@1", "L1@0", "L3@0"));
  out.clear();
  // Depth 2 meets none of the conditions, so this run shows the settled list.
  e.Invoke(2);
  EXPECT_THAT(out, ElementsAre("L0@2", "L1@2", "L3@2", "L4@2"));
  EXPECT_EQ(e.ListenerCount(), 4u);
}

TEST(EventTest, CopiesStartEmptyAndAssignmentDropsTheTargetsListeners) {
  std::vector<std::string> out;
  Event<int> original;
  Listener a{&out, "a"};
  original.Add(&a, &Listener::OnValue);

  // It has no copy functions of its own, so the default copy takes `value` along while the event
  // member starts empty.
  struct Authored {
    int value = 3;
    Event<int> changed;
  };
  Authored source;
  source.changed.Add(&a, &Listener::OnOther);

  const Event<int> copy(original);
  const Authored copied = source;
  EXPECT_FALSE(copy.HasListeners());
  EXPECT_FALSE(copied.changed.HasListeners());
  EXPECT_EQ(copied.value, 3);

  Event<int> target;
  // Gives the target a listener of its own, to show that assignment drops it as well as not
  // bringing over the original's.
  target.Add([&](int v) { out.push_back("t" + std::to_string(v)); });
  target = original;
  EXPECT_FALSE(target.HasListeners());
  target.Invoke(1);
  EXPECT_THAT(out, IsEmpty());

  original.Invoke(2);
  source.changed.Invoke(3);
  EXPECT_THAT(out, ElementsAre("a2", "a'3")) << "the originals keep theirs";
}

}  // namespace
}  // namespace clinic
