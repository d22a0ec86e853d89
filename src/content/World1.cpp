#include "content/World1.h"

#include <tuple>

#include <string>

#include "camera/CameraController.h"
#include "camera/CameraFocusManager.h"
#include "camera/CameraSwap.h"
#include "camera/CinematicManager.h"
#include "camera/DragTutorial.h"
#include "camera/IntroManager.h"
#include "camera/ScreenCover.h"
#include "camera/Sequence_Dialog.h"
#include "camera/Sequence_MoveTo.h"
#include "content/Assets.h"
#include "content/Content.h"
#include "content/FurnitureModels.h"
#include "content/Icons.h"
#include "content/OutdoorModels.h"
#include "content/KeepInView.h"
#include "content/ProductionModels.h"
#include "content/SceneBuilder.h"
#include "content/Tuning.h"
#include "content/World1Hud.h"
#include "content/World1Pieces.h"
#include "content/World1Shop.h"
#include "content/World1Stock.h"
#include "content/World1Tutorial.h"
#include "content/World1Surroundings.h"
#include "content/World1Trash.h"
#include "core/LevelLoad.h"
#include "core/LoadManager.h"
#include "core/ParticlePool.h"
#include "core/ScriptTransformSet.h"
#include "player/PlayerHelper.h"
#include "core/ScriptableTransform.h"
#include "platform/render/LineRenderer.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/render/Camera.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/Image.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Light.h"
#include "platform/base/Maths.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/ParticleSystem.h"
#include "platform/interface/RectTransform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/interface/Text.h"
#include "platform/render/TrailRenderer.h"
#include "player/CharacterMotor.h"
#include "player/InputProvider.h"
#include "player/PlayerController.h"
#include "workers/NavmeshMovement.h"

namespace clinic::content {
namespace {

constexpr glm::vec3 kPlayerStart{0.0f, 0.0f, -9.0f};

void BuildLifecycle(SceneBuilder& b) {
  // First of all: everything after it reads the world key and the loaded shared values.
  GameObject& lifecycle = b.Object("LevelLoad");
  lifecycle.AddComponent<LevelLoad>();
  LoadManager& loader = lifecycle.AddComponent<LoadManager>();
  loader.tagetScriptables = {&Asset<Inventory>("CurrencyInventory"), &Asset<Inventory>("PlayerBag"),
                             &Asset<ScriptableInt>("CustomerLevel"), &Asset<ScriptableInt>("PlayerLevel"),
                             &Asset<ScriptableInt>("LobbyDecorLevel")};
  loader.prefabPreloads.push_back(Ref<PooledMonobehaviour>(NamedTemplate("SplashBurst").GetComponent<ParticlePool>()));
  // The item visuals, the Herb pickup and the cash notes: every pool made before play.
  for (const ItemKindTuning& kind : kItemKinds) {
    GameObject& drop = NamedTemplate("Drop_" + std::string(kind.name));
    loader.prefabPreloads.push_back(Ref<PooledMonobehaviour>(drop.GetComponent<PooledMonobehaviour>()));
  }
  for (const char* name : {"HerbPickup", "CashNote", "InventorySlot", "CashIcon"}) {
    loader.prefabPreloads.push_back(Ref<PooledMonobehaviour>(NamedTemplate(name).GetComponent<PooledMonobehaviour>()));
  }
}

// The floor plan: a 40 × 40 field; the clinic inside x −16…14, z −14…14; the road to the
// west, the yard to the north, the garden and the pond to the east, the street to the south.
void BuildFloorPlan(SceneBuilder& b) {
  GameObject& level = b.Object("Level");
  b.Floor("Ground", {-20, -20}, {20, 14}, "Ground", 0.0f, kPalette.grass, &level);
  b.Floor("Yard", {-20, 14}, {14, 20}, "Ground", 0.0f, kPalette.grass, &level);
  b.Floor("Pond", {14, 14}, {20, 20}, "Water", -0.25f, kPalette.water, &level);
  b.Patch("ClinicFloor", {-16, -14}, {14, 14}, kPalette.tiles, 0.01f, &level).GetComponent<MeshRenderer>()->tiles = 1.0f;
  b.Patch("Road", {-20, -20}, {-16, 14}, kPalette.road, 0.01f, &level);
  b.Patch("Street", {-16, -20}, {20, -14}, kPalette.pavement, 0.01f, &level).GetComponent<MeshRenderer>()->tiles = 1.5f;  // paving slabs
  b.Patch("Garden", {15, 0.5f}, {19, 4.5f}, kPalette.soil, 0.02f, &level);
  // The wards are laid in small pale tiles, apart from the lobby's large warm ones.
  for (const auto& [name, from, to] : {std::tuple{"WardA", glm::vec2{-5.5f, 7}, glm::vec2{3.5f, 13.5f}},
                                       std::tuple{"WardB", glm::vec2{3.5f, 7}, glm::vec2{12.5f, 13.5f}},
                                       std::tuple{"WardC", glm::vec2{-15.7f, 7}, glm::vec2{-5.5f, 13.5f}}}) {
    b.Patch(name, from, to, kPalette.wardFloor, 0.02f, &level).GetComponent<MeshRenderer>()->tiles = 0.5f;
  }

  GameObject& walls = b.Object("Walls", {}, &level);
  // Warm white walls with a blue skirting and a pale cap along the top, so the rooms' edges
  // read from above.
  const auto wall = [&](const char* name, glm::vec2 from, glm::vec2 to, float height = 3.0f) {
    GameObject& w = b.Wall(name, from, to, kPalette.wall, &walls, height);
    const glm::vec3 size = w.GetComponent<MeshRenderer>()->size;
    b.Shape(w, PrimitiveShape::Box, {size.x + 0.02f, 0.28f, size.z + 0.04f}, kPalette.skirting, {0, 0.14f, 0});
    b.Shape(w, PrimitiveShape::Box, {size.x + 0.06f, 0.08f, size.z + 0.08f}, kPalette.wallCap, {0, height + 0.04f, 0});
  };
  wall("NorthWall_W", {-16, 14}, {-1.5f, 14});  // door at x = 0
  wall("NorthWall_E", {1.5f, 14}, {14, 14});
  wall("SouthWall_W", {-16, -14}, {-12, -14}, 1.2f);  // entrance x −12…−6; low at the front
  wall("SouthWall_M", {-6, -14}, {12, -14}, 1.2f);    // exit door x 12…14
  wall("WestWall", {-16, -14}, {-16, 14});
  wall("EastWall_S", {14, -14}, {14, 0.5f});  // garden door z 0.5…4.5
  wall("EastWall_N", {14, 4.5f}, {14, 14});
  // Windows high along the inside of the tall walls, the clinic's cross on the wall
  // beside the back door, a welcome mat inside the entrance.
  const auto window = [&](glm::vec3 at, float yaw) {
    b.Look(b.Object("Window", at, Maths::Euler({0, yaw, 0}), &walls), WallWindowModel());
  };
  for (float x : {-13.0f, -9.0f, -5.0f, 4.5f, 8.0f, 11.5f}) window({x, 2.15f, 13.84f}, 0.0f);
  for (float z : {-9.0f, -3.0f, 9.5f}) window({-15.84f, 2.15f, z}, -90.0f);
  for (float z : {-9.0f, -4.5f, 9.5f}) window({13.84f, 2.15f, z}, 90.0f);
  b.Look(b.Object("ClinicSign", {-3.0f, 2.2f, 13.82f}, &walls), ClinicSignModel());
  b.Patch("WelcomeMat", {-11.0f, -13.6f}, {-7.0f, -12.2f}, kFurniture.welcomeMat, 0.015f, &level);

  // The furniture, where it will stand.
  GameObject& furniture = b.Object("Furniture", {}, &level);
  b.Look(b.Solid("Rail", {-17.25f, 0, 5}, {4.5f, 0.9f, 0.6f}, 0, &furniture), RailModel());
  b.Look(b.Solid("TruckBay", {-17.5f, 0, -5}, {2.2f, 0.05f, 4.5f}, 0, &furniture), TruckBayModel()).castShadows = false;
  b.Look(b.Solid("Bench", {-3, 0, -16.6f}, {2.0f, 0.5f, 0.6f}, 0, &furniture), BenchModel());

  GameObject& outside = b.Object("Outside", {}, &level);
  // Trees, rocks and crops stand as posts that walkers go round, drawn by their models.
  const auto standing = [&](std::string name, glm::vec2 at, float radius, float height,
                            const Model& look) -> GameObject& {
    GameObject& o =
        b.Post(std::move(name), {at.x, 0, at.y}, radius, height, kPalette.rock, PrimitiveShape::Cylinder, &outside);
    b.scene().DestroyImmediate(*o.GetComponent<MeshRenderer>());
    b.Look(o, look);
    return o;
  };
  const glm::vec2 trees[] = {{-17, 16}, {-14, 18}, {-11, 16}, {-8, 18.5f}, {-6.5f, 15.8f}};
  int i = 0;
  for (glm::vec2 t : trees) {
    standing("Tree" + std::to_string(i), t, 0.35f, 2.0f, TreeModel(i % kTreeVariants));
    ++i;
  }
  const glm::vec2 rocks[] = {{-3, 16.5f}, {-1, 18.5f}, {1.5f, 16}, {3.5f, 18}};
  i = 0;
  for (glm::vec2 r : rocks) {
    standing("Rock" + std::to_string(i), r, 0.7f, 1.0f, RockModel(i % kRockVariants));
    ++i;
  }
  i = 0;
  for (float x : {15.5f, 17.5f}) {
    b.Patch("CropBed", {x - 0.55f, 6.8f}, {x + 0.55f, 12.2f}, kPalette.soil, 0.02f, &outside);
    for (float z : {7.5f, 9.5f, 11.5f}) standing("Crop" + std::to_string(i++), {x, z}, 0.3f, 0.6f, CropModel());
  }
  // What walkers pass through: the pond's water, lily pads and rim of stones, the aloes
  // by the garden and the bushes by the street and the crops.
  b.Look(b.Object("PondDressing", {17, 0, 17}, &outside), PondModel());
  i = 0;
  for (glm::vec2 at : {glm::vec2(16.6f, -5.3f), glm::vec2(18.2f, -3.7f), glm::vec2(18.7f, -5.7f)}) {
    b.Look(b.Object("Aloe" + std::to_string(i++), {at.x, 0, at.y}, &outside), AloeModel());
  }
  i = 0;
  for (glm::vec2 at : {glm::vec2(-12, -15), glm::vec2(-6, -15), glm::vec2(6, -15), glm::vec2(12, -15),
                       glm::vec2(14.5f, 8), glm::vec2(14.5f, 11)}) {
    GameObject& bush = b.Object("Bush" + std::to_string(i++), {at.x, 0, at.y}, &outside);
    if (at.x > 14.0f) bush.transform().SetLocalScale(glm::vec3(0.7f));  // small enough to keep out of the ward
    b.Look(bush, BushModel());
  }

  GameObject& sun = b.Object("Sun", {0, 20, 0}, Maths::Euler({50, -30, 0}));
  sun.AddComponent<Light>();
}

CharacterMotor& BuildPlayer(SceneBuilder& b) {
  GameObject& player = b.Object("Player", kPlayerStart);
  player.SetTag("Player");
  // The player's own guide line: from the feet to an area the money now pays for (the
  // areas lead it there once the tutorial's line is away).
  LineRenderer& guide = player.AddComponent<LineRenderer>();
  guide.width = 0.3f;
  guide.color = {0.35f, 0.85f, 0.4f, 1.0f};
  player.AddComponent<PlayerHelper>().targetPoint = &Asset<ScriptableTransform>("PlayerLineTarget");
  Rigidbody& rb = player.AddComponent<Rigidbody>();
  rb.useGravity = false;  // the motor falls by itself while in the air
  rb.constraints = RigidbodyConstraints::FreezeRotation;
  CapsuleCollider& body = player.AddComponent<CapsuleCollider>();
  body.center = {0, 1, 0};
  body.radius = kMotor.radius;
  body.height = 2.0f;
  body.friction = 0.0f;  // the motor sets the speed; the floor must not eat into it

  GameObject& figure = b.Object("Figure", kPlayerStart, &player);
  PosedFigure(b, figure, kFigureLooks.player);

  GameObject& wake = b.Object("Wake", kPlayerStart, &player);
  ParticleSystem& ripples = wake.AddComponent<ParticleSystem>();
  ripples.loop = true;
  TrailRenderer& trail = wake.AddComponent<TrailRenderer>();
  trail.emitting = false;
  trail.time = 0.6f;

  CharacterMotor& motor = player.AddComponent<CharacterMotor>();
  motor.graphics = Ref<Transform>(&figure.transform());
  motor._moveSpeed = ScriptableProperty<float>::Shared(Asset<ScriptableFloat>("PlayerMoveSpeed"));
  motor.Speedmultiplier = &Asset<ScriptableFloat>("PlayerSpeedMult");
  motor.rotationSpeed = kMotor.rotationSpeed;
  motor.radius = kMotor.radius;
  motor.stayOnGroundStep = kMotor.stayOnGroundStep;
  motor.stayOnGroundMaxAngle = kMotor.stayOnGroundMaxAngle;
  motor.groundMask = LayerMask::GetMask({"Ground", "Water"});
  motor.stateSwapEvent = &Asset<Scriptable_FootingState>("PlayerFooting");
  motor.camera_transform = &Asset<ScriptableTransform>("Camera_Base");
  GameObject& splash = NamedTemplate("SplashBurst");
  motor.footdatas = {
      {FootingState::Ground, 1.0f, "Ground", 0, false, 0.0f, {}, {}, {}},
      {FootingState::Water, kMotor.waterSpeed, "Water", 1, false, kMotor.waterRayExtra,
       Ref<ParticlePool>(splash.GetComponent<ParticlePool>()), Ref<ParticleSystem>(&ripples),
       Ref<TrailRenderer>(&trail)},
      {FootingState::Air, 1.0f, "Air", 2, false, 0.0f, {}, {}, {}},
  };

  PlayerController& controller = player.AddComponent<PlayerController>();
  controller.GameStart = &Asset<ScriptableEvent>("GameStart");
  controller.inputProvider = &Asset<InputProvider>("InputProvider");
  controller.playerTransform = &Asset<ScriptableTransform>("Player");
  return motor;
}

GameObject& BuildCameraRig(SceneBuilder& b) {
  const glm::vec3 at = kPlayerStart + glm::vec3(0.0f, kCamera.height, -kCamera.back);
  GameObject& rig = b.Object("CameraRig", at, Maths::Euler({kCamera.pitch, 0.0f, 0.0f}));
  rig.AddComponent<ScriptTransformSet>().target = &Asset<ScriptableTransform>("Camera_Base");
  GameObject& zoom = b.Object("GameCamera", at, Maths::Euler({kCamera.pitch, 0.0f, 0.0f}), &rig);
  zoom.SetTag("MainCamera");
  Camera& view = zoom.AddComponent<Camera>();
  view.fieldOfView = 55.0f;
  view.orthographicSize = kCameraSwap.orthographicSize;
  CameraController& controller = rig.AddComponent<CameraController>();
  controller.FollowSpeed = kCamera.followSpeed;
  controller.ZoomTime = kCamera.zoomTime;
  controller.camZoom = {kCamera.zoomAtZero, kCamera.zoomAtOne};
  controller.zoomCam = Ref<Transform>(&zoom.transform());
  rig.AddComponent<CameraFocusManager>();
  CameraSwap& swap = rig.AddComponent<CameraSwap>();
  swap.prespective.Offset = glm::vec3(0.0f, kCamera.height, -kCamera.back);
  swap.ortho.Offset = glm::vec3(0.0f, kCameraSwap.orthoHeight, -kCameraSwap.orthoBack);
  swap.ortho.isPrespective = false;
  swap.swapEvent = &Asset<ScriptableEvent>("CameraSwap");
  return zoom;
}

// A label on the screen canvas: anchored at `anchor` (0…1 of the screen), `size` in canvas
// units. Labels never catch touches: the whole screen steers.
Text& Label(SceneBuilder& b, GameObject& canvas, std::string name, std::string text, glm::vec2 anchor, glm::vec2 size,
            int fontSize) {
  GameObject& o = b.Object(std::move(name), {}, &canvas);
  o.AddComponent<RectTransform>().Set(anchor, anchor, {0.5f, 0.5f}, {0, 0}, size);
  Text& t = o.AddComponent<Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.raycastTarget = false;
  return t;
}

// An actor of the intro: a figure walking on the nav-mesh.
NavmeshMovement& Actor(SceneBuilder& b, GameObject& parent, std::string name, glm::vec3 at, const FigureLook& look) {
  GameObject& actor = b.Object(std::move(name), at, &parent);
  NavMeshAgent& agent = actor.AddComponent<NavMeshAgent>();
  agent.radius = kWalker.radius;
  agent.stoppingDistance = kWalker.stoppingDistance;
  agent.acceleration = kWalker.acceleration;
  GameObject& figure = b.Object("Figure", at, &actor);
  Animator& anim = PosedFigure(b, figure, look);
  NavmeshMovement& mover = actor.AddComponent<NavmeshMovement>();
  mover.Graphic = Ref<Transform>(&figure.transform());
  mover.Anim = Ref<Animator>(&anim);
  mover.speed = ScriptableProperty<float>::Constant(kWalker.speed);
  mover.rotationSpeed = kWalker.rotationSpeed;
  return mover;
}

// The first launch: a patient finds the clinic closed and the doctor decides to open it.
// Then the screen is covered, the game camera takes over, and the drag prompt starts play.
void BuildStartOfPlay(SceneBuilder& b, GameObject& gameCamera) {
  GameObject& ui = b.Object("StartOfPlayCanvas");
  ui.AddComponent<Canvas>().sortingOrder = 10;

  GameObject& prompt = b.Object("DragPrompt", {}, &ui);
  prompt.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The prompt: dark ink on a bright rounded panel that breathes gently, well clear of the
  // floor's pale colours.
  GameObject& promptPanel = b.Object("DragPanel", {}, &prompt);
  promptPanel.AddComponent<RectTransform>().Set({0.5f, 0.3f}, {0.5f, 0.3f}, {0.5f, 0.5f}, {0, 0}, {760, 190});
  Image& promptBack = promptPanel.AddComponent<Image>();
  promptBack.sprite = Ref<const Sprite>(IconSprite("RoundPanel"));
  promptBack.color = {1.0f, 0.86f, 0.3f, 0.97f};  // warm yellow
  promptBack.raycastTarget = false;
  Text& dragText = Label(b, promptPanel, "DragText", "Drag to start", {0.5f, 0.5f}, {740, 170}, 96);
  dragText.color = {0.13f, 0.15f, 0.22f, 1.0f};
  dragText.outlineColor = {1.0f, 1.0f, 1.0f, 0.6f};
  dragText.outlineWidth = 2.0f;
  Animation& pulse = promptPanel.AddComponent<Animation>();
  AnimationClip breathe("Prompt_pulse", 1.2f, true);
  for (auto axis : {AnimationClip::Property::ScaleX, AnimationClip::Property::ScaleY}) {
    breathe.SetCurve("", axis, AnimationCurve::Smooth({{0.0f, 1.0f}, {0.6f, 1.07f}, {1.2f, 1.0f}}));
  }
  pulse.clips = {breathe};
  pulse.playAutomatically = true;
  DragTutorial& drag = prompt.AddComponent<DragTutorial>();
  drag.input = &Asset<InputProvider>("InputProvider");
  drag.gameStart = &Asset<ScriptableEvent>("GameStart");
  prompt.SetActive(false);

  GameObject& coverObj = b.Object("ScreenCover", {}, &ui);
  coverObj.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& black = coverObj.AddComponent<Image>();
  black.color = {0, 0, 0, 0};
  black.raycastTarget = false;
  Animation& coverAnim = coverObj.AddComponent<Animation>();
  AnimationClip up("Cover_up", 0.4f);
  up.SetCurve("", AnimationClip::Property::ColorA, AnimationCurve::Linear(0, 0, 0.4f, 1));
  AnimationClip down("Cover_down", 0.4f);
  down.SetCurve("", AnimationClip::Property::ColorA, AnimationCurve::Linear(0, 1, 0.4f, 0));
  coverAnim.clips = {up, down};
  ScreenCover& cover = coverObj.AddComponent<ScreenCover>();
  cover.anim = Ref<Animation>(&coverAnim);

  // The cinematic: its own camera looking at the entrance, two actors, two lines.
  GameObject& cinematic = b.Object("Intro");
  // Over the street, looking at the entrance: the doctor at work inside, the patient coming.
  GameObject& cinematicCam = b.Object("CinematicCamera", {-3, 11, -23}, Maths::Euler({42, 0, 0}), &cinematic);
  cinematicCam.SetTag("MainCamera");
  cinematicCam.AddComponent<Camera>().fieldOfView = 55.0f;
  GameObject& actors = b.Object("Actors", {}, &cinematic);
  NavmeshMovement& patient = Actor(b, actors, "Patient", {-15, 0, -17}, kFigureLooks.patient);
  NavmeshMovement& doctor = Actor(b, actors, "Doctor", {-5, 0, -9}, kFigureLooks.doctor);
  auto spot = [&](const char* name, glm::vec3 at, float yaw) -> Transform& {
    return b.Object(name, at, Maths::Euler({0, yaw, 0}), &cinematic).transform();
  };
  Transform& door = spot("DoorSpot", {-6, 0, -13.5f}, 0);
  Transform& meet = spot("DoctorSpot", {-5, 0, -12}, 180);
  Transform& bench = spot("BenchSpot", {-3, 0, -16}, 0);

  // A line of the dialog: a speech bubble over the speaker's head, a panel in the world that
  // walks with them and faces the camera. It pops open from its tail.
  auto line = [&](NavmeshMovement& speaker, const char* name, const char* text) -> Sequence_Dialog& {
    constexpr float kWorldScale = 0.0056f;         // metres per canvas unit
    constexpr glm::vec2 kBubbleSize{600, 280};     // canvas units: 3.4 m × 1.6 m
    constexpr float kAboveHead = 1.95f;            // the tail's tip, above the speaker's feet
    GameObject& bubble = b.Object(name, speaker.transform().position() +
                                            glm::vec3(0, kAboveHead + 0.5f * kBubbleSize.y * kWorldScale, 0),
                                  &speaker.gameObject());
    Canvas& canvas = bubble.AddComponent<Canvas>();
    canvas.renderMode = Canvas::RenderMode::WorldSpace;
    canvas.worldScale = kWorldScale;
    canvas.canvasSize = kBubbleSize;
    canvas.faceCamera = true;
    bubble.AddComponent<KeepInView>();  // never cut by the screen's edge
    GameObject& panel = b.Object("Panel", {}, &bubble);
    panel.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.0f}, {0, 0}, {0, 0});
    Image& shape = panel.AddComponent<Image>();
    shape.sprite = Ref<const Sprite>(IconSprite("SpeechBubble"));
    shape.raycastTarget = false;
    // Long lines wrap inside the bubble, clear of its rounded corners and its tail.
    GameObject& label = b.Object("Text", {}, &panel);
    label.AddComponent<RectTransform>().Set({0, 0.12f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, -24});
    Text& say = label.AddComponent<Text>();
    say.text = text;
    say.wrap = true;
    say.fontSize = 72;
    say.color = {0.16f, 0.18f, 0.24f, 1.0f};  // dark ink on the white bubble
    say.raycastTarget = false;
    Animation& pop = panel.AddComponent<Animation>();
    const auto kFlat = {AnimationClip::Property::ScaleX, AnimationClip::Property::ScaleY};
    pop.clips = {ScaleClip("Dialog_open", 0, 1, 0.25f, kFlat), ScaleClip("Dialog_close", 1, 0, 0.25f, kFlat)};
    bubble.SetActive(false);
    Sequence_Dialog& d = cinematic.AddComponent<Sequence_Dialog>();
    d.anim = Ref<Animation>(&pop);
    d.targetText = Ref<GameObject>(&bubble);
    d.duration = kIntroLineSeconds;
    return d;
  };
  auto walk = [&](NavmeshMovement& who, Transform& to, float endDelay) -> Sequence_MoveTo& {
    Sequence_MoveTo& m = cinematic.AddComponent<Sequence_MoveTo>();
    m.targetActor = Ref<NavmeshMovement>(&who);
    m.targetPos = Ref<Transform>(&to);
    m.endDelay = endDelay;
    return m;
  };
  Sequence_MoveTo& toDoor = walk(patient, door, 0.2f);
  Sequence_Dialog& hello = line(patient, "PatientLine", "Hello? Is the clinic open?");
  Sequence_MoveTo& toPatient = walk(doctor, meet, 0.2f);
  Sequence_Dialog& notYet = line(doctor, "DoctorLine", "Not yet. Let's set it up!");
  Sequence_MoveTo& sitDown = walk(patient, bench, 0.3f);

  CinematicManager& manager = cinematic.AddComponent<CinematicManager>();
  manager.graphic = Ref<GameObject>(&actors);
  manager.sequences = {Ref<Sequence>(&toDoor), Ref<Sequence>(&hello), Ref<Sequence>(&toPatient),
                       Ref<Sequence>(&notYet), Ref<Sequence>(&sitDown)};

  IntroManager& intro = cinematic.AddComponent<IntroManager>();
  intro.dragTut = Ref<DragTutorial>(&drag);
  intro.GameCam = Ref<GameObject>(&gameCamera);
  intro.CinematicCam = Ref<GameObject>(&cinematicCam);
  intro.manager = Ref<CinematicManager>(&manager);
}

}  // namespace

void BuildWorld1(Scene& scene) {
  SceneBuilder b(scene);
  BuildLifecycle(b);
  BuildFloorPlan(b);
  CharacterMotor& motor = BuildPlayer(b);
  BuildWorld1Surroundings(b);
  const ClinicPlaces clinic = BuildWorld1Customers(b);
  BuildWorld1Stock(b, motor.gameObject(), *motor.graphics->gameObject().GetComponent<Animator>(), clinic);
  GameObject& gameCamera = BuildCameraRig(b);
  BuildWorld1Trash(b, motor.gameObject());
  BuildWorld1Hud(b, gameCamera);
  BuildStartOfPlay(b, gameCamera);
  BuildWorld1Shop(b);
  BuildWorld1Tutorial(b, *b.scene().Find("HudCanvas"));
}

}  // namespace clinic::content
