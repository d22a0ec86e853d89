#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/EngineSubsystem.h"
#include "platform/navigation/NavMesh.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace clinic {

class Container;
class GameObject;
class InputScript;
class Scene;

// The player's character in `scene` (the object with the player controller), or nullptr.
GameObject* PlayerObject(const Scene& scene);

// A named spot of a world that the bot walks to and the play report watches.
struct TourPlace {
  std::string name;
  glm::vec3 position{0.0f};
};

// The autoplay bot: plays the game through the touch screen only, as a person would. It
// works through a list of goals, one at a time; each goal looks at the game and asks the
// bot's hands for touches (a tap, or walking with the joystick). The hands schedule pointer
// events on the engine's InputScript for the next frame; nothing else of the game is
// changed, so a recording of a bot session replays without the bot.
//
// Walking: the bot plans a path on the nav-mesh from the player to the target (again every
// half second, and whenever it passes a corner), presses at the middle of the screen and
// keeps the finger down, moving it around the press point toward the next corner. The drag
// for a world direction comes from the main camera's rotation, as the character motor
// turns it: drag right = camera right, drag up = camera forward, both laid on the ground.
// The finger stays just inside the joystick's radius, so the joystick's centre stays at the
// press point and the player walks at full speed. When the player makes no headway for a
// second (something in the way that the nav-mesh does not know), the bot steps aside, for
// longer each time, switching sides after three tries, then plans again; when the finger is
// found lifted it presses again.
//
// `engine.Subsystem<Autoplay>()` makes it; it acts at each frame's end (after LateUpdate),
// for the next frame.
class Autoplay : public EngineSubsystem {
 public:
  static constexpr SubsystemOrder kOrder = SubsystemOrder::Autoplay;
  // A place counts as reached when the player stands within this distance of it, measured
  // on the ground (height left out).
  static constexpr float kReachDistance = 1.5f;
  static bool Reached(const glm::vec3& player, const glm::vec3& place);

  // World 1's places, in the order the tour walks them.
  static const std::vector<TourPlace>& World1Tour();

  // Something the bot is after.
  class Goal {
   public:
    virtual ~Goal() = default;
    virtual std::string_view name() const = 0;
    // Runs at the end of each frame while this is the current goal; true once the goal is
    // met (the next goal then runs at once, in the same frame).
    virtual bool Update(Autoplay& bot) = 0;
  };
  // Starts play: waits while the intro plays (it ends by itself), touches the drag prompt,
  // and is met once the player can be steered.
  static std::unique_ptr<Goal> StartGame();
  // Walks to `place` until it is reached.
  static std::unique_ptr<Goal> Visit(TourPlace place);
  // Stands on the pad of the area named `area` with the finger lifted until the area is
  // bought; met at once when it is bought already.
  static std::unique_ptr<Goal> BuyArea(std::string area);
  // Stands at `stand` beside the pile named `pile` until the carrier holds `count` of the
  // pile's kind, or is full, or holds some and sees the pile empty. With `untilEmpty` an
  // empty pile ends it even with nothing taken (a plate somebody else may clear first).
  static std::unique_ptr<Goal> TakeFrom(std::string pile, glm::vec3 stand, int count, bool untilEmpty = false);
  // Stands at `stand` beside the pile named `pile` until the carrier holds none of the
  // pile's kind, or the pile is full.
  static std::unique_ptr<Goal> GiveTo(std::string pile, glm::vec3 stand);
  // Walks onto the cash stack named `stack` and stays until it is empty; met without a walk
  // when the stack holds nothing for a second.
  static std::unique_ptr<Goal> CollectCash(std::string stack, glm::vec3 stand);
  // Empties the litter the vacuum took on the way at the trash can (done at once when the
  // hands hold none).
  static std::unique_ptr<Goal> DumpLitter();

  // Runs the open clinic for good: stocks the bandage shelf from the truck through the
  // table, serves and collects at the check-out desk, clears the beds' plates at the trash
  // can, and buys the areas of `wishlist` in order as the cash in hand pays for each; with
  // `shop` it buys its upgrades in the shop too.
  static std::unique_ptr<Goal> RunClinic(std::vector<std::string> wishlist, bool shop = true);
  // Plays the first play's tutorial as a newcomer would, from what the screen shows: goes
  // where the arrow and the line lead when it can do something there, taps the buttons the
  // hint arrows bounce on, and does the clinic's chores while the tutorial waits. Met once
  // the tutorial is done (at once when it was done before).
  static std::unique_ptr<Goal> FollowTutorial();

  explicit Autoplay(Engine& engine);

  void AddGoal(std::unique_ptr<Goal> goal);
  // Start the game, then the world 1 tour.
  void AddWorld1Tour();
  // The first purchases of world 1: the bandage lab, two loads of gauze for its table and
  // the shelf stocked with its bandages, the check-out desk's cash, then ward A.
  void AddWorld1Economy();
  // Then run the clinic on the cash it earns (RunClinic), buying the areas that need no
  // further production line.
  void AddWorld1Business();
  // World 1 as `--autoplay` plays it: the tour, the first play's tutorial (met at once
  // when it was done before), then the business.
  void AddWorld1Play();

  size_t goalCount() const { return goals_.size(); }
  size_t goalsDone() const { return current_; }
  bool done() const { return current_ >= goals_.size(); }
  const Goal* currentGoal() const { return done() ? nullptr : goals_[current_].get(); }
  // Places reached by Visit goals, in order.
  const std::vector<std::string>& placesReached() const { return placesReached_; }
  // The game time at which the last goal was met; negative before.
  double doneAtSeconds() const { return doneAt_; }

  // ---- Eyes and hands, for goals. ----
  // The player's character, or nullptr.
  Transform* Player();
  // The drag prompt is up.
  bool PromptShowing() const;
  // The player can be steered: the game has started and nothing holds the joystick back.
  bool PlayerSteerable();
  // A touch and release within one frame.
  void Tap(glm::vec2 screen);
  // A tap in the middle of the widget `o`; false (no tap) while it is hidden or has no
  // rectangle.
  bool TapOn(const GameObject& o);
  // Patients with the cash bubble over their head, as the screen shows them.
  int PatientsWaitingToPay();
  // Walks toward `target` along the nav-mesh; call it every frame while walking.
  void WalkTo(const glm::vec3& target);
  // Lifts the finger.
  void StopWalking();
  // Walks to `spot` and lifts the finger once the player stands within `within` of it
  // (on the ground); true while standing there.
  bool StandAt(const glm::vec3& spot, float within = 0.3f);
  // The player's carrier, or nullptr.
  Container* Carrier();
  void NoteReached(std::string name) { placesReached_.push_back(std::move(name)); }
  // Where the finger goes down: the middle of the screen.
  static glm::vec2 PressPoint();
  // The joystick's radius in pixels: a tenth of the shorter screen side.
  static float JoystickRadius();

  // The unit screen drag that walks the player in the horizontal world `direction`, for a
  // camera turned by `cameraRotation`; zero for a zero direction.
  static glm::vec2 DragFor(const glm::vec3& direction, const glm::quat& cameraRotation);

  void OnFrameEnd() override;
  void OnSceneBuilt() override;

 private:
  void Plan(const glm::vec3& from, const glm::vec3& target);
  void AvoidPads(const glm::vec3& target);
  void ResetWalk();

  InputScript& script_;
  std::vector<std::unique_ptr<Goal>> goals_;
  size_t current_ = 0;
  std::vector<std::string> placesReached_;
  double doneAt_ = -1.0;

  Ref<Transform> player_;
  // The walk.
  NavMeshPath path_;
  struct Avoid {
    glm::vec3 at;
    float clear;  // the walk keeps this far from `at`
  };
  std::vector<Avoid> avoid_;
  size_t corner_ = 1;           // the corner being walked to
  glm::vec3 target_{0.0f};
  bool hasTarget_ = false;
  uint64_t nextPlan_ = 0;       // frame of the next planned re-plan
  bool held_ = false;           // the finger is (scheduled to be) down
  uint64_t pressFrame_ = 0;     // the frame the press lands on
  glm::vec2 finger_{0.0f};      // where the finger was last scheduled to be
  bool walked_ = false;         // WalkTo ran this frame
  // Headway.
  uint64_t windowStart_ = 0;
  glm::vec3 windowFrom_{0.0f};
  uint64_t sidestepUntil_ = 0;
  glm::vec3 sidestep_{0.0f};
  float sidestepSide_ = 1.0f;
  int blocked_ = 0;             // times blocked since the last corner passed
};

}  // namespace clinic
