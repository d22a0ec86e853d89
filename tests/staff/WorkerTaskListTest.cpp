/*
 * Checks how a worker chooses among its tasks, using tasks whose condition is a plain flag and
 * which log their start and finish. A test flips the flags, advances frames and compares the log,
 * so both the choice and the order of calls are visible. The log is reached through a static
 * pointer that the fixture sets before hiring and clears before teardown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "staff/WorkerFixture.h"

namespace clinic::test {
namespace {

// A task that applies while its flag is up and writes down when it starts and finishes.
class Task_Test : public ComponentOf<Task_Test, AITask> {
 public:
  std::string label;
  bool applies = false;
  // Static because the worker runs copies of the template's tasks, and all copies must write to
  // the same list. While it is null, writes are dropped.
  static inline std::vector<std::string>* journal = nullptr;

  bool HasCondition() override { return applies; }
  void StartTask() override { Write("start"); }
  void FinishTask() override { Write("finish"); }

 private:
  void Write(const std::string& what) {
    if (journal) journal->push_back(label + "." + what);
  }
};

class WorkerTaskListTest : public WorkerFixture {
 protected:
  void SetUp() override {
    WorkerFixture::SetUp();
    Task_Test::journal = &journal;
    Build([&](Scene&) { Desks(); });
    prefab = &WorkerTemplate("Tester");
    // The order of adding is the priority: high lands at index 0 and low at index 1, which T
    // relies on.
    for (const char* label : {"high", "low"}) Task<Task_Test>(*prefab).label = label;
    spawner = &Hire(*prefab, {0.0f, 0.0f, 0.0f});
  }
  void TearDown() override {
    // Cleared before the base teardown, so a task finished during it cannot write into this
    // fixture's list.
    Task_Test::journal = nullptr;
    WorkerFixture::TearDown();
  }
  // The cast is unchecked; it holds because the fixture adds nothing but Task_Test to the
  // template.
  static Task_Test& T(Worker& w, size_t i) { return static_cast<Task_Test&>(*w.Tasks[i].get()); }

  std::vector<std::string> journal;
  Worker* prefab = nullptr;
  WorkerSpawner* spawner = nullptr;
};

TEST_F(WorkerTaskListTest, TheFirstTaskThatAppliesRunsAndTheOldOneFinishesFirst) {
  Worker& w = Hired(*spawner);
  Task_Test& high = T(w, 0);
  Task_Test& low = T(w, 1);
  EXPECT_EQ(high.gameObject().GetComponent<Worker>(), &w) << "the copy runs its own tasks";
  low.applies = true;
  RunFor(0.45);
  EXPECT_TRUE(journal.empty()) << "nothing before the first check, half a second in";
  // Together 0.45 and 0.1 s pass the half-second mark, so exactly one start is expected.
  RunFor(0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"low.start"}));
  RunFor(1.0);
  EXPECT_EQ(journal.size(), 1u) << "a current task is not started again";
  high.applies = true;
  // Once the first check has happened, one frame is enough for a switch.
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"low.start", "low.finish", "high.start"})) << "higher in the list wins";
  high.applies = false;
  Frames(1);
  EXPECT_EQ(journal.back(), "low.start");
  // Nothing applies any more: the current task is finished, not kept running.
  low.applies = false;
  Frames(1);
  EXPECT_EQ(journal.back(), "low.finish");
  EXPECT_FALSE(w.CurrentTask.get());
}

TEST_F(WorkerTaskListTest, AWorkerTemplateMissingItsPartsIsReportedWhenHired) {
  Worker& bare = *&AssetRegistry::Instance().CreateTemplate("Bare").AddComponent<Worker>();
  WorkerSpawner& s = Hire(bare, {0.0f, 0.0f, 0.0f});
  ContentError::Capture errors;
  // Unlock is called directly because Hired expects a worker and dereferences it, while here none
  // is made.
  s.Unlock(true);
  EXPECT_FALSE(s.WorkerRef.get());
  EXPECT_EQ(errors.messages(),
            (std::vector<std::string>{"Bare: a worker without tasks (it would stand idle for good)",
                                      "Bare: a worker without a NavmeshMovement on its root",
                                      "Bare: a worker without a Container on its root",
                                      "Bare: a worker without WorkerData on its root"}));
}

}  // namespace
}  // namespace clinic::test
