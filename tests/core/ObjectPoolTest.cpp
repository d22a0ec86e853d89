/*
 * Drives component pooling from template to return: a template is made in the asset registry, a
 * request to it makes a pool in the current scene, and the pool hands out copies and takes them
 * back. Crates go home when they are disabled, while particle bursts go home when their countdown
 * ends or Finish is called. The tests take instances with Get or Play and then compare the pool's
 * created and available counts. An instance counts as available at once, but it moves under the
 * pool's node only when a frame runs, so tests that look at parents call Frames(1) first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/CoreFixture.h"
#include "core/ObjectPool.h"
#include "core/ParticlePool.h"
#include "core/ParticlePool_animated.h"
#include "core/PooledMonobehaviour.h"
#include "platform/animation/Animation.h"
#include "platform/render/ParticleSystem.h"

namespace clinic {
namespace {

using test::CoreFixture;
using test::ExpectNear;

// An ordinary pooled kind that remembers where it stood when it was enabled.
class Crate : public ComponentOf<Crate, PooledMonobehaviour> {
 public:
  int initiated = 0;
  int enables = 0;
  // Holds the parent as it was inside OnEnable. A move made later in the same Get call does not
  // change it, which lets the placement tests prove the order of enabling and moving.
  Transform* parentAtEnable = nullptr;
  glm::vec3 localPositionAtEnable{0.0f};

  void ObjectInitiated() override { ++initiated; }
  void OnEnable() override {
    ++enables;
    parentAtEnable = transform().parent();
    localPositionAtEnable = transform().localPosition();
  }
};

// All three parts are non-zero and different, so a position that was reset or had its axes mixed
// up cannot pass for one that was kept.
const glm::vec3 kTemplatePosition{1.0f, 2.0f, 3.0f};
const glm::quat kTemplateRotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
const glm::quat kQuarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));

class ObjectPoolTest : public CoreFixture {
 protected:
  // Returns the component on the template itself, not a pooled copy. Calling it twice gives two
  // separate templates, each with its own pool, even though both are named "Crate".
  Crate& MakeCrate(int initialPoolSize) {
    GameObject& t = AssetRegistry::Instance().CreateTemplate("Crate");
    t.transform().SetLocalPosition(kTemplatePosition);
    t.transform().SetLocalRotation(kTemplateRotation);
    t.transform().SetLocalScale(glm::vec3(2.0f));
    Crate& crate = t.AddComponent<Crate>();
    crate.initialPoolSize = initialPoolSize;
    return crate;
  }

  // A burst whose system keeps playing until it is stopped, scaled unevenly so that only
  // its x scale matches a uniform one.
  ParticlePool& MakeBurst(float duration) {
    GameObject& t = AssetRegistry::Instance().CreateTemplate("Burst");
    t.transform().SetLocalScale({1.5f, 4.0f, 5.0f});
    auto& system = t.AddComponent<ParticleSystem>();
    // A looping system does not end by itself, so when a test sees it stopped, the countdown or
    // Finish must have done it.
    system.loop = true;
    auto& burst = t.AddComponent<ParticlePool>();
    burst.Particle = &system;
    burst.ParticleDuration = duration;
    return burst;
  }

  // Stands away from the origin and turned, so local and world values differ for its children.
  // Local (1, 2, 3) turns into (3, 2, -1) and lands at world (13, 2, -1).
  GameObject& MakeShelf() {
    GameObject& shelf = engine.scene().CreateObject("Shelf");
    shelf.transform().SetPosition({10.0f, 0.0f, 0.0f});
    shelf.transform().SetRotation(kQuarterTurn);
    return shelf;
  }

  // Only looks the pool up and does not make one, so a Get, PreLoad or Play on the same template
  // has to come first in the current scene.
  static ObjectPool& PoolOf(const PooledMonobehaviour& t) {
    ObjectPool* pool = ObjectPool::Existing(t);
    EXPECT_NE(pool, nullptr);
    return *pool;
  }

  static bool Active(const Component* c) { return c->gameObject().activeSelf(); }
  static void Deactivate(Component* c) { c->gameObject().SetActive(false); }
};

TEST_F(ObjectPoolTest, FirstGetMakesThePoolAndHandsOutItsInstance) {
  Crate& crate = MakeCrate(1);
  EXPECT_EQ(ObjectPool::Existing(crate), nullptr);

  Crate* first = crate.Get<Crate>();

  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, &crate);
  EXPECT_EQ(&first->gameObject().scene(), &engine.scene());
  EXPECT_TRUE(Active(first));
  EXPECT_EQ(first->initiated, 1);
  ObjectPool& pool = PoolOf(crate);
  EXPECT_EQ(&pool.gameObject().scene(), &engine.scene());
  ExpectNear(pool.transform().position(), glm::vec3(0.0f), "pool node at the world origin");
  // With an initial size of 1 the pool makes one crate and hands it out, which leaves none
  // waiting.
  EXPECT_EQ(pool.createdCount(), 1);
  EXPECT_EQ(pool.availableCount(), 0u);

  Crate* second = crate.Get<Crate>();  // the first is still in use
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(pool.createdCount(), 2);
}

TEST_F(ObjectPoolTest, PoolStartsWithItsInitialSizeAndGrowsByItWhenDry) {
  Crate& crate = MakeCrate(3);
  crate.PreLoad();
  ObjectPool& pool = PoolOf(crate);
  EXPECT_EQ(pool.createdCount(), 3);
  EXPECT_EQ(pool.availableCount(), 3u);
  // The search returns the spare crates although they are inactive, because it is called with
  // true.
  const auto made = engine.scene().FindObjectsOfType<Crate>(true);
  ASSERT_EQ(made.size(), 3u);
  for (const Crate* c : made) {
    EXPECT_FALSE(Active(c));
    EXPECT_EQ(c->initiated, 1);
  }

  crate.PreLoad();
  crate.PreLoad(10);  // an existing pool does not grow
  EXPECT_EQ(pool.createdCount(), 3);

  // Three takes empty the pool and the fourth makes it grow by its initial size again: 3 + 3 = 6
  // created, 6 - 4 = 2 left.
  for (int i = 0; i < 4; ++i) ASSERT_NE(crate.Get<Crate>(), nullptr);
  EXPECT_EQ(pool.createdCount(), 6);
  EXPECT_EQ(pool.availableCount(), 2u);

  Crate& other = MakeCrate(3);
  // The size passed to PreLoad wins over initialPoolSize when the pool is first made, so 5 crates
  // wait and not 3.
  other.PreLoad(5);
  EXPECT_EQ(PoolOf(other).availableCount(), 5u);
}

TEST_F(ObjectPoolTest, PoolFilledDuringASceneBuildHoldsItsInstances) {
  Crate& crate = MakeCrate(2);
  // Pool and crates are created inside the build callback here. They must be queued once each,
  // neither lost nor counted as returned a second time when the build ends.
  Build([&](Scene&) { crate.PreLoad(); });
  ObjectPool& pool = PoolOf(crate);
  EXPECT_EQ(pool.availableCount(), 2u);

  Crate* taken = crate.Get<Crate>();
  ASSERT_NE(taken, nullptr);
  EXPECT_TRUE(Active(taken));
  // One of the two was out, so the return brings the count from 1 back to 2 without a new crate
  // being made.
  Deactivate(taken);
  EXPECT_EQ(pool.availableCount(), 2u);
  EXPECT_EQ(pool.createdCount(), 2);
}

TEST_F(ObjectPoolTest, HandsOutTheInstanceAvailableLongestFirst) {
  Crate& crate = MakeCrate(1);
  Crate* a = crate.Get<Crate>();
  Crate* b = crate.Get<Crate>();
  Crate* c = crate.Get<Crate>();

  // The order of return differs from the order of creation. Handing out by creation would give a,
  // b, c and a stack would give c, a, b, so only a first-in, first-out queue passes.
  Deactivate(b);
  Deactivate(a);
  Deactivate(c);

  EXPECT_EQ(crate.Get<Crate>(), b);
  EXPECT_EQ(crate.Get<Crate>(), a);
  EXPECT_EQ(crate.Get<Crate>(), c);
  EXPECT_EQ(PoolOf(crate).createdCount(), 3);
}

TEST_F(ObjectPoolTest, InstanceTakenInactiveComesBackOnlyAfterItsUse) {
  Crate& crate = MakeCrate(1);
  crate.PreLoad();
  // A crate taken with false stays inactive. That must not be read as a return, or the next Get
  // would hand the same crate to a second user.
  Crate* held = crate.Get<Crate>(false);
  ASSERT_NE(held, nullptr);
  EXPECT_FALSE(Active(held));
  EXPECT_EQ(PoolOf(crate).availableCount(), 0u);

  Crate* other = crate.Get<Crate>();
  EXPECT_NE(other, held);
  Deactivate(other);

  // Disabling after a real enable is what ends the use. The other crate went home earlier, so it
  // is first in the queue and this one comes second.
  held->gameObject().SetActive(true);
  Deactivate(held);
  EXPECT_EQ(crate.Get<Crate>(), other);
  EXPECT_EQ(crate.Get<Crate>(), held);
}

TEST_F(ObjectPoolTest, PoolNeverQueuesAnInstanceTwice) {
  Crate& crate = MakeCrate(1);
  Crate* a = crate.Get<Crate>();
  Deactivate(a);
  // Disabling has already queued the crate. If this second signal queued it again, the two Gets
  // below would both return it and two users would share one object.
  a->OnDestroyEvent.Invoke();  // a second way home within the same use

  EXPECT_EQ(PoolOf(crate).availableCount(), 1u);
  Crate* first = crate.Get<Crate>();
  Crate* second = crate.Get<Crate>();
  EXPECT_EQ(first, a);
  EXPECT_NE(second, a);
}

TEST_F(ObjectPoolTest, ReturnedInstanceMovesUnderThePoolAtItsNextUpdate) {
  Crate& crate = MakeCrate(1);
  GameObject& shelf = MakeShelf();
  Crate* c = crate.Get<Crate>(&shelf.transform(), glm::vec3(0.0f, 1.0f, 0.0f), kQuarterTurn);

  Deactivate(c);
  // The crate is already available here but still hangs under the shelf. The move waits for the
  // frame that follows.
  EXPECT_EQ(c->transform().parent(), &shelf.transform());
  Frames(1);

  EXPECT_EQ(c->transform().parent(), &PoolOf(crate).transform());
  // The local values are carried over unchanged, so the world position is not preserved: the crate
  // stood at (10, 1, 0) while it was under the shelf.
  ExpectNear(c->transform().localPosition(), {0.0f, 1.0f, 0.0f}, "local values kept");
  ExpectNear(c->transform().localRotation(), kQuarterTurn, "local values kept");
}

TEST_F(ObjectPoolTest, GetUnderAParentKeepsLocalValuesOrResetsThem) {
  Crate& crate = MakeCrate(2);
  crate.PreLoad();
  Frames(1);  // the spare instances now wait under the pool's node
  Transform& poolNode = PoolOf(crate).transform();
  GameObject& shelf = MakeShelf();
  // Two spares were preloaded and neither pass returns its crate, so each pass gets one that still
  // has the template's local values.
  for (bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset" : "kept");
    Crate* c = crate.Get<Crate>(&shelf.transform(), reset);
    ASSERT_NE(c, nullptr);

    EXPECT_TRUE(Active(c));
    EXPECT_EQ(c->transform().parent(), &shelf.transform());
    EXPECT_EQ(c->parentAtEnable, &poolNode) << "enabled before it was moved";
    // OnEnable sees the old placement even when a reset is asked for. Code in OnEnable therefore
    // cannot rely on the requested parent or position.
    ExpectNear(c->localPositionAtEnable, kTemplatePosition);
    const glm::vec3 local = reset ? glm::vec3(0.0f) : kTemplatePosition;
    ExpectNear(c->transform().localPosition(), local);
    ExpectNear(c->transform().localRotation(), reset ? glm::identity<glm::quat>() : kTemplateRotation);
    // Reset clears position and rotation but leaves the scale alone, so 2 is expected in both
    // passes.
    ExpectNear(c->transform().localScale(), glm::vec3(2.0f));
    // Kept values give world (13, 2, -1), and reset values put the crate at the shelf's own
    // position (10, 0, 0).
    ExpectNear(c->transform().position(), shelf.transform().TransformPoint(local));
  }
}

TEST_F(ObjectPoolTest, GetAtARelativePlacement) {
  Crate& crate = MakeCrate(1);
  crate.PreLoad();
  Frames(1);
  Transform& poolNode = PoolOf(crate).transform();
  GameObject& shelf = MakeShelf();
  const glm::vec3 place{0.5f, 0.0f, -2.0f};
  struct Case {
    const char* what;
    Transform* parent;
    bool enable;
  };
  const Case cases[] = {
      {"under a parent", &shelf.transform(), true},
      {"at the scene root", nullptr, true},
      {"not enabled", &shelf.transform(), false},
  };
  const auto made = engine.scene().FindObjectsOfType<Crate>(true);
  ASSERT_EQ(made.size(), 1u);
  // The pool holds a single crate and each pass sends it home again, so every case must get this
  // same object.
  Crate* only = made[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The counter runs on across cases because the crate is reused, so only the difference within
    // one pass says whether Get enabled it.
    const int enablesBefore = only->enables;

    Crate* got = crate.Get<Crate>(c.parent, place, kQuarterTurn, c.enable);

    ASSERT_EQ(got, only);
    EXPECT_EQ(Active(got), c.enable);
    EXPECT_EQ(got->enables, enablesBefore + (c.enable ? 1 : 0));
    if (c.enable) {
      EXPECT_EQ(got->parentAtEnable, &poolNode) << "enabled before it was moved";
    }
    EXPECT_EQ(got->transform().parent(), c.parent);
    ExpectNear(got->transform().localPosition(), place);
    ExpectNear(got->transform().localRotation(), kQuarterTurn);
    if (!c.parent) {
      ExpectNear(got->transform().position(), place, "root: local is world");
    }
    // Home again for the next case.
    got->gameObject().SetActive(true);
    // A crate goes home only when it is disabled after being enabled. The case that was taken
    // inactive is therefore switched on first, while for the other two that step changes nothing.
    Deactivate(got);
    // Lets the crate move back under the pool's node, which the next case expects to find as its
    // parent at enable time.
    Frames(1);
  }
}

TEST_F(ObjectPoolTest, PoolIsMadeAgainAfterItsSceneWent) {
  engine.SetSceneList({{"Start", nullptr}, {"World", nullptr}});
  Crate& crate = MakeCrate(2);
  crate.PreLoad();
  // A Ref turns false once its object is gone, which a plain pointer could not show after the
  // scene change.
  Ref<Crate> used(crate.Get<Crate>());
  ASSERT_TRUE(used);

  ASSERT_TRUE(engine.LoadScene(1));
  EXPECT_FALSE(used);
  // The pool lives in the scene and goes with it, while the template survives and can be asked
  // again.
  EXPECT_EQ(ObjectPool::Existing(crate), nullptr);

  Crate* fresh = crate.Get<Crate>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(Active(fresh));
  ObjectPool& pool = PoolOf(crate);
  // The new pool starts from the initial size again: 2 created, 1 handed out, 1 waiting.
  EXPECT_EQ(pool.createdCount(), 2);
  EXPECT_EQ(pool.availableCount(), 1u);
}

TEST_F(ObjectPoolTest, AutoPlayedBurstStopsAndComesBackAfterItsDuration) {
  ParticlePool& burst = MakeBurst(0.5f);
  ParticlePool* fx = burst.Play({3.0f, 0.0f, 4.0f});
  ASSERT_NE(fx, nullptr);
  EXPECT_NE(fx, &burst);
  ObjectPool& pool = PoolOf(burst);
  EXPECT_TRUE(Active(fx));
  EXPECT_TRUE(fx->Particle->isPlaying());
  EXPECT_EQ(pool.availableCount(), 0u);

  // The checks sit on both sides of the 0.5 s duration: still playing at 0.4 s, stopped and
  // available at 0.6 s.
  RunFor(0.4);
  EXPECT_TRUE(fx->Particle->isPlaying());
  EXPECT_EQ(pool.availableCount(), 0u);

  RunFor(0.2);
  EXPECT_FALSE(fx->Particle->isPlaying());
  EXPECT_EQ(pool.availableCount(), 1u);
  EXPECT_TRUE(Active(fx)) << "a finished burst waits active";

  EXPECT_EQ(burst.Play({0.0f, 0.0f, 0.0f}), fx);
  // One play for each use. The created count stays at 1, so the second Play reused the burst and
  // did not grow the pool.
  EXPECT_EQ(fx->Particle->playCount(), 2);
  EXPECT_EQ(pool.createdCount(), 1);
}

TEST_F(ObjectPoolTest, ManualBurstPlaysUntilFinishedAndComesBackOnce) {
  ParticlePool& burst = MakeBurst(0.5f);
  // The last argument turns the automatic countdown off, so even 2 s, four times the duration,
  // does not end the burst.
  ParticlePool* fx = burst.Play({0.0f, 0.0f, 0.0f}, -1.0f, false);
  ASSERT_NE(fx, nullptr);
  RunFor(2.0);
  EXPECT_TRUE(fx->Particle->isPlaying());
  ObjectPool& pool = PoolOf(burst);
  EXPECT_EQ(pool.availableCount(), 0u);
  Deactivate(fx);  // disabling a burst does not send it home
  EXPECT_EQ(pool.availableCount(), 0u);
  fx->gameObject().SetActive(true);

  ParticlePool* other = burst.Play({0.0f, 0.0f, 0.0f}, -1.0f, false);
  EXPECT_NE(other, fx);

  fx->Finish();
  fx->Finish();  // already home: ignored
  EXPECT_FALSE(fx->Particle->isPlaying());
  EXPECT_EQ(pool.availableCount(), 1u);

  EXPECT_EQ(burst.Play({0.0f, 0.0f, 0.0f}, -1.0f, false), fx);
  // Had the second Finish queued the burst again, this call would return fx once more while it is
  // already in use.
  ParticlePool* third = burst.Play({0.0f, 0.0f, 0.0f}, -1.0f, false);
  EXPECT_NE(third, fx);
  EXPECT_NE(third, other);
}

TEST_F(ObjectPoolTest, SecondCountDownCannotEndALaterUse) {
  ParticlePool& burst = MakeBurst(0.5f);
  ParticlePool* fx = burst.Play({0.0f, 0.0f, 0.0f});  // finishes at 0.5 s
  RunFor(0.2);
  fx->CountDown();  // a second countdown of the same use, due at 0.7 s
  // Now at 0.55 s: the first countdown has ended the use, and the second is still pending.
  RunFor(0.35);
  ObjectPool& pool = PoolOf(burst);
  ASSERT_EQ(pool.availableCount(), 1u);

  ParticlePool* later = burst.Play({0.0f, 0.0f, 0.0f}, -1.0f, false);
  ASSERT_EQ(later, fx);
  // Reaches 1.05 s. The leftover countdown falls due during the new use and must recognise that it
  // belongs to the earlier one.
  RunFor(0.5);  // well past 0.7 s

  EXPECT_TRUE(later->Particle->isPlaying());
  EXPECT_EQ(pool.availableCount(), 0u);
  EXPECT_NE(burst.Play({0.0f, 0.0f, 0.0f}), fx);
}

TEST_F(ObjectPoolTest, PlayPlacesAndScalesTheBurst) {
  ParticlePool& burst = MakeBurst(0.5f);
  burst.PreLoad();
  Frames(1);
  struct Case {
    float size;
    glm::vec3 scale;
  };
  // A negative size takes the template's x scale for all axes, so (1.5, 4, 5) becomes 1.5
  // throughout. A positive size replaces the scale altogether.
  const Case cases[] = {{-1.0f, glm::vec3(1.5f)}, {2.0f, glm::vec3(2.0f)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const glm::vec3 at{-4.0f, 1.0f, 7.0f};
    ParticlePool* fx = burst.Play(at, c.size);
    ASSERT_NE(fx, nullptr);
    ExpectNear(fx->transform().localScale(), c.scale);
    ExpectNear(fx->transform().position(), at);
  }
}

TEST_F(ObjectPoolTest, AnimatedBurstPlaysItsDefaultClipWhenItsCountdownStarts) {
  GameObject& t = AssetRegistry::Instance().CreateTemplate("Coin burst");
  auto& system = t.AddComponent<ParticleSystem>();
  system.loop = true;
  auto& clip = t.AddComponent<Animation>();
  clip.clips = {{"Idle", 1.0f, false}, {"Pop", 2.0f, false}};
  // Names the second clip on purpose, so playing simply the first one in the list would not pass.
  clip.defaultClip = "Pop";
  auto& burst = t.AddComponent<ParticlePool_animated>();
  burst.Particle = &system;
  burst.anim = &clip;
  burst.ParticleDuration = 0.5f;

  ParticlePool* manual = burst.Play({0.0f, 0.0f, 0.0f}, -1.0f, false);
  ParticlePool* automatic = burst.Play({0.0f, 0.0f, 0.0f});
  ASSERT_NE(manual, nullptr);
  ASSERT_NE(automatic, nullptr);

  // The clip starts with the countdown and not with Play, so a burst without a countdown leaves
  // its animation still.
  EXPECT_FALSE(manual->GetComponent<Animation>()->isPlaying());
  Animation* own = automatic->GetComponent<Animation>();
  // The copy must point at its own Animation. If it kept the template's pointer, the template's
  // clip would play instead, which the check on clip below would catch.
  EXPECT_EQ(dynamic_cast<ParticlePool_animated*>(automatic)->anim.get(), own);
  EXPECT_TRUE(own->IsPlaying("Pop"));
  EXPECT_FALSE(clip.isPlaying());

  RunFor(0.6);
  EXPECT_FALSE(automatic->Particle->isPlaying());
  // Only the automatic burst has finished. The manual one is still out, so one is available and
  // not two.
  EXPECT_EQ(PoolOf(burst).availableCount(), 1u);
}

TEST_F(ObjectPoolTest, BurstPoolIsMadeAgainAfterItsSceneWent) {
  engine.SetSceneList({{"Start", nullptr}, {"World", nullptr}});
  ParticlePool& burst = MakeBurst(0.5f);
  ASSERT_NE(burst.Play({0.0f, 0.0f, 0.0f}), nullptr);
  RunFor(0.2);  // the scene changes while the burst still plays

  ASSERT_TRUE(engine.LoadScene(1));
  ParticlePool* fx = burst.Play({1.0f, 0.0f, 0.0f});

  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(&fx->gameObject().scene(), &engine.scene());
  EXPECT_TRUE(fx->Particle->isPlaying());
  EXPECT_EQ(PoolOf(burst).createdCount(), 1);
  // Long enough for the new 0.5 s countdown, and also past the moment when the old scene's
  // countdown would have ended, about 0.3 s after the load. Exactly one return may be counted.
  RunFor(0.6);
  EXPECT_EQ(PoolOf(burst).availableCount(), 1u);
}

TEST_F(ObjectPoolTest, AttachedBurstSitsAtItsTargetUnscaled) {
  ParticlePool& burst = MakeBurst(0.5f);
  ParticlePool* fx = burst.Play({1.0f, 2.0f, 3.0f}, 2.0f, false);
  GameObject& hand = engine.scene().CreateObject("Hand");
  hand.transform().SetPosition({5.0f, 1.0f, 0.0f});
  hand.transform().SetRotation(kQuarterTurn);
  // Position, rotation and scale of the hand all differ from those of the burst, so each value
  // that Attach resets shows up separately.
  hand.transform().SetLocalScale(glm::vec3(3.0f));

  fx->Attach(&hand.transform());

  EXPECT_EQ(fx->transform().parent(), &hand.transform());
  ExpectNear(fx->transform().localPosition(), glm::vec3(0.0f));
  ExpectNear(fx->transform().localRotation(), glm::identity<glm::quat>());
  // Size 2 from Play is dropped too. Only the local scale becomes 1, so the burst still follows
  // the scale of its target.
  ExpectNear(fx->transform().localScale(), glm::vec3(1.0f));
  ExpectNear(fx->transform().position(), {5.0f, 1.0f, 0.0f});

  // The parent is turned by 90 degrees, yet the direction reads back as given, only shortened from
  // length 2 to 1.
  fx->SetForward({0.0f, 0.0f, -2.0f});
  ExpectNear(fx->transform().forward(), {0.0f, 0.0f, -1.0f});
}

}  // namespace
}  // namespace clinic
