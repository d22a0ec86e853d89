/*
 * Fills the registry with shared templates and assets in three steps that don't depend on each
 * other. A template is an object set up once with its components; the provider and the particle
 * pools then hold a Ref to one of those components. The animator controller is data alone:
 * parameters, states, and the conditions that lead from one state to another.
 */
#include "content/Templates.h"

#include "content/Tuning.h"
#include "core/ParticlePool.h"
#include "platform/animation/AnimatorController.h"
#include "platform/render/ParticleSystem.h"
#include "player/InputManager.h"
#include "player/InputProvider.h"

namespace clinic::content {
namespace {

void RegisterJoystick(AssetRegistry& r) {
  GameObject& joystick = r.CreateTemplate("InputManager");
  InputManager& m = joystick.AddComponent<InputManager>();
  m._dragMin = kJoystick.dragMin;
  m._dragMax = kJoystick.dragMax;
  m._freeMove = kJoystick.freeMove;
  m._distanceSensitive = kJoystick.distanceSensitive;
  m._handleFollowSpeed = kJoystick.handleFollowSpeed;
  // The provider refers to the InputManager component on the template, so the template has to be
  // made first.
  r.Add<InputProvider>("InputProvider")._prefab = Ref<InputManager>(&m);
}

void RegisterEffects(AssetRegistry& r) {
  GameObject& splash = r.CreateTemplate("SplashBurst");
  ParticleSystem& ps = splash.AddComponent<ParticleSystem>();
  ps.duration = 0.6f;
  ps.startSize = 0.4f;
  ps.emissionRate = 40.0f;
  ParticlePool& pool = splash.AddComponent<ParticlePool>();
  pool.Particle = Ref<ParticleSystem>(&ps);
  // Kept 0.2 s longer than the system's own duration, 0.8 against 0.6; the unlock burst below does
  // the same with 0.9 against 0.7.
  pool.ParticleDuration = 0.8f;
  pool.initialPoolSize = 4;

  // A purchase: a bright golden puff at the pad.
  GameObject& unlock = r.CreateTemplate("UnlockBurst");
  ParticleSystem& sparks = unlock.AddComponent<ParticleSystem>();
  sparks.duration = 0.7f;
  sparks.startSize = 0.55f;
  sparks.emissionRate = 64.0f;
  sparks.startColor = {1.0f, 0.82f, 0.2f, 1.0f};
  ParticlePool& unlockPool = unlock.AddComponent<ParticlePool>();
  unlockPool.Particle = Ref<ParticleSystem>(&sparks);
  unlockPool.ParticleDuration = 0.9f;
  unlockPool.initialPoolSize = 2;
}

void RegisterCharacterAnimations(AssetRegistry& r) {
  using Type = AnimatorController::ParameterType;
  using Mode = AnimatorController::ConditionMode;
  auto& c = r.Add<AnimatorController>("CharacterMoves");
  c.AddParameter("Speed", Type::Float);
  c.AddParameter("FootingState", Type::Int);
  c.AddParameter("Walk", Type::Bool);
  c.AddParameter("Hold", Type::Bool);
  c.AddParameter("Eat", Type::Bool);
  c.AddParameter("Mirrored", Type::Bool);
  c.AddParameter("Write", Type::Trigger);  // the desk clerk writes a customer in
  auto& body = c.AddLayer("Body");
  body.AddState("Idle", 2.0f);
  body.AddState("Walk", 0.8f);
  body.AddState("Swim", 1.2f);
  body.AddState("Eating", 1.0f, false);
  body.AddState("Eating_mirror", 1.0f, false);
  // The player walks by its speed, characters on paths by their walk flag.
  body.AddTransition("Idle", "Walk").When("Speed", Mode::Greater, 0.05f);
  body.AddTransition("Idle", "Walk").When("Walk", Mode::If);
  // Either of the two transitions above starts the walk, but stopping needs both conditions: a
  // character on a path with Walk set and Speed 0 keeps walking.
  body.AddTransition("Walk", "Idle").When("Speed", Mode::Less, 0.05f).When("Walk", Mode::IfNot);
  body.AddAnyStateTransition("Swim").When("FootingState", Mode::Equals, 1);
  // Swimming ends in Idle even for a moving character; the Idle transitions above then take it on
  // to Walk.
  body.AddTransition("Swim", "Idle").When("FootingState", Mode::NotEqual, 1);
}

}  // namespace

void RegisterTemplates(AssetRegistry& registry) {
  RegisterJoystick(registry);
  RegisterEffects(registry);
  RegisterCharacterAnimations(registry);
}

}  // namespace clinic::content
