/*
 * Makes the litter heaps of world 1 and the vacuum that picks them up. It works in two passes:
 * RegisterTrashTemplates builds one heap template for each size in kTrash.packPieces, then
 * BuildWorld1Trash fetches those templates by name, so the registration has to come first. The
 * second pass also expects the camera rig, the load managers and the player's animated figure to
 * be in the scene already, because it looks them up once while building. The generator and the
 * ticker hold no reference to each other; they meet through shared assets.
 */
#include "content/World1Trash.h"

#include <string>

#include "activities/CharacterTrashCollector.h"
#include "activities/RandomPosGenerator.h"
#include "activities/Trash.h"
#include "activities/TrashGenerator.h"
#include "activities/TrashPack.h"
#include "activities/TrashRequestTicker.h"
#include "camera/CameraController.h"
#include "camera/CameraFrustumCheck.h"
#include "content/Assets.h"
#include "content/Icons.h"
#include "content/ItemModels.h"
#include "content/Palette.h"
#include "content/Tuning.h"
#include "content/World1Pieces.h"
#include "core/LoadManager.h"
#include "core/ScriptableBool.h"
#include "core/ScriptableEvent.h"
#include "core/ScriptableFloat.h"
#include "core/ScriptableTransformList.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/base/ContentError.h"
#include "platform/base/Maths.h"
#include "platform/interface/Text.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "player/TriggerCall.h"
#include "ui/OffscreenTarget.h"
#include "ui/AnimationPlayer.h"

namespace clinic::content {
namespace {

using P = AnimationClip::Property;

// RegisterPack and BuildWorld1Trash both get the name here, so a template is found again by its
// size alone: 3 gives "TrashPack3".
std::string PackName(int pieces) { return "TrashPack" + std::to_string(pieces); }

// Where the pieces of a heap lie around its centre (x, z), and how each is turned.
struct PieceSpot {
  float x, z, yaw;
};
// A heap of n pieces takes the first n spots, starting at the centre. Piece indexes this table
// without a check, so no entry of kTrash.packPieces may exceed five unless spots are added.
constexpr PieceSpot kSpots[] = {
    {0.0f, 0.0f, 0.0f}, {0.32f, 0.12f, 40.0f}, {-0.22f, 0.26f, 110.0f}, {-0.18f, -0.28f, 200.0f}, {0.26f, -0.24f, 300.0f},
};

// A piece: a paper ball or a wrapper that shakes before it flies into the vacuum.
void Piece(SceneBuilder& b, GameObject& pack, int i) {
  // The index picks the look as well as the spot: 0, 2 and 4 are paper balls, while 1 and 3 become
  // WrapperModel(0) and WrapperModel(1).
  const PieceSpot& spot = kSpots[i];
  GameObject& piece = b.Object("Trash" + std::to_string(i), {spot.x, 0.0f, spot.z}, &pack);
  piece.SetTag("Trash");
  // Object takes world positions even under a parent, so the piece's own position puts the graphic
  // right on it. The yaw goes on this child and leaves the piece itself unturned.
  GameObject& graphic = b.Object("Graphic", piece.transform().position(), Maths::Euler({0, spot.yaw, 0}), &piece);
  // Every other piece a paper ball, the rest wrappers of two colours.
  ModelRenderer& look = b.Look(graphic, i % 2 == 0 ? LitterModel() : WrapperModel(i / 2));
  if (i % 2 == 0) graphic.transform().SetLocalScale(glm::vec3(0.8f));
  SphereCollider& ball = piece.AddComponent<SphereCollider>();
  ball.isTrigger = true;
  ball.center = {0.0f, 0.1f, 0.0f};
  ball.radius = 0.18f;
  Animation& shake = piece.AddComponent<Animation>();
  AnimationClip wobble("Trash_Shake", 0.16f, true);
  // The curves find their target by the child's name, "Graphic", so the two must be renamed
  // together. Width and depth swell to 1.18 while the height sinks to 0.82, and the scales end at
  // 1 as they began, so a repeat shows no jump.
  wobble.SetCurve("Graphic", P::ScaleX, AnimationCurve::Smooth({{0.0f, 1.0f}, {0.08f, 1.18f}, {0.16f, 1.0f}}));
  wobble.SetCurve("Graphic", P::ScaleY, AnimationCurve::Smooth({{0.0f, 1.0f}, {0.08f, 0.82f}, {0.16f, 1.0f}}));
  wobble.SetCurve("Graphic", P::ScaleZ, AnimationCurve::Smooth({{0.0f, 1.0f}, {0.08f, 1.18f}, {0.16f, 1.0f}}));
  shake.clips = {wobble};
  Trash& trash = piece.AddComponent<Trash>();
  trash.anim = Ref<Animation>(&shake);
  // A slow start and a quick finish: drawn in, then snatched.
  trash.suckCurve = AnimationCurve({Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{kTrash.flightSeconds, 1.0f, 4.0f, 4.0f}});
  // Shrinks the piece to a quarter over the same flightSeconds as suckCurve, so it is smallest
  // just as it arrives. Keep both curves on that one duration.
  trash.sizeCurve = AnimationCurve::EaseInOut(0.0f, 1.0f, kTrash.flightSeconds, 0.25f);
  trash.render = Ref<ModelRenderer>(&look);
  trash.ResourceType = &Asset<ItemType>("Litter");
}

// The "+N" over a heap: pops open, and closes by its own clip.
void Popup(SceneBuilder& b, GameObject& pack, TrashPack& owner) {
  Label label = WorldLabel(b, pack, "PickCount", "+1", {0.0f, 1.3f, 0.0f}, 120.0f, 76.0f, kLabelFontSize,
                           kPalette.bin);
  GameObject& node = label.text.transform().parent()->gameObject();  // the label's panel
  Animation& clips = node.AddComponent<Animation>();
  AnimationClip open("TrashPop", 0.25f);
  AnimationClip close("TrashPop_Close", 0.2f);
  // Opening overshoots to 1.15 at 0.15 s and settles at 1, the scale from which closing starts, so
  // one clip can follow the other without a jump.
  for (P axis : {P::ScaleX, P::ScaleY}) {
    open.SetCurve("", axis, AnimationCurve::Smooth({{0.0f, 0.2f}, {0.15f, 1.15f}, {0.25f, 1.0f}}));
    close.SetCurve("", axis, AnimationCurve::EaseInOut(0.0f, 1.0f, 0.2f, 0.0f));
  }
  // The event falls on the clip's last moment, when the scale has reached 0. If the clip's length
  // changes, move this time and the curve's last key with it.
  close.AddEvent(0.2f, "Deactive");
  clips.clips = {open, close};
  AnimationPlayer& player = node.AddComponent<AnimationPlayer>();
  // Both clip names begin with this prefix; rename them together.
  player.Prefix = "TrashPop";
  player.Anim = Ref<Animation>(&clips);
  node.SetActive(false);
  owner.pickedCount_txt = Ref<Text>(&label.text);
  owner.pickupAnim = Ref<AnimationPlayer>(&player);
}

void RegisterPack(AssetRegistry& r, int pieces) {
  GameObject& root = r.CreateTemplate(PackName(pieces));
  SceneBuilder b(root.scene());
  for (int i = 0; i < pieces; ++i) Piece(b, root, i);
  TrashPack& pack = root.AddComponent<TrashPack>();
  pack.initialPoolSize = 2;
  pack.popupHold = kTrash.popupSeconds;
  // While it lies off the screen an edge arrow with the litter's icon points at it.
  OffscreenTarget& mark = root.AddComponent<OffscreenTarget>();
  mark.targets = &Asset<ScriptableTransformList>("OffscreenTargets");
  mark.icon = Ref<const Sprite>(IconSprite("Litter"));
  Popup(b, root, pack);
}

// The vacuum: its reach ahead of the figure, the nozzle at its hands, the wind between.
void BuildVacuum(SceneBuilder& b, GameObject& player) {
  // The search includes inactive children. Without an Animator the parts hang on the player
  // itself; otherwise they move and turn with the figure.
  Animator* anim = player.GetComponentInChildren<Animator>(true);
  GameObject& figure = anim ? anim->gameObject() : player;
  const glm::vec3 at = figure.transform().position();
  // Half the reach serves as both radius and forward offset, so the sphere starts level with the
  // figure and ends at the full reach: a reach of 2 gives radius 1, centred 1 ahead, covering 0 to
  // 2. The offsets follow the world's axes, so the figure must face +z while this is built.
  const float half = 0.5f * kTrash.reach;

  GameObject& reach = b.Object("VacuumReach", at + glm::vec3(0.0f, 0.4f, half), &figure);
  SphereCollider& ball = reach.AddComponent<SphereCollider>();
  ball.isTrigger = true;
  ball.radius = half;
  // The collider sits on a child but the collector on the player, so this relay passes the
  // contacts up; it is bound at the end, once the collector exists.
  TriggerCall& relay = reach.AddComponent<TriggerCall>();

  GameObject& nozzle = b.Object("VacuumNozzle", at + glm::vec3(0.0f, 0.8f, 0.45f), &figure);
  ParticleSystem& puff = nozzle.AddComponent<ParticleSystem>();
  puff.duration = 0.3f;
  puff.startSize = 0.12f;
  puff.startColor = kItems.paper;
  puff.emissionRate = 30.0f;

  GameObject& wind = b.Object("VacuumWind", at + glm::vec3(0.0f, 0.45f, 0.45f + half), &figure);
  b.Shape(wind, PrimitiveShape::Cone, {0.9f, kTrash.reach - 0.4f, 0.5f}, {0.85f, 0.93f, 1.0f, 0.35f})
      .castShadows = false;
  // The cone's length is its y axis. Turning it by -90 degrees about x lays it flat, with its +y
  // end pointing back towards the nozzle.
  wind.transform().SetLocalRotation(Maths::Euler({-90.0f, 0.0f, 0.0f}));
  wind.SetActive(false);

  CharacterTrashCollector& vacuum = player.AddComponent<CharacterTrashCollector>();
  vacuum.windObject = Ref<GameObject>(&wind);
  vacuum.characterSpeedMultiplier = &Asset<ScriptableFloat>("PlayerSpeedMult");
  vacuum.trashSuckDelay = ScriptableProperty<float>::Constant(kTrash.suckDelay);
  vacuum.speedMultiplier = kTrash.speedFactor;
  vacuum.suckPoint = Ref<Transform>(&nozzle.transform());
  vacuum.trashCollectPs = Ref<ParticleSystem>(&puff);
  vacuum.col = Ref<Collider>(&ball);
  BindMethod(relay.onEnter, vacuum, &CharacterTrashCollector::TriggerEnter);
  BindMethod(relay.onExit, vacuum, &CharacterTrashCollector::TriggerExit);
}

}  // namespace

void RegisterTrashTemplates(AssetRegistry& registry) {
  // BuildWorld1Trash walks the same list, so a size added there gets both its template and its
  // place in the generator.
  for (int pieces : kTrash.packPieces) RegisterPack(registry, pieces);
}

void BuildWorld1Trash(SceneBuilder& b, GameObject& player) {
  Scene& scene = b.scene();
  // The view check sits on the camera rig, beside its controller.
  const std::vector<CameraController*> rigs = scene.FindObjectsOfType<CameraController>(true);
  // The first rig found gets the view check. The branch matters because front() on an empty vector
  // is undefined.
  if (rigs.empty()) {
    ContentError::Report("Trash", "no camera rig to see the trash from: build the rig first");
  } else {
    CameraFrustumCheck& view = rigs.front()->gameObject().AddComponent<CameraFrustumCheck>();
    view.size = kTrash.viewSize;
    view.offset = kTrash.viewOffset;
  }

  GameObject& root = b.Object("Trash");
  TrashGenerator& generator = root.AddComponent<TrashGenerator>();
  generator.spawnEvent = &Asset<ScriptableEvent>("TrashSpawnRequest");
  generator.trashSpawn = &Asset<ScriptableBool>("TrashSpawnAllowed");
  generator.trashMinRequestCount.assign(kTrash.minRequests.begin(), kTrash.minRequests.end());
  for (int pieces : kTrash.packPieces) {
    generator.trashPrefabs.push_back(Ref<TrashPack>(&Template<TrashPack>(PackName(pieces).c_str())));
  }
  for (size_t i = 0; i < kTrashAreas.size(); ++i) {
    GameObject& node = b.Object("TrashArea" + std::to_string(i), kTrashAreas[i].centre, &root);
    RandomPosGenerator& area = node.AddComponent<RandomPosGenerator>();
    area.boxSize = kTrashAreas[i].box;
    // The order of kTrashAreas has meaning: entry 0 becomes the start area and the later ones the
    // default areas. With a single entry the default list stays empty.
    if (i == 0) {
      generator.startGenerator = Ref<RandomPosGenerator>(&area);
    } else {
      generator.defaultGenerators.push_back(Ref<RandomPosGenerator>(&area));
    }
  }

  TrashRequestTicker& ticker = root.AddComponent<TrashRequestTicker>();
  // These two names must match the ones given to the generator above, since the assets are the
  // whole link between ticker and generator.
  ticker.requestEvent = &Asset<ScriptableEvent>("TrashSpawnRequest");
  ticker.allowed = &Asset<ScriptableBool>("TrashSpawnAllowed");
  ticker.interval = kTrash.requestSeconds;

  // Two of each heap made before play.
  for (LoadManager* loader : scene.FindObjectsOfType<LoadManager>(true)) {
    // Reads the generator's prefab list, so it must come after the loop that fills it. A
    // LoadManager created later gets none of these heaps.
    for (Ref<TrashPack>& prefab : generator.trashPrefabs) loader->prefabPreloads.push_back(Ref<PooledMonobehaviour>(prefab.get()));
  }

  BuildVacuum(b, player);
}

}  // namespace clinic::content
