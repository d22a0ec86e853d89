/*
 * Checks that instantiating an object tree gives an independent copy: authored fields are taken
 * over, references inside the tree are turned to the copied parts, and references out of it stay.
 * The fixture builds one three-level tree in the template store, and each of its tests copies that
 * tree, or a live copy of it, into the running scene and compares both sides. Shared Probe
 * counters and the log show which lifecycle hooks ran, on which object and when. The later tests
 * cover Ref, which has to read empty once its target is destroyed, even if a new object takes the
 * same slot, and the reset that drops templates.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/scene/CallList.h"
#include "platform/EngineFixture.h"
#include "platform/base/Event.h"
#include "platform/base/Maths.h"
#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"

namespace clinic::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Authored state of every kind a content class keeps: plain values, references into and out
// of its own tree, a call list and an event.
class Holder : public ComponentOf<Holder> {
 public:
  int hitPoints = 0;
  std::string title;
  std::string titleAtAwake;
  // One reference of each shape the copier has to handle: an object, a component by its own class,
  // a component through the base class, and a transform.
  Ref<GameObject> partner;
  Ref<Holder> peer;
  Ref<Component> part;
  Ref<Transform> anchor;
  CallList onHit;
  Event<> changed;

  // Keeps the title as it stood when Awake ran, so a test can tell whether fields were filled in
  // before the hook or after it.
  void Awake() override { titleAtAwake = title; }
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A quaternion and its negative describe the same rotation, so the sign of the dot product is
// dropped. For unit quaternions the result is 1 exactly when the rotations match; per-component
// comparison would reject q against -q.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f);
}

// Suspends every frame and never finishes, so a refusal to start it cannot be mistaken for a
// routine that simply ended.
Routine Forever() {
  while (true) co_await NextFrame{};
}

class InstantiateTest : public EngineFixture {
 protected:
  // Cart (Holder, Probe) > Wheel (Holder, Probe) > Bolt (Probe), kept in the template store,
  // with references inside the tree and to Outside, an object of the live scene.
  void SetUp() override {
    EngineFixture::SetUp();
    outside = &Create("Outside");
    outsideProbe = &AddProbe(*outside);
    // Start is still logged with this off, which is why the copy test below expects an
    // Outside.Start line.
    outsideProbe->logFrames = false;

    AssetRegistry& assets = AssetRegistry::Instance();
    cart = &assets.CreateTemplate("Cart");
    // The children have to be made in the store's own scene, since their parent lives there and
    // not in the running scene.
    Scene& store = assets.templates();
    wheel = &store.CreateObject("Wheel", &cart->transform());
    bolt = &store.CreateObject("Bolt", &wheel->transform());
    cartHolder = &cart->AddComponent<Holder>();
    cartProbe = &cart->AddComponent<Probe>();
    wheelHolder = &wheel->AddComponent<Holder>();
    wheelProbe = &wheel->AddComponent<Probe>();
    boltProbe = &bolt->AddComponent<Probe>();

    cartHolder->hitPoints = 7;
    cartHolder->title = "cart";
    cartHolder->partner = outside;
    cartHolder->peer = wheelHolder;
    cartHolder->part = wheelProbe;
    cartHolder->anchor = &bolt->transform();
    // The order matters: the tests read entry 0 as the call that must be turned to the copy and
    // entry 1 as the one that must keep its target.
    cartHolder->onHit.Add(*wheelProbe, "Ping");
    cartHolder->onHit.Add(*outsideProbe, "Ping");
    cartHolder->changed.Add([] { Log("changed"); });
    // Closes a cycle, Cart to Wheel and back. Whichever holder is copied first refers to one that
    // has no copy yet, so references can only be settled once the whole tree has been made.
    wheelHolder->peer = cartHolder;
    wheelHolder->title = "wheel";
    cart->transform().SetLocalPosition({1, 2, 3});
    cart->transform().SetLocalEulerAngles({0, 30, 0});
    wheel->transform().SetLocalPosition({0.5f, 0, 0});
    wheel->SetTag("Wheel");
    wheel->SetLayer(3);
    // Drops what building the tree logged, so each test sees only the lines it causes itself.
    log.Clear();
  }

  // Adds up the hook and ping counters of the three template probes. One sum of zero shows that
  // none of them ran, so a single stray Awake on Bolt is enough to fail a test.
  int TemplateHooks() const {
    int n = 0;
    for (const Probe* p : {cartProbe, wheelProbe, boltProbe}) {
      n += p->counts.awake + p->counts.enable + p->counts.start + p->counts.update + p->counts.ping;
    }
    return n;
  }

  GameObject* outside = nullptr;
  Probe* outsideProbe = nullptr;
  GameObject* cart = nullptr;
  GameObject* wheel = nullptr;
  GameObject* bolt = nullptr;
  Holder* cartHolder = nullptr;
  Holder* wheelHolder = nullptr;
  Probe* cartProbe = nullptr;
  Probe* wheelProbe = nullptr;
  Probe* boltProbe = nullptr;
};

TEST_F(InstantiateTest, TemplateInTheStoreNeverRuns) {
  Step(3);
  EXPECT_EQ(TemplateHooks(), 0);
  EXPECT_FALSE(cartProbe->StartRoutine(Forever())) << "no routine on a template";
  EXPECT_FALSE(cartProbe->Invoke("Ping", 0.0f)) << "no delayed call on a template";
  // Toggling a component or an object that is already on would fire OnEnable in a running scene,
  // so both switches are tried here on the template.
  cartProbe->SetEnabled(false);
  cartProbe->SetEnabled(true);
  cart->SetActive(false);
  cart->SetActive(true);
  // Copying must not wake the source either: the counters are read again after three more frames
  // with a live copy around.
  scene().Instantiate(*cart);
  Step(3);
  EXPECT_EQ(TemplateHooks(), 0);
  EXPECT_EQ(AssetRegistry::Instance().FindTemplate("Cart"), cart);
}

TEST_F(InstantiateTest, CopiesTheWholeTreeWithItsAuthoredFieldsAndAwakensIt) {
  // No frame is stepped before the checks that follow, so the Awake and OnEnable lines they find
  // must come from the call itself.
  GameObject& copy = scene().Instantiate(*cart);
  EXPECT_THAT(log.Matching(".Awake"), UnorderedElementsAre("Cart.Awake", "Wheel.Awake", "Bolt.Awake"))
      << "awakened before Instantiate returns";
  EXPECT_THAT(log.Matching(".OnEnable"), UnorderedElementsAre("Cart.OnEnable", "Wheel.OnEnable", "Bolt.OnEnable"));
  // The order between objects is left open above, but within one object Awake has to come before
  // OnEnable.
  EXPECT_LT(log.IndexOf("Wheel.Awake"), log.IndexOf("Wheel.OnEnable"));

  ASSERT_NE(&copy, cart);
  // The copy belongs to the scene that was asked to make it, not to the store its source lives in.
  EXPECT_EQ(&copy.scene(), &scene());
  EXPECT_EQ(copy.name(), "Cart");
  EXPECT_EQ(copy.transform().parent(), nullptr);
  ExpectNear(copy.transform().localPosition(), {1, 2, 3});
  ExpectSameRotation(copy.transform().localRotation(), cart->transform().localRotation());
  ASSERT_EQ(copy.transform().childCount(), 1);
  Transform* copyWheel = copy.transform().Find("Wheel");
  ASSERT_NE(copyWheel, nullptr);
  EXPECT_NE(copyWheel, &wheel->transform());
  EXPECT_EQ(copyWheel->parent(), &copy.transform());
  ExpectNear(copyWheel->localPosition(), {0.5f, 0, 0});
  EXPECT_EQ(copyWheel->gameObject().tag(), "Wheel");
  EXPECT_EQ(copyWheel->gameObject().layer(), 3);
  Transform* copyBolt = copy.transform().Find("Wheel/Bolt");
  ASSERT_NE(copyBolt, nullptr);
  EXPECT_NE(copyBolt, &bolt->transform());

  Holder* ch = copy.GetComponent<Holder>();
  Holder* wh = copyWheel->gameObject().GetComponent<Holder>();
  Probe* wp = copyWheel->gameObject().GetComponent<Probe>();
  ASSERT_NE(ch, nullptr);
  ASSERT_NE(wh, nullptr);
  ASSERT_NE(wp, nullptr);
  EXPECT_NE(ch, cartHolder);
  EXPECT_EQ(ch->hitPoints, 7);
  EXPECT_EQ(ch->title, "cart");
  // Equal to the title only if the authored fields were in place before Awake ran on the copy.
  EXPECT_EQ(ch->titleAtAwake, "cart");
  EXPECT_EQ(wh->title, "wheel");

  // References inside the tree point at the copies, references out of it stay.
  EXPECT_EQ(ch->peer.get(), wh);
  // The other half of the cycle; a copier that settled references in one pass while creating parts
  // would leave one direction on the template.
  EXPECT_EQ(wh->peer.get(), ch);
  EXPECT_EQ(ch->part.get(), wp);
  EXPECT_EQ(ch->anchor.get(), copyBolt);
  EXPECT_EQ(ch->partner.get(), outside);
  // Asserted rather than expected, because the next lines index entries 0 and 1.
  ASSERT_EQ(ch->onHit.size(), 2u);
  EXPECT_EQ(ch->onHit.calls()[0].target.get(), wp);
  EXPECT_EQ(ch->onHit.calls()[1].target.get(), outsideProbe);
  // The template keeps pointing at its own parts.
  EXPECT_EQ(cartHolder->peer.get(), wheelHolder);
  EXPECT_EQ(cartHolder->anchor.get(), &bolt->transform());
  EXPECT_EQ(cartHolder->onHit.calls()[0].target.get(), wheelProbe);

  // Runs the copied list for real: one ping each for the copied wheel probe and the outside probe,
  // none for the template's wheel.
  ch->onHit.Invoke();
  EXPECT_EQ(wp->counts.ping, 1);
  EXPECT_EQ(outsideProbe->counts.ping, 1);
  EXPECT_EQ(wheelProbe->counts.ping, 0);

  // Subscriptions are not authored data.
  EXPECT_FALSE(ch->changed.HasListeners());
  EXPECT_TRUE(cartHolder->changed.HasListeners());

  log.Clear();
  Step();
  // Start waits for the first frame after Awake. Outside is listed too, as no frame has run since
  // SetUp created it.
  EXPECT_THAT(log.Matching(".Start"), UnorderedElementsAre("Outside.Start", "Cart.Start", "Wheel.Start", "Bolt.Start"));
  EXPECT_EQ(TemplateHooks(), 0);
}

TEST_F(InstantiateTest, PlacesTheCopyUnderAParentOrAtAWorldPlacement) {
  GameObject& parent = Create("Parent");
  // The parent is moved, turned and scaled so that local and world values differ: the local
  // position (1, 2, 3) is already (2, 4, 6) after the scale alone. The scale is uniform, so a
  // turned child is not sheared and its world rotation stays well defined.
  parent.transform().SetPosition({10, 0, -4});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale(glm::vec3(2.0f));
  const glm::vec3 worldPosition(5, 6, 7);
  const glm::quat worldRotation = Maths::Euler({10, 20, 30});

  struct Case {
    const char* name;
    bool placed;
    Transform* parent;
  };
  // A copy at the root without a placement is left out, since the copy test above covers it.
  const std::vector<Case> cases = {
      {"under a parent, local values kept", false, &parent.transform()},
      {"placed in the world under a parent", true, &parent.transform()},
      {"placed in the world at the root", true, nullptr},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    GameObject& copy = test.placed ? scene().Instantiate(*cart, worldPosition, worldRotation, test.parent)
                                   : scene().Instantiate(*cart, test.parent);
    Transform& t = copy.transform();
    EXPECT_EQ(t.parent(), test.parent);
    if (test.placed) {
      ExpectNear(t.position(), worldPosition);
      ExpectSameRotation(t.rotation(), worldRotation);
    } else {
      ExpectNear(t.localPosition(), cart->transform().localPosition());
      ExpectSameRotation(t.localRotation(), cart->transform().localRotation());
      // With only a parent given, the local values are kept and the world position follows from
      // the parent.
      ExpectNear(t.position(), parent.transform().TransformPoint(cart->transform().localPosition()));
    }
    // The children keep their place relative to the copy.
    Transform* w = t.Find("Wheel");
    ASSERT_NE(w, nullptr);
    // Wheel sits at local (0.5, 0, 0), so its world position is that point taken through the
    // copy's transform, scale included.
    ExpectNear(w->position(), t.TransformPoint({0.5f, 0, 0}));
  }
}

TEST_F(InstantiateTest, CopyOfACopyPointsIntoItsOwnTree) {
  GameObject& first = scene().Instantiate(*cart);
  Holder* h1 = first.GetComponent<Holder>();
  h1->hitPoints = 9;  // changed on the live copy: the next copy takes it over
  // Lets the first copy live through a frame, so the source of the next copy is an object that has
  // already started.
  Step();
  log.Clear();

  GameObject& second = scene().Instantiate(first);
  EXPECT_THAT(log.Matching(".Awake"), UnorderedElementsAre("Cart.Awake", "Wheel.Awake", "Bolt.Awake"));
  Holder* h2 = second.GetComponent<Holder>();
  Holder* w2 = second.transform().Find("Wheel")->gameObject().GetComponent<Holder>();
  Holder* w1 = first.transform().Find("Wheel")->gameObject().GetComponent<Holder>();
  EXPECT_EQ(h2->hitPoints, 9);
  // The first copy's references point into its own tree, so the mapping has to start from the
  // object being copied and not from the template.
  EXPECT_EQ(h2->peer.get(), w2);
  EXPECT_EQ(w2->peer.get(), h2);
  EXPECT_EQ(h2->anchor.get(), second.transform().Find("Wheel/Bolt"));
  EXPECT_EQ(h2->partner.get(), outside);
  EXPECT_EQ(h2->onHit.calls()[0].target.get(), w2->GetComponent<Probe>());
  EXPECT_EQ(h1->peer.get(), w1) << "the first copy is left as it was";
  EXPECT_EQ(h1->onHit.calls()[0].target.get(), w1->GetComponent<Probe>());
  EXPECT_EQ(first.GetComponent<Probe>()->counts.awake, 1);

  // A subtree of a live object copies on its own; references to the rest stay.
  GameObject& wheelOnly = scene().Instantiate(first.transform().Find("Wheel")->gameObject());
  Holder* w3 = wheelOnly.GetComponent<Holder>();
  // The wheel's peer is the holder on the first copy's root, which lies outside the copied
  // subtree, so it keeps its target.
  EXPECT_EQ(w3->peer.get(), h1);
  EXPECT_EQ(wheelOnly.transform().parent(), nullptr);
}

TEST_F(InstantiateTest, InstantiateDuringABuildAwakensAtItsEnd) {
  scene().BeginBuild();
  GameObject& copy = scene().Instantiate(*cart);
  // Both Awake and OnEnable are held back while the build is open, which leaves time to change the
  // copy first.
  EXPECT_THAT(log.Take(), IsEmpty());
  Holder* h = copy.GetComponent<Holder>();
  h->title = "set while building";
  scene().EndBuild();
  EXPECT_EQ(h->titleAtAwake, "set while building");
  EXPECT_THAT(log.Matching(".Awake"), UnorderedElementsAre("Cart.Awake", "Wheel.Awake", "Bolt.Awake"));
}

TEST_F(InstantiateTest, DisabledAndInactivePartsStaySo) {
  wheel->SetActive(false);
  cartProbe->SetEnabled(false);
  GameObject& copy = scene().Instantiate(*cart);
  // Exactly one line is expected: Cart awakens but its probe is off, and Bolt stays silent with
  // Wheel because its parent is inactive.
  EXPECT_THAT(log.Take(), ElementsAre("Cart.Awake")) << "disabled: awakened, not enabled; inactive: not awakened";
  Probe* p = copy.GetComponent<Probe>();
  EXPECT_FALSE(p->enabled());
  GameObject& w = copy.transform().Find("Wheel")->gameObject();
  EXPECT_FALSE(w.activeSelf());
  w.SetActive(true);
  // Activation goes parent first, and each object gets OnEnable right after its Awake.
  EXPECT_THAT(log.Take(), ElementsAre("Wheel.Awake", "Wheel.OnEnable", "Bolt.Awake", "Bolt.OnEnable"));
}

TEST_F(InstantiateTest, InstantiatingAComponentGivesTheMatchingCopy) {
  // The next probe made takes this label, which tells the two probes on Cart apart.
  Probe::nextLabel = "second";
  Probe& second = cart->AddComponent<Probe>();
  Probe& copy = scene().Instantiate(second);
  EXPECT_NE(&copy, &second);
  EXPECT_EQ(copy.label, "second");
  EXPECT_EQ(copy.gameObject().name(), "Cart");
  // GetComponent finds the first probe, the copy of the original one. The returned copy is a
  // different one, so the match is made per component and not by type alone.
  EXPECT_EQ(copy.gameObject().GetComponent<Probe>()->label, "");
  EXPECT_EQ(copy.counts.awake, 1);
}

using RefTest = EngineFixture;

TEST_F(RefTest, ReferencesReadEmptyAfterDestroyEvenOnceTheSlotIsReused) {
  enum class How { Destroy, DestroyImmediate, DestroyComponent };
  struct Case {
    const char* name;
    How how;
  };
  const std::vector<Case> cases = {
      {"Destroy", How::Destroy}, {"DestroyImmediate", How::DestroyImmediate}, {"component", How::DestroyComponent}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    GameObject& doomed = Create("Doomed");
    GameObject& kid = Create("Kid", &doomed);
    Probe& probe = AddProbe(doomed);
    const Ref<GameObject> objectRef(doomed);
    const Ref<GameObject> kidRef(kid);
    const Ref<Transform> transformRef(doomed.transform());
    const Ref<Transform> kidTransformRef(kid.transform());
    const Ref<Component> componentRef(&probe);
    const Ref<Probe> probeRef(probe);
    // A copy of a reference must go empty together with the one it was made from.
    const Ref<Component> copiedRef = componentRef;
    // The component's handle is in the list for every case, since all three ways of destroying
    // take the probe with them.
    std::vector<Handle> freed = {componentRef.handle()};
    switch (test.how) {
      case How::Destroy:
        scene().Destroy(doomed);
        EXPECT_TRUE(objectRef) << "until the frame ends";
        EXPECT_TRUE(probeRef);
        Step();
        break;
      case How::DestroyImmediate:
        scene().DestroyImmediate(doomed);
        break;
      case How::DestroyComponent:
        scene().DestroyImmediate(probe);
        break;
    }
    // Removing only the component leaves both objects and their transforms alive, so their
    // references must still read as set.
    const bool objectGone = test.how != How::DestroyComponent;
    if (objectGone) {
      for (const Handle h : {objectRef.handle(), kidRef.handle(), transformRef.handle(), kidTransformRef.handle()}) {
        freed.push_back(h);
      }
    }
    // Used twice: right after the destruction, and again once new objects sit in the freed slots.
    auto expectEmpty = [&] {
      EXPECT_FALSE(componentRef);
      EXPECT_EQ(componentRef.get(), nullptr);
      EXPECT_FALSE(probeRef);
      EXPECT_FALSE(copiedRef);
      EXPECT_EQ(static_cast<bool>(objectRef), !objectGone);
      EXPECT_EQ(static_cast<bool>(kidRef), !objectGone);
      EXPECT_EQ(static_cast<bool>(transformRef), !objectGone);
      EXPECT_EQ(static_cast<bool>(kidTransformRef), !objectGone);
    };
    expectEmpty();

    // New objects take the freed slots; the old references must not see them.
    bool reused = false;
    // Each round makes three new handles and stops at the first index seen among the freed ones.
    // The limit of 64 keeps the loop finite if slots are never handed out again.
    for (int i = 0; i < 64 && !reused; ++i) {
      GameObject& fresh = Create("Fresh");
      Probe& p = AddProbe(fresh);
      for (const Handle h : {fresh.handle(), fresh.transform().handle(), p.handle()}) {
        for (const Handle old : freed) reused = reused || h.index == old.index;
      }
    }
    // Without a reused slot the second check would repeat the first and prove nothing.
    ASSERT_TRUE(reused);
    expectEmpty();
    // Removes the fresh objects, and in the component case Doomed and Kid as well, before the next
    // case builds its own.
    scene().Clear();
  }
}

using TemplateStoreTest = EngineFixture;

TEST_F(TemplateStoreTest, StaticsResetDropsTemplates) {
  AssetRegistry::Instance().CreateTemplate("Bed");
  // Shows that the template was there, so the null after the reset means it was dropped.
  ASSERT_NE(AssetRegistry::Instance().FindTemplate("Bed"), nullptr);
  Statics::ResetAll();
  EXPECT_EQ(AssetRegistry::Instance().FindTemplate("Bed"), nullptr);
}

}  // namespace
}  // namespace clinic::test
