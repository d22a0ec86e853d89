#include "app/Autoplay.h"


#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "activities/TrashCan.h"
#include "camera/DragTutorial.h"
#include "content/Tuning.h"
#include "content/World1Places.h"
#include "customers/BehaviourManager.h"
#include "economy/CashStack.h"
#include "economy/ResourceCollector.h"
#include "economy/UnlockableArea.h"
#include "core/ItemType.h"
#include "platform/scene/AssetRegistry.h"
#include "player/Container.h"
#include "production/ItemHoarder.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/interface/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"

namespace clinic {
namespace {

constexpr uint64_t kReplanFrames = 30;       // plan again every half second
constexpr float kCornerReached = 0.3f;       // a corner this close is passed
constexpr float kFingerReach = 0.98f;        // of the joystick radius: inside it, so the centre stays put
constexpr uint64_t kHeadwayFrames = 60;      // headway is judged over a second
constexpr float kMinHeadway = 0.75f;         // units a second below which the walk is blocked
constexpr uint64_t kSidestepFrames = 24;
constexpr uint64_t kRetapFrames = 30;        // a touch the prompt did not take is repeated

glm::vec3 Ground(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

class StartGameGoal : public Autoplay::Goal {
 public:
  std::string_view name() const override { return "start the game"; }
  bool Update(Autoplay& bot) override {
    if (bot.PromptShowing()) {
      const uint64_t frame = Time::frameCount();
      if (frame >= nextTap_) {
        bot.Tap(Autoplay::PressPoint());
        nextTap_ = frame + kRetapFrames;
      }
      return false;
    }
    return bot.PlayerSteerable();  // until then the intro plays
  }

 private:
  uint64_t nextTap_ = 0;
};

class VisitGoal : public Autoplay::Goal {
 public:
  explicit VisitGoal(TourPlace place) : place_(std::move(place)), name_("visit " + place_.name) {}
  std::string_view name() const override { return name_; }
  bool Update(Autoplay& bot) override {
    Transform* player = bot.Player();
    if (!player) return false;
    if (Autoplay::Reached(player->position(), place_.position)) {
      bot.NoteReached(place_.name);
      return true;
    }
    bot.WalkTo(place_.position);
    return false;
  }

 private:
  TourPlace place_;
  std::string name_;
};

// Something found in the scene by its object name, looked up again once it is gone.
template <class T>
class Named {
 public:
  explicit Named(std::string name) : name_(std::move(name)) {}
  T* Get(Autoplay& bot) {
    if (T* found = ref_.get()) return found;
    GameObject* object = bot.engine().scene().Find(name_);
    T* component = object ? object->GetComponent<T>() : nullptr;
    ref_ = Ref<T>(component);
    return component;
  }

 private:
  std::string name_;
  Ref<T> ref_;
};

class BuyAreaGoal : public Autoplay::Goal {
 public:
  explicit BuyAreaGoal(const std::string& area) : area_(area), name_("buy " + area) {}
  std::string_view name() const override { return name_; }
  bool Update(Autoplay& bot) override {
    UnlockableArea* area = area_.Get(bot);
    if (!area) return false;
    if (area->state() == UnlockAreaState::Finished) return true;
    const ResourceCollector* pad = area->collectArea();
    if (area->state() != UnlockAreaState::InProgress || !pad) return false;  // not open yet
    bot.StandAt(pad->transform().position());
    return false;
  }

 private:
  Named<UnlockableArea> area_;
  std::string name_;
};

class PileGoal : public Autoplay::Goal {
 public:
  PileGoal(const std::string& pile, glm::vec3 stand, int count, bool take, bool untilEmpty)
      : pile_(pile), stand_(stand), count_(count), take_(take), untilEmpty_(untilEmpty),
        name_((take ? "take from " : "give to ") + pile) {}
  std::string_view name() const override { return name_; }
  bool Update(Autoplay& bot) override {
    ItemHoarder* pile = pile_.Get(bot);
    Container* carrier = bot.Carrier();
    if (!pile || !carrier || !pile->type) return false;
    const int held = carrier->getItemCount(pile->type);
    if (take_ ? (held >= count_ || !carrier->HasStoreSpace()) : (held <= 0 || !pile->HasSpace())) return true;
    // Taking ends too once the pile is seen empty with something in hand (a bag roomier
    // than the pile's load would otherwise wait beside it for ever), or at once when asked.
    if (take_ && pile->ItemCount() == 0 && (held > 0 || untilEmpty_)) return true;
    // Standing there while nothing moves between the pile and the hands though it could: the
    // pile does not serve now (the tutorial may hold it back). Given up, as a player would.
    const double now = Time::timeAsDouble();
    if (held != lastHeld_ || pile->ItemCount() != lastCount_) {
      lastHeld_ = held;
      lastCount_ = pile->ItemCount();
      since_ = now;
    }
    const bool could = take_ ? pile->ItemCount() > 0 : held > 0;
    if (bot.StandAt(stand_) && could && now - since_ > kPatience) return true;
    return false;
  }

 private:
  static constexpr double kPatience = 4.0;  // seconds standing by a pile that serves nothing
  Named<ItemHoarder> pile_;
  glm::vec3 stand_;
  int count_;
  bool take_;
  bool untilEmpty_;
  std::string name_;
  int lastHeld_ = -1;
  int lastCount_ = -1;
  double since_ = 0.0;
};

class CollectCashGoal : public Autoplay::Goal {
 public:
  CollectCashGoal(const std::string& stack, glm::vec3 stand) : stack_(stack), stand_(stand), name_("collect " + stack) {}
  std::string_view name() const override { return name_; }
  bool Update(Autoplay& bot) override {
    CashStack* stack = stack_.Get(bot);
    if (!stack) return false;
    if (stack->CashAmount() <= 0) {
      if (started_) return !stack->collecting();  // emptied by the walk
      return ++emptyFrames_ >= kPatienceFrames;
    }
    started_ = true;
    bot.StandAt(stand_);
    return false;
  }

 private:
  static constexpr int kPatienceFrames = 60;
  Named<CashStack> stack_;
  glm::vec3 stand_;
  std::string name_;
  bool started_ = false;
  int emptyFrames_ = 0;
};

class DumpLitterGoal : public Autoplay::Goal {
 public:
  std::string_view name() const override { return "empty the litter"; }
  bool Update(Autoplay& bot) override {
    Container* carrier = bot.Carrier();
    ItemType* litter = AssetRegistry::Instance().Find<ItemType>("Litter");
    const int held = carrier && litter ? carrier->getItemCount(litter) : 0;
    if (held <= 0) return true;
    if (held != lastHeld_) {
      lastHeld_ = held;
      since_ = Time::timeAsDouble();
    }
    // Standing at the can while it takes nothing for a while: it is not taking now.
    return bot.StandAt(kTrashStand) && Time::timeAsDouble() - since_ > kBinPatience;
  }

 private:
  static constexpr glm::vec3 kTrashStand{3.0f, 0.0f, -9.9f};
  static constexpr double kBinPatience = 4.0;
  int lastHeld_ = -1;
  double since_ = 0.0;
};

}  // namespace

GameObject* PlayerObject(const Scene& scene) {
  PlayerController* controller = scene.FindObjectOfType<PlayerController>();
  return controller ? &controller->gameObject() : nullptr;
}

bool Autoplay::Reached(const glm::vec3& player, const glm::vec3& place) {
  return glm::length(Ground(player - place)) <= kReachDistance;
}

const std::vector<TourPlace>& Autoplay::World1Tour() {
  static const std::vector<TourPlace> tour{
      {"check-in desk", {-9.0f, 0.0f, -10.5f}}, {"bandage table", {-10.0f, 0.0f, -2.0f}},
      {"bandage shelf", {-5.0f, 0.0f, -3.0f}},  {"pill shelf", {-1.0f, 0.0f, -3.0f}},
      {"pill press", {10.0f, 0.0f, -1.0f}},     {"syrup mixer", {-10.0f, 0.0f, 5.0f}},
      {"ward A beds", {-1.0f, 0.0f, 8.5f}},     {"check-out desk", {9.0f, 0.0f, -8.8f}},
      {"trash can", {3.0f, 0.0f, -9.5f}},
  };
  return tour;
}

std::unique_ptr<Autoplay::Goal> Autoplay::StartGame() { return std::make_unique<StartGameGoal>(); }
std::unique_ptr<Autoplay::Goal> Autoplay::Visit(TourPlace place) { return std::make_unique<VisitGoal>(std::move(place)); }
std::unique_ptr<Autoplay::Goal> Autoplay::BuyArea(std::string area) {
  return std::make_unique<BuyAreaGoal>(std::move(area));
}
std::unique_ptr<Autoplay::Goal> Autoplay::TakeFrom(std::string pile, glm::vec3 stand, int count, bool untilEmpty) {
  return std::make_unique<PileGoal>(std::move(pile), stand, count, true, untilEmpty);
}
std::unique_ptr<Autoplay::Goal> Autoplay::GiveTo(std::string pile, glm::vec3 stand) {
  return std::make_unique<PileGoal>(std::move(pile), stand, 0, false, false);
}
std::unique_ptr<Autoplay::Goal> Autoplay::CollectCash(std::string stack, glm::vec3 stand) {
  return std::make_unique<CollectCashGoal>(std::move(stack), stand);
}
std::unique_ptr<Autoplay::Goal> Autoplay::DumpLitter() { return std::make_unique<DumpLitterGoal>(); }

Autoplay::Autoplay(Engine& engine) : EngineSubsystem(engine), script_(engine.Subsystem<InputScript>()) {
  path_.corners.reserve(32);
}

void Autoplay::AddGoal(std::unique_ptr<Goal> goal) {
  if (goal) goals_.push_back(std::move(goal));
}

void Autoplay::AddWorld1Tour() {
  AddGoal(StartGame());
  for (const TourPlace& place : World1Tour()) AddGoal(Visit(place));
}

void Autoplay::AddWorld1Economy() {
  constexpr int kUntilFull = std::numeric_limits<int>::max();
  namespace places = content::places;
  auto pile = [](const places::PilePlace& p) { return std::string(p.name); };
  AddGoal(BuyArea("Area_BandageTable"));
  // Two loads of gauze through the bandage table onto its shelf.
  for (int round = 0; round < 2; ++round) {
    AddGoal(DumpLitter());  // room in the hands for a full load
    AddGoal(TakeFrom(pile(places::kGauzePile), places::kGauzePile.stand, kUntilFull));
    AddGoal(GiveTo(pile(places::kBandageMaterial), places::kBandageMaterial.stand));
    AddGoal(TakeFrom(pile(places::kBandageProduct), places::kBandageProduct.stand, kUntilFull));
    AddGoal(GiveTo(pile(places::kBandageShelf), places::kBandageShelf.stand));
  }
  AddGoal(CollectCash("Stack_Checkout", places::kCheckoutStackStand));
  AddGoal(BuyArea("Area_WardA"));
}

void Autoplay::AddWorld1Play() {
  AddWorld1Tour();
  AddGoal(FollowTutorial());
  AddWorld1Business();
}

void Autoplay::AddWorld1Business() {
  AddGoal(RunClinic({"Area_Cashier", "Area_Donation", "Area_Waiting1", "Area_WardB", "Area_Stocker", "Area_Cleaner",
                     "Area_Plants", "Area_SyrupLine", "Area_Carrier"}));
}

Container* Autoplay::Carrier() {
  Transform* player = Player();
  return player ? player->gameObject().GetComponent<Container>() : nullptr;
}

bool Autoplay::StandAt(const glm::vec3& spot, float within) {
  Transform* player = Player();
  if (!player) return false;
  if (glm::length(Ground(player->position() - spot)) <= within) return true;  // the finger stays lifted
  WalkTo(spot);
  return false;
}

Transform* Autoplay::Player() {
  if (Transform* t = player_.get(); t && t->gameObject().activeInHierarchy()) return t;
  GameObject* found = PlayerObject(engine().scene());
  player_ = Ref<Transform>(found ? &found->transform() : nullptr);
  return player_.get();
}

bool Autoplay::PromptShowing() const { return engine().scene().FindObjectOfType<DragTutorial>() != nullptr; }

bool Autoplay::PlayerSteerable() {
  Transform* player = Player();
  const PlayerController* controller = player ? player->gameObject().GetComponent<PlayerController>() : nullptr;
  return controller && controller->plugged();
}

glm::vec2 Autoplay::PressPoint() {
  return {static_cast<float>(Input::screenWidth()) * 0.5f, static_cast<float>(Input::screenHeight()) * 0.5f};
}

float Autoplay::JoystickRadius() {
  return content::kJoystick.dragMax * static_cast<float>(std::min(Input::screenWidth(), Input::screenHeight()));
}

glm::vec2 Autoplay::DragFor(const glm::vec3& direction, const glm::quat& cameraRotation) {
  // The motor walks along camera right × drag x + camera forward × drag y, on the ground:
  // solve that 2 × 2 system for the drag.
  const glm::vec3 right = cameraRotation * glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::vec3 forward = cameraRotation * glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::vec2 r(right.x, right.z);
  const glm::vec2 f(forward.x, forward.z);
  const glm::vec2 w(direction.x, direction.z);
  if (glm::length(w) < 1e-6f) return glm::vec2(0.0f);
  const float det = r.x * f.y - f.x * r.y;
  glm::vec2 drag;
  if (std::abs(det) < 1e-4f) {
    drag = w;  // a camera looking straight down or along the ground: take the screen as the map
  } else {
    drag = glm::vec2(f.y * w.x - f.x * w.y, r.x * w.y - r.y * w.x) / det;
  }
  const float length = glm::length(drag);
  return length > 1e-6f ? drag / length : glm::vec2(0.0f);
}

void Autoplay::Tap(glm::vec2 screen) {
  StopWalking();
  script_.Tap(screen);
}

bool Autoplay::TapOn(const GameObject& o) {
  const RectTransform* rect = o.GetComponent<RectTransform>();
  if (!rect || !o.activeInHierarchy()) return false;
  Tap(rect->screenRect().center());
  return true;
}

int Autoplay::PatientsWaitingToPay() {
  int n = 0;
  for (BehaviourManager* patient : engine().scene().FindObjectsOfType<BehaviourManager>()) {
    const Transform* bubble = patient->transform().Find("PayBubble");
    n += bubble && bubble->gameObject().activeInHierarchy() ? 1 : 0;
  }
  return n;
}

void Autoplay::StopWalking() {
  if (held_) script_.Release();
  held_ = false;
}

void Autoplay::Plan(const glm::vec3& from, const glm::vec3& target) {
  if (!NavMesh::CalculatePath(from, target, path_)) {
    path_.corners.clear();  // no mesh here: straight at it
    path_.corners.push_back(from);
    path_.corners.push_back(target);
  }
  AvoidPads(target);
  corner_ = 1;
  target_ = target;
  hasTarget_ = true;
  nextPlan_ = Time::frameCount() + kReplanFrames;
}

void Autoplay::AvoidPads(const glm::vec3& target) {
  // A player walks around what they do not mean to use: the pads of areas they are not
  // buying (stepping on one pays into it) and the trash can (standing at it empties the
  // hands). A leg that passes too close gets a corner beside the spot.
  constexpr float kPadClear = content::kPadRadius + content::kMotor.radius + 0.35f;
  constexpr float kBinClear = 1.1f + content::kMotor.radius + 0.4f;  // the can's zone reaches 1.1 around it
  avoid_.clear();
  for (UnlockableArea* area : engine().scene().FindObjectsOfType<UnlockableArea>()) {
    const ResourceCollector* pad = area->collectArea();
    if (area->state() != UnlockAreaState::InProgress || !pad) continue;
    avoid_.push_back({pad->transform().position(), kPadClear});
  }
  for (TrashCan* can : engine().scene().FindObjectsOfType<TrashCan>()) {
    avoid_.push_back({can->transform().position() + glm::vec3(0.0f, 0.0f, 0.9f), kBinClear});
  }
  // The spot walked to is wanted.
  std::erase_if(avoid_, [&](const Avoid& a) { return glm::length(Ground(a.at - target)) <= a.clear + 0.3f; });
  if (avoid_.empty()) return;
  for (size_t i = 1; i < path_.corners.size() && path_.corners.size() < 32; ++i) {
    const glm::vec3 a = path_.corners[i - 1], b = path_.corners[i];
    const glm::vec3 ab = Ground(b - a);
    const float length2 = glm::dot(ab, ab);
    if (length2 < 1e-6f) continue;
    for (const Avoid& spot : avoid_) {
      const float t = std::clamp(glm::dot(Ground(spot.at - a), ab) / length2, 0.0f, 1.0f);
      const glm::vec3 closest = a + ab * t;
      const glm::vec3 away = Ground(closest - spot.at);
      if (glm::length(away) >= spot.clear || t <= 0.0f || t >= 1.0f) continue;
      const glm::vec3 side = glm::length(away) > 1e-3f ? glm::normalize(away)
                                                       : glm::normalize(glm::vec3(-ab.z, 0.0f, ab.x));
      glm::vec3 detour = spot.at + side * (spot.clear + 0.2f);
      detour.y = closest.y;
      path_.corners.insert(path_.corners.begin() + static_cast<std::ptrdiff_t>(i), detour);
      break;  // the new legs are looked at in turn
    }
  }
}

void Autoplay::ResetWalk() {
  hasTarget_ = false;
  path_.corners.clear();
  corner_ = 1;
  sidestepUntil_ = 0;
  windowStart_ = 0;
  blocked_ = 0;
}

void Autoplay::WalkTo(const glm::vec3& target) {
  Transform* player = Player();
  const Camera* camera = Camera::main();
  if (!player || !camera) return;
  walked_ = true;
  const uint64_t frame = Time::frameCount();
  const glm::vec3 at = player->position();

  if (!hasTarget_ || glm::length(target - target_) > 0.01f) blocked_ = 0;  // a new target
  if (!hasTarget_ || glm::length(target - target_) > 0.01f || frame >= nextPlan_) Plan(at, target);
  while (corner_ < path_.corners.size() && glm::length(Ground(path_.corners[corner_] - at)) < kCornerReached) {
    ++corner_;
    nextPlan_ = frame;  // a corner passed: plan afresh from here next frame
    blocked_ = 0;
  }
  glm::vec3 aim = corner_ < path_.corners.size() ? path_.corners[corner_] : target;
  glm::vec3 direction = Ground(aim - at);
  if (glm::length(direction) < 1e-3f) direction = Ground(target - at);

  // Headway: a blocked walk steps aside for a moment, then plans again.
  if (windowStart_ == 0 || frame < windowStart_) {
    windowStart_ = frame;
    windowFrom_ = at;
  } else if (frame - windowStart_ >= kHeadwayFrames) {
    const float seconds = static_cast<float>(frame - windowStart_) * static_cast<float>(Time::deltaTime());
    if (glm::length(Ground(at - windowFrom_)) < kMinHeadway * seconds && frame >= sidestepUntil_) {
      // Ever longer steps to one side; after three, try the other side.
      if (blocked_ > 0 && blocked_ % 3 == 0) sidestepSide_ = -sidestepSide_;
      const glm::vec3 d = glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(0, 0, 1);
      sidestep_ = glm::vec3(-d.z, 0.0f, d.x) * sidestepSide_;
      sidestepUntil_ = frame + kSidestepFrames * (1 + blocked_ % 3);
      ++blocked_;
    }
    windowStart_ = frame;
    windowFrom_ = at;
  }
  if (frame < sidestepUntil_) {
    direction = sidestep_;
    nextPlan_ = sidestepUntil_;
  }

  const glm::vec2 drag = DragFor(direction, camera->transform().rotation());
  const glm::vec2 press = PressPoint();
  if (!held_) {
    script_.PressAt(press);
    held_ = true;
    pressFrame_ = InputScript::NextFrame();
    finger_ = press;
    return;  // the finger moves from the frame after the press on
  }
  if (frame < pressFrame_) return;
  const glm::vec2 finger = press + drag * (kFingerReach * JoystickRadius());
  if (finger != finger_) {
    script_.MoveTo(finger);
    finger_ = finger;
  }
}

void Autoplay::OnFrameEnd() {
  const uint64_t frame = Time::frameCount();
  // A finger found lifted (by something else) is pressed again at the next walk.
  if (held_ && frame >= pressFrame_) {
    const Input* input = engine().FindSubsystem<Input>();
    if (input && !input->state().pointer) held_ = false;
  }
  walked_ = false;
  while (current_ < goals_.size() && goals_[current_]->Update(*this)) ++current_;
  if (!walked_) {
    StopWalking();
    ResetWalk();
  }
  if (done() && !goals_.empty() && doneAt_ < 0.0) {
    StopWalking();
    doneAt_ = Time::timeAsDouble();
  }
}

void Autoplay::OnSceneBuilt() {
  // The new scene's joystick never saw the press.
  StopWalking();
  ResetWalk();
  player_.Reset();
}

}  // namespace clinic
