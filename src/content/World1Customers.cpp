#include "content/World1Customers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/Assets.h"
#include "content/FurnitureModels.h"
#include "content/Palette.h"
#include "content/Tuning.h"
#include "content/World1Pieces.h"
#include "content/World1Places.h"
#include "activities/TrashCan.h"
#include "core/ItemType.h"
#include "core/ScriptableBool.h"
#include "customers/BehaviourManager.h"
#include "customers/CustomerData.h"
#include "customers/CustomerGuider.h"
#include "customers/CustomerSpawner.h"
#include "customers/InterestPoint.h"
#include "customers/Nurse.h"
#include "customers/Reception.h"
#include "customers/Reception_CheckIn.h"
#include "customers/SitPoint.h"
#include "customers/SitPointUnlocker.h"
#include "economy/CashStack.h"
#include "economy/VisualUpgrade.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/base/Maths.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "player/InteractZone.h"
#include "production/ItemHoarder.h"

namespace clinic::content {
namespace {

using namespace places;

// A figure standing at `at`, turned `yaw` degrees, with its poses: clerks and nurses.
Animator& Staff(SceneBuilder& b, GameObject& parent, const std::string& name, glm::vec3 at, float yaw,
                const FigureLook& look) {
  GameObject& figure = b.Object(name, at, Maths::Euler({0, yaw, 0}), &parent);
  return PosedFigure(b, figure, look);
}

// A cash stack's mat drawn as a model instead of its flat box.
void MatLook(SceneBuilder& b, CashStack& stack, glm::ivec3 cells, glm::vec3 cell) {
  Transform* mat = stack.transform().Find("Mat");
  if (!mat) return;
  if (MeshRenderer* flat = mat->gameObject().GetComponent<MeshRenderer>()) b.scene().DestroyImmediate(*flat);
  b.Look(mat->gameObject(), CashMatModel(cell.x * static_cast<float>(cells.x), cell.z * static_cast<float>(cells.z)));
}

// A desk: the counter (its look says which desk it is), the nodes of its waiting line.
template <class Desk>
Desk& BuildDesk(SceneBuilder& b, GameObject& parent, const char* name, const DeskTuning& t, const Model& look,
                glm::vec3 chair, float chairYaw) {
  GameObject& node = b.Object(name, t.desk, &parent);
  GameObject& counter = b.Solid("Counter", t.desk, {2.4f, 1.0f, 0.8f}, 0, &node);
  b.Look(counter, look);
  b.Look(b.Object("Chair", t.desk + chair, Maths::Euler({0, chairYaw, 0}), &node), DeskChairModel());
  Desk& desk = node.AddComponent<Desk>();
  GameObject& reception = b.Object("ReceptionPoint", t.receptionPoint, Maths::Euler({0, t.facingYaw, 0}), &node);
  GameObject& worker = b.Object("WorkerStandPoint", t.workerStandPoint, &node);
  desk.receptionPoint = Ref<Transform>(&reception.transform());
  desk.workerStandPoint = Ref<Transform>(&worker.transform());
  desk.startDistance = t.startDistance;
  desk.curveAmount = t.curveAmount;
  desk.lineEndX = t.lineEndX;
  desk.lineEndZ = t.lineEndZ;
  return desk;
}

struct Desks {
  Reception_CheckIn* checkIn;
  Reception* checkOut;
};

Desks BuildDesks(SceneBuilder& b, GameObject& parent) {
  GameObject& desks = b.Object("Desks", {}, &parent);
  Reception_CheckIn& checkIn = BuildDesk<Reception_CheckIn>(b, desks, "CheckInDesk", kCheckInDesk, CheckInDeskModel(),
                                                           {0.95f, 0.0f, 0.95f}, -25.0f);
  GameObject& stand = b.Object("StandPoint", kCheckInDesk.standPoint, &checkIn.gameObject());
  checkIn.standPoint = Ref<Transform>(&stand.transform());
  checkIn.receptRate = kCheckInRate;
  checkIn.CustomerWaitDuration = kCheckInWaitSeconds;
  // The clerk behind the counter, facing the line.
  checkIn.anim = Ref<Animator>(&Staff(b, checkIn.gameObject(), "Clerk", kCheckInDesk.workerStandPoint, 180.0f,
                                      kFigureLooks.clerk));

  Reception& checkOut = BuildDesk<Reception>(b, desks, "CheckOutDesk", kCheckOutDesk, CheckOutDeskModel(),
                                                   {-0.95f, 0.0f, -0.95f}, 155.0f);
  constexpr glm::ivec3 kCells{3, 6, 4};
  constexpr glm::vec3 kCell{0.5f, 0.12f, 0.32f};
  CashStack& stack = Stack(b, checkOut.gameObject(), "Stack_Checkout", "Stack_Checkout", kCheckoutStackCorner, kCells,
                           kCell, kStackDeplete.checkout, false);
  MatLook(b, stack, kCells, kCell);
  checkOut.Stack = Ref<CashStack>(&stack);
  // The cashier zone behind the counter: the desk serves while a carrier stands in it.
  GameObject& zoneNode = b.Object("CashierZone", {9.75f, 0.0f, -12.1f}, &checkOut.gameObject());
  BoxCollider& box = zoneNode.AddComponent<BoxCollider>();
  box.isTrigger = true;
  box.center = {0.0f, 1.0f, 0.0f};
  box.size = {3.5f, 2.0f, 3.0f};
  // Its floor marker lies between the clinic's tiles and the stack's mat.
  b.Shape(zoneNode, PrimitiveShape::Plane, {3.3f, 0.0f, 2.8f}, {0.55f, 0.8f, 0.95f, 1}, {0.0f, 0.015f, 0.0f})
      .castShadows = false;
  InteractZone& zone = zoneNode.AddComponent<InteractZone>();
  zone.col = Ref<Collider>(&box);
  checkOut.playerZone = Ref<InteractZone>(&zone);
  return {&checkIn, &checkOut};
}

// A curtain behind the beds that draws closed while a patient lies in the ward: the drape
// hangs from the rail's south end (the west one on a rail running east-west), where it
// gathers when open.
Animation& Curtain(SceneBuilder& b, GameObject& parent, const WardPlace& w) {
  const glm::quat turn = Maths::Euler({0, w.curtainYaw, 0});
  GameObject& rail = b.Object("Curtain", w.curtain, turn, &parent);
  b.Look(rail, CurtainRailModel());
  const glm::vec3 along = turn * glm::vec3(0.5f * kCurtainDrapeWidth, 0.0f, 0.0f);
  const bool fromPlusEnd = along.z < -0.01f || (std::abs(along.z) <= 0.01f && along.x < 0.0f);
  const glm::vec3 end = w.curtain + (fromPlusEnd ? along : -along);
  GameObject& cloth =
      b.Object("Cloth", end, Maths::Euler({0, w.curtainYaw + (fromPlusEnd ? 180.0f : 0.0f), 0}), &rail);
  b.Look(cloth, CurtainDrapeModel()).castShadows = false;
  cloth.transform().SetLocalScale({0.05f, 1.0f, 1.0f});
  Animation& anim = cloth.AddComponent<Animation>();
  anim.clips = {ScaleClip("Curtain_Open", 1.0f, 0.05f, 0.5f, {AnimationClip::Property::ScaleX}),
                ScaleClip("Curtain_Close", 0.05f, 1.0f, 0.5f, {AnimationClip::Property::ScaleX})};
  anim.playAutomatically = false;
  return anim;
}

// A bed: frame, mattress, pillow and blanket; the plate beside it, the cash stack at its
// foot.
// The head end is the back (+z of the bed): patients lie facing out of the bed's front.
SitPoint& Bed(SceneBuilder& b, GameObject& parent, int index, const WardPlace& w, const std::string& key,
              const glm::vec4& blanket) {
  const glm::vec3 at = kBeds[static_cast<size_t>(index)];
  GameObject& node = b.Object("Bed" + std::to_string(index), at, Maths::Euler({0, w.bedYaw, 0}), &parent);
  b.Look(node, BedModel()).tints[0] = blanket;
  SitPoint& seat = node.AddComponent<SitPoint>();
  seat.Mirrored = index % 2 == 1;

  static constexpr std::string_view kPlates[] = {"Plate0", "Plate1", "Plate2", "Plate3",
                                                 "Plate4", "Plate5", "Plate6", "Plate7"};
  const PilePlace plate{kPlates[index], at + kPlateOffset, at + kPlateStandOffset};
  ItemHoarder& pile = Pile(b, parent,
                           {plate, "Waste", ScriptableProperty<int>::Constant(8), {2, 2, 2}, {0.3f, 0.22f, 0.3f},
                            HoarderType::Provider, PileSpec::Serve::Empty, false, {0.0f, 0.0f, -1.2f}, false});
  b.Look(pile.gameObject(), BedsideTableModel());
  seat.hoarder = Ref<ItemHoarder>(&pile);
  constexpr glm::ivec3 kCells{2, 3, 2};
  constexpr glm::vec3 kCell{0.5f, 0.12f, 0.32f};
  CashStack& stack = Stack(b, parent, key, key, at + kBedStackCornerOffset, kCells, kCell, kStackDeplete.bed, false);
  MatLook(b, stack, kCells, kCell);
  seat.BedStack = Ref<CashStack>(&stack);
  return seat;
}

SitPointUnlocker& BuildWard(SceneBuilder& b, GameObject& parent, const WardPlace& w) {
  GameObject& node = b.Object(std::string(w.name), w.nurseBase, &parent);
  SitPointUnlocker& unlocker = node.AddComponent<SitPointUnlocker>();
  GameObject& content = b.Object("Content", w.nurseBase, &node);
  unlocker.content = Ref<GameObject>(&content);
  unlocker.sitIndex = w.firstBed;
  const char letter = w.name.back();
  const glm::vec4 blanket = letter == 'A'   ? kFurniture.blanketWardA
                            : letter == 'B' ? kFurniture.blanketWardB
                                            : kFurniture.blanketWardC;
  for (int i = 0; i < w.bedCount; ++i) {
    const std::string key = std::string("Stack_Bed") + letter + std::to_string(i);
    unlocker.points.push_back(Ref<SitPoint>(&Bed(b, content, w.firstBed + i, w, key, blanket)));
  }
  unlocker.curtainAnim = Ref<Animation>(&Curtain(b, content, w));

  Animator& look = Staff(b, content, "Nurse", w.nurseBase + w.patrol[static_cast<size_t>(w.restPoint)], 0.0f,
                         kFigureLooks.nurse);
  GameObject& nurseNode = b.Object("NurseWalker", w.nurseBase, &content);
  look.transform().SetParent(&nurseNode.transform(), true);
  Nurse& nurse = nurseNode.AddComponent<Nurse>();
  nurse.moveSpeed = kNurse.speed;
  nurse.rotationSpeed = kNurse.rotationSpeed;
  nurse.inBetweanPauseRange = {kNurse.pauseMin, kNurse.pauseMax};
  nurse.connectedBed = Ref<SitPointUnlocker>(&unlocker);
  nurse.restPoints = {w.restPoint};
  nurse.Graphics = Ref<Transform>(&look.transform());
  nurse.MovePoints.assign(w.patrol.begin(), w.patrol.end());
  content.SetActive(false);
  return unlocker;
}

// The lobby planters by the south wall and the healing garden in the back yard: shown once
// their area is bought.
InterestPoint& Planters(SceneBuilder& b, GameObject& parent) {
  GameObject& node = b.Object("LobbyPlanters", {3, 0, -13.3f}, &parent);
  InterestPoint& point = node.AddComponent<InterestPoint>();
  for (float x : {0.5f, 3.0f, 5.5f}) {
    GameObject& pot = b.Object("Planter", {x, 0, -13.3f}, &node);
    b.Look(pot, PlanterModel());
    pot.SetActive(false);
    point.UnlockObjects.push_back(Ref<GameObject>(&pot));
  }
  return point;
}

// The lobby's comforts, more of them as the lobby's decor level rises: waiting seats along
// the east wall from the start, then posters and a television on the walls, then an
// aquarium in the south-west corner. Looks only: they stand against the walls, clear of
// every line and path.
void LobbyComforts(SceneBuilder& b, GameObject& parent) {
  GameObject& node = b.Object("LobbyComforts", {}, &parent);
  VisualUpgrade& upgrade = node.AddComponent<VisualUpgrade>();
  upgrade.level = &Asset<ScriptableInt>("LobbyDecorLevel");
  GameObject& seats = b.Object("Seats", {}, &node);
  for (float z : {-5.5f, -2.8f}) b.Look(b.Object("WaitingSeats", {13.3f, 0, z}, Maths::Euler({0, 90, 0}), &seats), WaitingSeatsModel());
  GameObject& walls = b.Object("PostersAndTv", {}, &node);
  b.Look(b.Object("Poster", {-15.8f, 1.8f, -6.0f}, Maths::Euler({0, -90, 0}), &walls), PosterModel());
  b.Look(b.Object("Poster", {13.8f, 1.8f, -7.2f}, Maths::Euler({0, 90, 0}), &walls), PosterModel());
  b.Look(b.Object("Tv", {13.78f, 2.2f, -4.15f}, Maths::Euler({0, 90, 0}), &walls), WallTvModel());
  GameObject& aquarium = b.Object("Aquarium", {-14.9f, 0, -12.9f}, Maths::Euler({0, -90, 0}), &node);
  b.Look(aquarium, AquariumModel());
  upgrade.upgradeObjects = {Ref<GameObject>(&seats), Ref<GameObject>(&walls), Ref<GameObject>(&aquarium)};
}

InterestPoint& HealingGarden(SceneBuilder& b, GameObject& parent) {
  GameObject& node = b.Object("HealingGarden", {11.5f, 0, 17}, &parent);
  InterestPoint& point = node.AddComponent<InterestPoint>();
  GameObject& garden = b.Object("Garden", {11.5f, 0, 17}, &node);
  b.Look(garden, HealingGardenModel());
  garden.SetActive(false);
  point.UnlockObjects.push_back(Ref<GameObject>(&garden));
  return point;
}

// The trash can in the lobby: a carrier standing at it empties its waste (and anything
// else it carries of the accepted kinds) into it.
void BuildTrashCan(SceneBuilder& b, GameObject& parent) {
  GameObject& node = b.Post("TrashCan", {3, 0, -11}, 0.5f, 1.0f, kPalette.bin, PrimitiveShape::Cylinder, &parent);
  // The post's collider stays; its plain cylinder gives way to the bin's model.
  if (MeshRenderer* plain = node.GetComponent<MeshRenderer>()) b.scene().DestroyImmediate(*plain);
  b.Look(node, TrashCanModel());
  BoxCollider& zone = node.AddComponent<BoxCollider>();
  zone.isTrigger = true;
  zone.center = {0.0f, 1.0f, 0.9f};
  zone.size = {2.2f, 2.0f, 2.2f};
  GameObject& mouth = b.Object("Mouth", {3, 1.1f, -11}, &node);
  TrashCan& can = node.AddComponent<TrashCan>();
  can.recycleRate = 0.1f;
  // Every kind that rides in a carrier, the trash first: the workers' empty-hand chore dumps
  // whatever they hold here, and a kind the bin refused would bring them back for ever.
  for (const char* kind : {"Waste", "Litter"}) can.recycleTypes.push_back(&Asset<ItemType>(kind));
  for (const ItemKindTuning& kind : kItemKinds) {
    ItemType* type = &Asset<ItemType>(std::string(kind.name));
    if (kind.takeSpace && std::find(can.recycleTypes.begin(), can.recycleTypes.end(), type) == can.recycleTypes.end()) {
      can.recycleTypes.push_back(type);
    }
  }
  can.collectPoint = Ref<Transform>(&mouth.transform());
  can.workerStandPos = {0.0f, 0.0f, 1.0f};
}

}  // namespace

ClinicPlaces BuildWorld1Customers(SceneBuilder& b) {
  GameObject& clinic = b.Object("Customers");
  const Desks desks = BuildDesks(b, clinic);

  BuildTrashCan(b, clinic);

  GameObject& guideNode = b.Object("CustomerGuide", {}, &clinic);
  CustomerGuider& guide = guideNode.AddComponent<CustomerGuider>();
  guide.exitPoint = Ref<Transform>(&b.Object("Exit", kSpawn.exit, &guideNode).transform());
  guide.bearPoint = Ref<Transform>(&b.Object("BearPoint", kSpawn.bearPoint, &guideNode).transform());
  guide.reception_CheckIn = InterfaceRef<IReception>(desks.checkIn);
  guide.reception_Checkout = InterfaceRef<IReception>(desks.checkOut);

  GameObject& spawnerNode = b.Object("CustomerSpawner", kSpawn.spawner, &clinic);
  CustomerSpawner& spawner = spawnerNode.AddComponent<CustomerSpawner>();
  spawner.customer_prefab = Ref<BehaviourManager>(&Template<BehaviourManager>("Customer"));
  spawner.Zombie_prefab = Ref<BehaviourManager>(&Template<BehaviourManager>("Zombie"));
  spawner.canSpawn = &Asset<ScriptableBool>("CustomerSpawnAllowed");
  spawner.data = &Asset<CustomerData>("CustomerData");
  spawner.spawnDelayRange = {kSpawn.checkMin, kSpawn.checkMax};
  spawner.bearSpawnDelayRange = {kSpawn.zombieMin, kSpawn.zombieMax};
  spawner.spawnRange = kSpawn.range;

  GameObject& wards = b.Object("Wards", {}, &clinic);
  ClinicPlaces places;
  places.checkOut = desks.checkOut;
  places.wardA = &BuildWard(b, wards, kWards[0]);
  places.wardB = &BuildWard(b, wards, kWards[1]);
  places.wardC = &BuildWard(b, wards, kWards[2]);
  places.planters = &Planters(b, clinic);
  LobbyComforts(b, clinic);
  places.healingGarden = &HealingGarden(b, clinic);
  return places;
}

}  // namespace clinic::content
