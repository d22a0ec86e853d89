/*
 * Checks the ways in which components are found without owning them: a slot for one instance, a
 * reference through an interface, and an ordered list. The small component types claim their slot
 * in Awake, which has already run when AddComponent returns. Destroy marks an object and removes
 * it at the end of the frame, while DestroyImmediate removes it on the spot, and the tests pin
 * down when each lookup stops seeing the component. Slots and lists are also emptied by
 * Statics::ResetAll.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "platform/base/ContentError.h"
#include "platform/scene/InterfaceRef.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SingleInstance.h"

namespace clinic::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// A kind with one live instance; a second one is a content mistake.
class Director : public ComponentOf<Director> {
 public:
  // Shared by all directors of the process, so a claim would carry over into later code if the
  // statics were not reset.
  static inline SingleInstance<Director> Instance;
  void Awake() override { Instance.Claim(*this); }
};

// A kind whose second instance goes at once.
class Keeper : public ComponentOf<Keeper> {
 public:
  static inline SingleInstance<Keeper> Instance;
  // The later instance is the one that goes; the first claim stands.
  void Awake() override { Instance.Claim(*this, SingleInstance<Keeper>::Second::kDestroy); }
};

// Not a component itself, so a plain pointer to it could not tell when the component behind it has
// been destroyed.
class Post {
 public:
  virtual ~Post() = default;
  virtual int Number() const = 0;
};

// A component that is a post, and a second interface lookup by component.
class Postbox : public ComponentOf<Postbox>, public Post {
 public:
  int number = 0;
  int Number() const override { return number; }
};

class Plain : public ComponentOf<Plain> {};

using SingleInstanceTest = EngineFixture;

TEST_F(SingleInstanceTest, ReadsEmptyOnceTheInstanceIsDestroyingOrDestroyed) {
  EXPECT_EQ(Director::Instance.get(), nullptr);
  Director& d = Create("director").AddComponent<Director>();
  EXPECT_EQ(Director::Instance.get(), &d);
  scene().Destroy(d.gameObject());
  EXPECT_EQ(Director::Instance.get(), nullptr) << "destroying: gone for readers already";
  Director& next = Create("next").AddComponent<Director>();
  EXPECT_EQ(Director::Instance.get(), &next) << "a successor can claim while the old one waits for the frame end";
  // The first director is really removed in this frame, and its removal must not empty the slot
  // that its successor has taken.
  Step();
  EXPECT_EQ(Director::Instance.get(), &next);
  scene().DestroyImmediate(next);
  EXPECT_FALSE(Director::Instance);

  Create("again").AddComponent<Director>();
  EXPECT_TRUE(Director::Instance);
  Statics::ResetAll();
  EXPECT_FALSE(Director::Instance) << "emptied with the other statics";
}

TEST_F(SingleInstanceTest, ASecondLiveInstanceIsRefused) {
  Director& first = Create("first").AddComponent<Director>();
  {
    // Collects content errors for the length of this block, so that the refused claim can be read
    // as a message.
    ContentError::Capture capture;
    Create("second").AddComponent<Director>();
    EXPECT_THAT(capture.messages(), SizeIs(1));
    // The message opens with the name of the object that came second, which points to the content
    // to correct.
    EXPECT_THAT(capture.messages()[0], ::testing::StartsWith("second: "));
  }
  EXPECT_EQ(Director::Instance.get(), &first);

  Keeper& kept = Create("kept").AddComponent<Keeper>();
  Keeper& extra = Create("extra").AddComponent<Keeper>();
  // Still readable here, because the surplus component is only marked in Awake and stays in memory
  // until the frame ends.
  EXPECT_TRUE(extra.destroying());
  Step();
  EXPECT_EQ(Keeper::Instance.get(), &kept);
  EXPECT_EQ(scene().FindObjectOfType<Keeper>(), &kept);
}

TEST_F(SingleInstanceTest, InterfaceRefReadsEmptyOnceTheComponentIsGone) {
  Postbox& box = Create("box").AddComponent<Postbox>();
  box.number = 7;
  InterfaceRef<Post> ref(&box);
  // Post is a second base of Postbox, so its address may differ from the component's; the cast
  // gives the adjusted pointer to compare with.
  EXPECT_EQ(ref.get(), static_cast<Post*>(&box));
  EXPECT_EQ(ref->Number(), 7);
  EXPECT_EQ(ref.component(), &box);
  EXPECT_FALSE(InterfaceRef<Post>::Of(&Create("plain").AddComponent<Plain>())) << "does not implement it";
  EXPECT_EQ(InterfaceRef<Post>::Of(&box), ref);
  scene().DestroyImmediate(box.gameObject());
  // From here on box dangles, so the checks go through the reference alone.
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
}

// A holder of an interface reference to a post in its own template.
class PostHolder : public ComponentOf<PostHolder> {
 public:
  InterfaceRef<Post> post;
};

TEST_F(SingleInstanceTest, InterfaceRefFollowsTheCopyWhenInstantiated) {
  GameObject& root = Create("root");
  Postbox& box = root.AddComponent<Postbox>();
  box.number = 1;
  PostHolder& holder = root.AddComponent<PostHolder>();
  // Points at a component of the same object, so the copy has a counterpart to which its reference
  // can be moved.
  holder.post = InterfaceRef<Post>(&box);
  GameObject& copy = scene().Instantiate(root);
  Postbox* copiedBox = copy.GetComponent<Postbox>();
  // Both boxes hold 1 after copying. A different number shows which of them a reference really
  // reaches.
  copiedBox->number = 2;
  EXPECT_EQ(copy.GetComponent<PostHolder>()->post.get(), static_cast<Post*>(copiedBox));
  EXPECT_EQ(copy.GetComponent<PostHolder>()->post->Number(), 2);
  EXPECT_EQ(holder.post->Number(), 1);
}

TEST_F(SingleInstanceTest, RegistryKeepsOrderPrunesTheDestroyedAndResets) {
  Registry<Post> posts;
  // Reads the members afresh at each call, in order of registration, so a removal shows up in the
  // next list.
  auto numbers = [&] {
    std::vector<int> out;
    for (const auto& p : posts.Living()) out.push_back(p->Number());
    return out;
  };
  std::vector<Postbox*> boxes;
  for (int i = 1; i <= 4; ++i) {
    boxes.push_back(&Create("box" + std::to_string(i)).AddComponent<Postbox>());
    boxes.back()->number = i;
  }
  posts.Add(*boxes[2]);
  posts.Add(*boxes[0]);
  posts.Add(*boxes[3]);
  posts.Add(*boxes[0]);  // twice: listed twice
  posts.Add(*boxes[1]);
  EXPECT_THAT(numbers(), ElementsAre(3, 1, 4, 1, 2));
  posts.Remove(*boxes[0]);
  // Box 1 was listed second and fourth. The second entry goes, which turns 3, 1, 4, 1, 2 into 3,
  // 4, 1, 2.
  EXPECT_THAT(numbers(), ElementsAre(3, 4, 1, 2)) << "the earliest registration leaves";

  scene().DestroyImmediate(boxes[3]->gameObject());
  EXPECT_THAT(numbers(), ElementsAre(3, 1, 2)) << "a destroyed member leaves";
  // Unlike the single instance slot, which reads empty as soon as its holder is destroying, the
  // list keeps such a member until it is gone.
  scene().Destroy(boxes[2]->gameObject());
  EXPECT_THAT(numbers(), ElementsAre(3, 1, 2)) << "still there until the end of the frame";
  Step();
  EXPECT_THAT(numbers(), ElementsAre(1, 2));

  Statics::ResetAll();
  EXPECT_THAT(posts.Living(), IsEmpty()) << "emptied with the other statics";
}

}  // namespace
}  // namespace clinic::test
