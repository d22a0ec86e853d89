/*
 * Builds the stock side of world 1: the player's carrier, the bandage, pill and syrup lines, and
 * the pads where areas are bought. Goods pass from a source to a machine's material pile, to its
 * product pile and on to a shelf, linked by item names and by the references set here. BuildLines
 * runs before BuildAreas, because an area needs a pointer to the component its purchase unlocks.
 * Areas in turn are made in the order they depend on one another, since a later one names earlier
 * ones. Upgradable numbers are read from shared values, which the shop writes.
 */
#include "content/World1Stock.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "camera/UnlockMoment.h"
#include "content/Assets.h"
#include "content/BeltRibs.h"
#include "content/Palette.h"
#include "content/PaymentPadDisplay.h"
#include "content/ProductionModels.h"
#include "content/SceneBuilder.h"
#include "content/Tuning.h"
#include "content/World1Places.h"
#include "content/World1Pieces.h"
#include "core/SaveKey_Manual.h"
#include "core/ScriptableTransform.h"
#include "economy/AutoCashGenerator.h"
#include "economy/AutoUnlocker.h"
#include "economy/CashStack.h"
#include "economy/CustomerLevelUp.h"
#include "economy/LevelCheck.h"
#include "economy/ObjectActivator.h"
#include "economy/ResourceCollector.h"
#include "economy/UnlockAreaMultiTargeter.h"
#include "economy/UnlockableArea.h"
#include "economy/Unlockable_Upgrade.h"
#include "economy/WorldSwap.h"
#include "tutorial/SideTutorial_Unlockable.h"
#include "ui/InventorySlot.h"
#include "ui/Inventory_UI.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/interface/Canvas.h"
#include "platform/physics/Collider.h"
#include "platform/interface/Image.h"
#include "platform/base/Maths.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/Text.h"
#include "player/CarrierPack_Stack.h"
#include "player/Container.h"
#include "player/InputProvider.h"
#include "player/ItemTransfer.h"
#include "player/PickupItem_Cash.h"
#include "player/PickupItem_Item.h"
#include "player/TriggerCall.h"
#include "production/Factory.h"
#include "production/HoarderEmptier.h"
#include "production/HoarderFiller.h"
#include "production/HoarderRailFill.h"
#include "production/HoarderTruckFill.h"
#include "production/ItemHoarder.h"
#include "production/ItemHoarder_UI.h"
#include "production/ItemShelf.h"
#include "ui/ProximityScaler.h"
#include "production/MaterialTiling.h"
#include "production/PickupItemSpawner.h"
#include "production/PointHolder.h"
#include "customers/Reception.h"
#include "core/ScriptableBool.h"
#include "staff/WorkerSpawner.h"
#include "staff/WorkerSpawner_Reception.h"
#include "workers/Worker.h"

namespace clinic::content {
namespace {

using namespace places;

// ---- The player's carrier. ----

void BuildCarrier(SceneBuilder& b, GameObject& player, Animator& anim) {
  // The back yard pad's level warning answers to bodies with this tag, so without it the player
  // would get no warning there.
  player.SetTag("Container");
  GameObject& figure = anim.gameObject();
  // Positions given to the builder are in world space even for a child, hence the figure's own
  // position is added. As a child of the figure the pack then moves along with it.
  GameObject& pack = b.Object("Pack", figure.transform().position() + glm::vec3(0.0f, 0.95f, -0.42f), &figure);
  GameObject& notice = b.Object("FullNotice", pack.transform().position(), &pack);
  WorldLabel(b, notice, "Max", "MAX", {}, 170, 76, kLabelFontSize, {0.85f, 0.15f, 0.15f, 1});
  // Starts hidden; the stack gets the reference below so it can show the notice when it is needed.
  notice.SetActive(false);
  CarrierPack_Stack& stack = pack.AddComponent<CarrierPack_Stack>();
  stack.anim = Ref<Animator>(&anim);
  stack.max_obj = Ref<GameObject>(&notice);

  Container& carrier = player.AddComponent<Container>();
  // The goods carried have an inventory of their own, apart from the CurrencyInventory that the
  // pads and the shop draw on.
  carrier.Inventory = &Asset<Inventory>("PlayerBag");
  carrier.inputprovider = &Asset<InputProvider>("InputProvider");
  carrier.pack = Ref<CarrierPack>(&stack);
  // The shop's Carry upgrade writes this same shared int, so a bought level reaches the carrier
  // without any call between the two.
  carrier.capacity = &Asset<ScriptableInt>("PlayerCarryCapacity");
  carrier.IsPickupAllowed = true;
}

// ---- Production lines. ----

struct Lines {
  // Pointers to parts BuildLines has made, which this struct does not own. They are typed as plain
  // components because an area can unlock any kind, and they must be filled in before BuildAreas
  // puts them in its groups.
  Component* bandageTable = nullptr;
  Component* bandageShelf = nullptr;
  Component* pillPress = nullptr;
  Component* pillShelf = nullptr;
  Component* herbGarden = nullptr;
  Component* syrupMixer = nullptr;
  Component* syrupShelf = nullptr;
  Component* rail = nullptr;
};

// A pile standing on a small table of its own (the table's top is the pile's node).
ItemHoarder& TablePile(SceneBuilder& b, GameObject& parent, PileSpec spec, const Model& table) {
  // The spec is taken by value, so this changes a copy and leaves the caller's spec alone. The
  // table look put on the pile's node takes the place of the usual stand.
  spec.stand = false;
  ItemHoarder& pile = Pile(b, parent, spec);
  b.Look(pile.gameObject(), table);
  return pile;
}

// A machine: its body, its material pile (filled by carriers) and its product pile.
Factory& Machine(SceneBuilder& b, GameObject& parent, const std::string& name, glm::vec3 at, const Model& look,
                 const PilePlace& material, const char* materialKind, const PilePlace& product,
                 const char* productKind, int perItem, const char* duration, const char* unlocked,
                 ScriptableProperty<int> productCapacity, HoarderType productRegistry, bool productIgnoreWorker) {
  GameObject& machine = b.Object(name, at, &parent);
  // What is seen of the machine, including both piles and the produce point, hangs under this
  // node, while the factory sits on the one above. Switching the graphic off can thus hide the
  // whole machine and leave the factory running to wait for its purchase.
  GameObject& body = b.Object("Body", at, &machine);
  b.Look(b.Solid("Machine", at, {1.6f, 1.0f, 1.2f}, 0, &body), look);
  // Just over the top of the body, which is 1 high, so a new product does not start inside the
  // machine.
  GameObject& point = b.Object("ProducePoint", at + glm::vec3(0.0f, 1.05f, 0.0f), &body);
  Factory& factory = machine.AddComponent<Factory>();
  // How much material one product uses up: 1 for bandages and pills, 2 for syrup, so a full pile
  // of 8 vials makes 4 syrups.
  factory.resourcePerItem = perItem;
  factory.producePoint = Ref<Transform>(&point.transform());
  // Shared and not copied, so a speed level bought in the shop changes the duration of a machine
  // that already stands.
  factory.produceDuration = ScriptableProperty<float>::Shared(Asset<ScriptableFloat>(duration));
  factory.unlockBool = &Asset<ScriptableBool>(unlocked);
  factory.graphic = Ref<GameObject>(&body);
  factory.material_hoarder = Ref<ItemHoarder>(&TablePile(
      b, body,
      {material, materialKind, ScriptableProperty<int>::Constant(8), {2, 2, 2}, {0.4f, 0.3f, 0.4f},
       HoarderType::Factory, PileSpec::Serve::Fill},
      PileTableModel()));
  // The caller chooses the registry: Provider where goods still have to be carried to a shelf,
  // Shelf for the syrup mixer, whose customers take straight from this pile.
  ItemHoarder& out = TablePile(b, body,
                               {product, productKind, productCapacity, {2, 2, 2}, {0.45f, 0.3f, 0.4f},
                                productRegistry, PileSpec::Serve::Empty, productIgnoreWorker},
                               PileTableModel());
  factory.product_hoarder = Ref<ItemHoarder>(&out);
  return factory;
}

// A shelf customers take from: its body (shown once bought), the pile on its top board, the
// points where customers stand. The boards' trim is in the product's colour.
ItemShelf& Shelf(SceneBuilder& b, GameObject& parent, const std::string& name, const PilePlace& place, const char* kind,
                 glm::vec4 trim) {
  // The shelf's node is put on the floor under the pile, so customer points and frame can be given
  // from the ground up. The frame is as tall as the pile's height, which leaves the goods resting
  // on its top.
  const glm::vec3 at{place.pile.x, 0.0f, place.pile.z};
  GameObject& shelfNode = b.Object(name, at, &parent);
  ItemShelf& shelf = shelfNode.AddComponent<ItemShelf>();
  GameObject& content = b.Object("Body", at, &shelfNode);
  b.Look(b.Solid("Frame", at, {2.0f, place.pile.y, 0.7f}, 0, &content), ShelfModel()).tints[0] = trim;
  // The grid of 4 by 2 by 2 has 16 cells, as many as the top level of ShelfCapacity (8, 12, 16).
  // Raise both together. The offset of 1.3 in z lies across the shelf from the customers, who
  // stand at -1.3.
  Pile(b, content,
       {place, kind, ScriptableProperty<int>::Shared(Asset<ScriptableInt>("ShelfCapacity")), {4, 2, 2},
        {0.45f, 0.3f, 0.3f}, HoarderType::Shelf, PileSpec::Serve::Fill, false, {0.0f, 0.0f, 1.3f}, false});
  GameObject& points = b.Object("CustomerPoints", at, &shelfNode);
  PointHolder& holder = points.AddComponent<PointHolder>();
  // Relative to the shelf's node: three places 0.8 apart along the front, so up to three customers
  // can have a spot of their own.
  holder.localposes = {{-0.8f, 0.0f, -1.3f}, {0.0f, 0.0f, -1.3f}, {0.8f, 0.0f, -1.3f}};
  shelf.customerStandPoint = Ref<PointHolder>(&holder);
  shelf.content = Ref<GameObject>(&content);
  return shelf;
}

HoarderTruckFill& BuildTruckLine(SceneBuilder& b, GameObject& parent) {
  GameObject& line = b.Object("TruckLine", kTruckParked, &parent);
  // The main pile comes first under the line: the truck finds it before its own load.
  TablePile(b, line,
            {kGauzePile, "Gauze", ScriptableProperty<int>::Constant(8), {2, 2, 2}, {0.45f, 0.3f, 0.45f},
             HoarderType::Provider, PileSpec::Serve::Empty},
            PalletModel());
  // The look rides on the node the drive clips move; the load rides on its roof rack.
  GameObject& truck = b.Object("Truck", kTruckParked, &line);
  b.Look(truck, TruckModel());
  GameObject& back = b.Object("TruckBack", kTruckParked + glm::vec3(0.0f, 1.85f, 0.2f), &truck);
  // The load has the same kind, capacity, grid and cell size as the pallet pile above, so a full
  // truck can fill an empty pallet and the boxes keep their spacing.
  ItemHoarder& load = back.AddComponent<ItemHoarder>();
  load.type = &Asset<ItemType>("Gauze");
  load.capacity = ScriptableProperty<int>::Constant(8);
  load.cellsCount = {2, 2, 2};
  load.size = {0.45f, 0.3f, 0.45f};
  // Keeps workers from treating the load as a pile to fetch from; the pallet pile is the one meant
  // for them.
  load.ignoreWorker = true;

  HoarderTruckFill& fill = line.AddComponent<HoarderTruckFill>();
  fill.fillAtStart = true;
  fill.dropRate = kSources.truckDropSeconds;
  // The shop's Truck upgrade lowers this value from 18 down to 7 over its levels.
  fill.truckDuration = ScriptableProperty<float>::Shared(Asset<ScriptableFloat>("TruckInterval"));
  Animation& drive = truck.AddComponent<Animation>();
  // The clips are written into the animation first, so that it is complete when the fill receives
  // it.
  HoarderTruckFill::AuthorTruckClips(drive, glm::vec3(0.0f), 30.0f, 2.5f);
  fill.truck = Ref<Animation>(&drive);
  fill.truckBack = Ref<ItemHoarder>(&load);
  // The truck is not in Lines and no pad names it as a target, so this component is what sets it
  // going. Without it the bandage line would have no gauze.
  line.AddComponent<AutoUnlocker>().target = Ref<Component>(&fill);
  return fill;
}

PickupItemSpawner& BuildHerbGarden(SceneBuilder& b, GameObject& parent) {
  GameObject& garden = b.Object("HerbGarden", kHerbGarden, &parent);
  b.Look(garden, GardenBedModel()).castShadows = false;
  PickupItemSpawner& spawner = garden.AddComponent<PickupItemSpawner>();
  spawner.targetItem = Ref<PickupItem_Item>(&Template<PickupItem_Item>("HerbPickup"));
  // The top level of HerbSpots is 6, which is also the number of spots laid out below. A higher
  // level would need more points.
  spawner.Capacity = ScriptableProperty<int>::Shared(Asset<ScriptableInt>("HerbSpots"));
  spawner.SpawnRate = kSources.herbRegrowSeconds;
  // A worker's round over both rows of spots, so it walks over every herb that grows.
  spawner._workerPoint = {{-1.5f, 0.0f, -1.0f}, {1.5f, 0.0f, -1.0f}, {1.5f, 0.0f, 1.0f}, {-1.5f, 0.0f, 1.0f}};
  int i = 0;
  // Two rows of three spots. These are fixed world positions, so a change to kHerbGarden has to be
  // matched here. Around the grid's middle at (17, 2.5) they reach 1.5 in x and 1 in z, the same
  // as the worker's round above.
  for (float z : {1.5f, 3.5f}) {
    for (float x : {15.5f, 17.0f, 18.5f}) {
      GameObject& spot = b.Object("Spot" + std::to_string(i++), {x, 0.0f, z}, &garden);
      // Lifted 0.03 off the ground so that the flat marker does not flicker against the bed. The
      // point made next stays at ground level, for the herb to grow from.
      GameObject& marker = b.Object("Marker", {x, 0.03f, z}, &spot);
      b.Look(marker, HerbSpotModel()).castShadows = false;
      GameObject& point = b.Object("Point", {x, 0.0f, z}, &spot);
      spawner.SpawnPoints.push_back(Ref<Transform>(&point.transform()));
    }
  }
  return spawner;
}

HoarderRailFill& BuildRail(SceneBuilder& b, GameObject& parent) {
  GameObject& railNode = b.Object("Conveyor", kRailStart, &parent);
  HoarderRailFill& rail = railNode.AddComponent<HoarderRailFill>();
  GameObject& start = b.Object("RailStart", kRailStart, &railNode);
  GameObject& end = b.Object("RailEnd", kRailEnd, &railNode);
  rail.railstartPoint = Ref<Transform>(&start.transform());
  rail.railEndPoint = Ref<Transform>(&end.transform());
  rail.SpawnRate = kSources.railSeconds;
  rail.railSpeed = kSources.railSpeed;
  const glm::vec3 mid = (kRailStart + kRailEnd) * 0.5f;
  GameObject& belt = b.Object("Belt", {mid.x, 0.0f, mid.z}, &railNode);
  // The box is 0.06 thick and centred 0.03 below the rail's height, so its top face lies level
  // with the path of the vials. Its length of 4.6 along x is fixed: the belt's centre follows the
  // two rail ends, but its size and direction do not.
  MeshRenderer& surface = b.Shape(belt, PrimitiveShape::Box, {4.6f, 0.06f, 0.5f}, kProduction.belt,
                                  {0.0f, kRailStart.y - 0.03f, 0.0f});
  MaterialTiling& tiling = belt.AddComponent<MaterialTiling>();
  tiling.Speed = {0.0f, 0.8f};
  tiling.Rndrer = Ref<MeshRenderer>(&surface);
  rail.railTile = Ref<MaterialTiling>(&tiling);
  // The ribs run with the belt at the speed the vials ride it.
  GameObject& ribs = b.Object("Ribs", {mid.x, 0.0f, mid.z}, &belt);
  b.Look(ribs, BeltRibsModel());
  BeltRibs& running = ribs.AddComponent<BeltRibs>();
  running.belt = Ref<MaterialTiling>(&tiling);
  running.spacing = kBeltRibSpacing;
  // The texture scrolls 0.8 tiles a second, so ribs move at 0.8 * spacing * ribsPerTile. This
  // solves for the rail's speed: at a speed of 1.2 and a spacing of 0.5, say, 1.2 / 0.4 gives 3.
  // Rounding makes the match approximate for other ratios, and the lower limit of 1 stops a slow
  // rail from getting no ribs at all.
  running.ribsPerTile = std::max(1, static_cast<int>(std::lround(kSources.railSpeed / (tiling.Speed.y * kBeltRibSpacing))));
  GameObject& machine = b.Object("VialMachine", kRailStart + glm::vec3(-0.2f, -0.9f, 0.0f), &railNode);
  b.Look(machine, VialMachineModel());
  // A child of the syrup line and not of the conveyor, so it has to be listed by itself among the
  // objects the rail switches on.
  ItemHoarder& endPile = TablePile(b, parent,
                                   {kVialPile, "Vial", ScriptableProperty<int>::Constant(6), {2, 2, 2},
                                    {0.4f, 0.32f, 0.4f}, HoarderType::Provider, PileSpec::Serve::Empty},
                                   PileTableModel());
  rail.hoarder = Ref<ItemHoarder>(&endPile);
  // The machine and the pile at the rail's end appear once the syrup line is bought.
  rail.ActiveObjects = {Ref<GameObject>(&machine), Ref<GameObject>(&endPile.gameObject())};
  return rail;
}

Lines BuildLines(SceneBuilder& b, GameObject& stock) {
  Lines l;
  // A line has a parent node of its own at the origin, which groups the parts in the scene without
  // shifting them.
  GameObject& bandage = b.Object("BandageLine", {}, &stock);
  BuildTruckLine(b, bandage);
  // The item names form the chain: the truck brings Gauze, this machine takes Gauze and gives
  // Bandage, and the shelf below stocks Bandage. A name changed in one place breaks the link
  // between two steps.
  Factory& table = Machine(b, bandage, "BandageTable", kBandageTable, BandageTableModel(), kBandageMaterial, "Gauze",
                           kBandageProduct, "Bandage", 1, "BandageDuration", "BandageTableUnlocked",
                           ScriptableProperty<int>::Constant(8), HoarderType::Provider, false);
  ItemShelf& bandageShelf = Shelf(b, bandage, "BandageShelf", kBandageShelf, "Bandage", kProduction.bandageTrim);
  // Set afterwards because the shelf is made after the machine; the factory needs to know which
  // shelf its product is meant for.
  table.connectedShelf = Ref<ItemShelf>(&bandageShelf);
  l.bandageTable = &table;
  l.bandageShelf = &bandageShelf;

  GameObject& pill = b.Object("PillLine", {}, &stock);
  // The garden supplies the Herb that the press below takes as its material, picked by hand or by
  // a worker and not brought by a truck or a rail.
  l.herbGarden = &BuildHerbGarden(b, pill);
  Factory& press = Machine(b, pill, "PillPress", kPillPress, PillPressModel(), kPillMaterial, "Herb", kPillProduct,
                           "Pill", 1, "PillDuration", "PillPressUnlocked", ScriptableProperty<int>::Constant(8),
                           HoarderType::Provider, false);
  ItemShelf& pillShelf = Shelf(b, pill, "PillShelf", kPillShelf, "Pill", kProduction.pillTrim);
  press.connectedShelf = Ref<ItemShelf>(&pillShelf);
  l.pillPress = &press;
  l.pillShelf = &pillShelf;

  GameObject& syrup = b.Object("SyrupLine", {}, &stock);
  l.rail = &BuildRail(b, syrup);
  // The mixer's product pile is the self-serve shelf: customers empty it directly.
  Factory& mixer = Machine(b, syrup, "SyrupMixer", kSyrupMixer, SyrupMixerModel(), kSyrupMaterial, "Vial",
                           kSyrupShelf, "Syrup", 2, "SyrupDuration", "SyrupMixerUnlocked",
                           ScriptableProperty<int>::Constant(8), HoarderType::Shelf, true);
  // One object is both product pile and shelf, so syrup needs no carrying between the two. Unlike
  // the shelves made by Shelf, it gets no content reference here: the pile already belongs to the
  // mixer's body and shows along with it.
  ItemShelf& syrupShelf = mixer.product_hoarder->gameObject().AddComponent<ItemShelf>();
  GameObject& points = b.Object("CustomerPoints", kSyrupShelf.pile, &mixer.product_hoarder->gameObject());
  // The node sits at the pile's height, so the points go down by that same height to reach the
  // floor: at a pile height of 0.9, say, a local y of -0.9 ends at 0. Customers need ground
  // positions to walk to.
  points.AddComponent<PointHolder>().localposes = {{-0.6f, -kSyrupShelf.pile.y, -1.3f},
                                                   {0.6f, -kSyrupShelf.pile.y, -1.3f}};
  syrupShelf.customerStandPoint = Ref<PointHolder>(points.GetComponent<PointHolder>());
  mixer.connectedShelf = Ref<ItemShelf>(&syrupShelf);
  l.syrupMixer = &mixer;
  l.syrupShelf = &syrupShelf;
  return l;
}

// ---- Cash stacks. ----

// ---- Areas. ----

struct AreaSpec {
  // The id and position of the pad. The id names the node, serves as the save key and picks the
  // row of the tuning, so it must be unique.
  AreaPlace place;
  // One entry per kind of item; the pad is paid off once the amounts of the different kinds have
  // been met.
  std::vector<UnlockResource> price;
  Component* target;
  // Areas this one comes after; an empty list means it waits for none. They are pointers to areas
  // already made, so the order of the code in BuildAreas has to follow the chain, and a circle
  // cannot be written by accident.
  std::vector<UnlockableArea*> after;
};

// The board of a pad: a line per kind of the price, its icon beside what is left to pay of
// it, kept by an amount display that follows the pad's collector (a kind paid while others
// are owed is ticked off; the board empties once all is paid and fills again when the pad
// asks anew). It stands low just in front of the pad (the camera's side), the first kind
// at the top: on the screen it sits right under the pad, never over what is behind it
// (beds, shelves) nor over the pad's disc, and it shows and hides with the pad.
void PriceBoard(SceneBuilder& b, GameObject& pad, ResourceCollector& collector, int kinds) {
  constexpr glm::vec2 kLine{220, 76};  // one line, as the "PriceSlot" template draws it
  // A line is about a metre deep on the ground seen from the tilted camera.
  const float ahead = kPadRadius + 0.75f + 0.5f * static_cast<float>(kinds - 1);
  GameObject& board = b.Object("PriceBoard", pad.transform().position() + glm::vec3(0.0f, 0.45f, -ahead), &pad);
  Canvas& canvas = board.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  canvas.worldScale = kLabelWorldScale;
  // The height grows with the number of kinds: three lines of 76 make 228.
  canvas.canvasSize = {kLine.x, kLine.y * static_cast<float>(kinds)};
  canvas.faceCamera = true;
  GameObject& lines = b.Object("Lines", board.transform().position(), &board);
  lines.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Inventory_UI& display = lines.AddComponent<Inventory_UI>();
  display.targetObject = Ref<Object>(&collector);
  display.Slots_pref = Ref<InventorySlot>(NamedTemplate("PriceSlot").GetComponent<InventorySlot>());
  // Negative, so that slots run downwards from the first; the step equals the height of a line,
  // which leaves neither gap nor overlap.
  display.slotSpacing = {0.0f, -kLine.y};
}

UnlockableArea& Area(SceneBuilder& b, GameObject& parent, const AreaSpec& s) {
  // The outer node carries the save key, the area and the purchase effects, and the Pad node below
  // carries what the player sees and touches. The area can thus hide its pad while its own
  // components stay active.
  GameObject& node = b.Object(std::string(s.place.id), s.place.pad, &parent);
  SaveKey_Manual& key = node.AddComponent<SaveKey_Manual>();
  key.useWorldLevel = true;
  // Purchases are stored under the area's id, so renaming one makes existing saves forget that it
  // was bought.
  key.CustomKey = std::string(s.place.id);

  GameObject& content = b.Object("Pad", s.place.pad, &node);
  // The zone pays exactly while the player's feet are on the drawn disc: a round upright
  // zone that the player's body, kMotor.radius wide, touches once its centre is within
  // kPadRadius of the pad's.
  CapsuleCollider& zone = content.AddComponent<CapsuleCollider>();
  zone.isTrigger = true;
  // With a pad radius of 1 and a body radius of 0.3, say, the zone gets 0.7, and the two touch at
  // a distance of 0.7 + 0.3 = 1. The pad must stay larger than the body, or the radius falls to
  // zero or below.
  zone.radius = kPadRadius - kMotor.radius;
  zone.height = 2.0f;
  // Half the height, so the zone reaches from the floor up to 2.
  zone.center = {0.0f, 1.0f, 0.0f};
  // The drawn disc grows a little while the player stands on it (the zone keeps its size).
  GameObject& disc = b.Object("Disc", s.place.pad, &content);
  b.Shape(disc, PrimitiveShape::Cylinder, {2.0f * kPadRadius, 0.04f, 2.0f * kPadRadius}, {0.98f, 0.85f, 0.25f, 1},
          {0.0f, 0.02f, 0.0f})
      .castShadows = false;
  // The paler inner disc sits slightly higher than the outer one, so the two top faces do not
  // flicker against each other.
  b.Shape(disc, PrimitiveShape::Cylinder, {1.55f, 0.05f, 1.55f}, {1.0f, 0.93f, 0.62f, 1}, {0.0f, 0.025f, 0.0f})
      .castShadows = false;
  ProximityScaler& grow = disc.AddComponent<ProximityScaler>();
  grow.playerRef = &Asset<ScriptableTransform>("Player");
  // The square around the drawn disc, its side being the disc's diameter, so the growth starts
  // about where the drawing does.
  grow.BoxSize = {2.0f * kPadRadius, 2.0f * kPadRadius};
  grow.SizeIncreaseAmount = 0.15f;
  // A child of the disc, so it grows together with it when the player steps on.
  GameObject& fill = b.Object("Fill", s.place.pad + glm::vec3(0.0f, 0.045f, 0.0f), &disc);  // just above the pad
  b.Shape(fill, PrimitiveShape::Cylinder, {1.5f, 0.04f, 1.5f}, {0.35f, 0.75f, 0.4f, 1}).castShadows = false;
  // No width at first, which shows an unpaid pad. The thickness stays at 1, so the display has to
  // widen it in x and z alone as payment comes in.
  fill.transform().SetLocalScale({0.0f, 1.0f, 0.0f});

  ResourceCollector& collector = content.AddComponent<ResourceCollector>();
  collector.cashSpawnRate = 0.05f;
  collector.collectRadius = 0.8f;
  collector.collectPoint = Ref<Transform>(&content.transform());
  // The same inventory the shop charges, so money spent on a pad is no longer there for upgrades.
  collector.customInventory = &Asset<Inventory>("CurrencyInventory");
  collector.vpcCurve = AnimationCurve::Smooth({{0.0f, 1.0f}, {10.0f, 3.0f}, {20.0f, 10.0f}, {30.0f, 40.0f}});

  PaymentPadDisplay& display = content.AddComponent<PaymentPadDisplay>();
  display.collector = Ref<ResourceCollector>(&collector);
  display.fill = Ref<Transform>(&fill.transform());
  // Adds up units across kinds, whatever they are worth: 100 cash and 5 gems make 105. The display
  // uses the sum as the full amount against which the fill is measured.
  long long price = 0;
  for (const UnlockResource& r : s.price) price += r.Count;
  display.price = price;
  PriceBoard(b, content, collector, static_cast<int>(s.price.size()));

  UnlockableArea& area = node.AddComponent<UnlockableArea>();
  // The component that the purchase unlocks. One area has one target, so areas that bring several
  // things pass in a targeter from Several.
  area.targetBehaviour = Ref<Component>(s.target);
  area.content = Ref<GameObject>(&content);
  area.resource = s.price;
  // Ties the area to those it comes after; with an empty list the loop does nothing and the pad
  // depends on no other purchase.
  for (UnlockableArea* dep : s.after) area.dependentAreas.push_back(Ref<UnlockableArea>(dep));
  // A purchase made during play: the camera shows what came, which pops in with a burst.
  // Outside the tutorial, the player's line leads to this pad once the money pays for it.
  node.AddComponent<SideTutorial_Unlockable>().playerLine = &Asset<ScriptableTransform>("PlayerLineTarget");
  UnlockMoment& moment = node.AddComponent<UnlockMoment>();
  moment.area = Ref<UnlockableArea>(&area);
  moment.burst = &Template<ParticlePool>("UnlockBurst");
  // Holding the player's input during the glide stalls the headless bot's tour (no patient
  // is served afterwards); until that is understood the player keeps control.
  moment.holdPlayer = false;
  return area;
}

// Stands in for what a later part of the clinic brings (staff, decorations, gardens):
// shown once its area is bought.
ObjectActivator& Placeholder(SceneBuilder& b, GameObject& parent, std::string name, glm::vec3 at, glm::vec4 color,
                             std::string label) {
  // The name is used here before it is moved from on the next line; swapping the two would build
  // this name from a moved-out string.
  GameObject& holder = b.Object(name + "Activator", at, &parent);
  GameObject& thing = b.Object(std::move(name), at, &holder);
  b.Shape(thing, PrimitiveShape::Box, {0.9f, 0.9f, 0.9f}, color, {0.0f, 0.45f, 0.0f});
  WorldLabel(b, thing, "Sign", std::move(label), {0.0f, 1.4f, 0.0f}, 300, 76);
  // The box is hidden, not its holder, so the activator on the holder stays active and is able to
  // show the box.
  thing.SetActive(false);
  ObjectActivator& activator = holder.AddComponent<ObjectActivator>();
  activator.target = Ref<GameObject>(&thing);
  return activator;
}

// Lets one purchase unlock a list of components, by putting a single targeter in front of them
// that keeps them in the order given.
Component& Several(GameObject& node, std::vector<Component*> targets) {
  UnlockAreaMultiTargeter& m = node.AddComponent<UnlockAreaMultiTargeter>();
  for (Component* t : targets) m.targets.push_back(Ref<Component>(t));
  return m;
}

void BuildAreas(SceneBuilder& b, GameObject& stock, const Lines& l, const ClinicPlaces& clinic) {
  // Pads go under one node and the things they unlock under another, so hiding a pad leaves its
  // target untouched.
  GameObject& areas = b.Object("Areas", {}, &stock);
  GameObject& targets = b.Object("AreaTargets", {}, &stock);
  // The local helpers capture by reference, which is fine because they are called while this
  // function runs. This one makes a target that works on a shared level: PlayerLevel for six
  // areas, LobbyDecorLevel for the two decorations.
  auto levelUp = [&](const char* name, const char* level) -> Component& {
    GameObject& o = b.Object(name, {}, &targets);
    Unlockable_Upgrade& u = o.AddComponent<Unlockable_Upgrade>();
    u.targetLevel = &Asset<ScriptableInt>(level);
    return u;
  };
  auto customers = [&](const char* name) -> Component& {
    GameObject& o = b.Object(name, {}, &targets);
    CustomerLevelUp& c = o.AddComponent<CustomerLevelUp>();
    // The three waiting areas share this level, so each purchase acts on the same value and none
    // has a number of its own.
    c.customerLevel = &Asset<ScriptableInt>("CustomerLevel");
    return c;
  };
  // Builds the targeter on a fresh node, so a group can mix parts of the lines, parts of the
  // clinic and a level-up made on the spot.
  auto group = [&](const char* name, std::vector<Component*> parts) -> Component& {
    return Several(b.Object(name, {}, &targets), std::move(parts));
  };
  // The area `id`, its pad and its price from its row of the tuning.
  auto area = [&](std::string_view id, Component* target, std::vector<UnlockableArea*> after) -> UnlockableArea& {
    const AreaTuning row = AreaNumbers(id);
    std::vector<UnlockResource> price;
    for (const PriceLine& line : row.price) {
      // A row can have price lines without a kind; these are skipped, so they neither add to the
      // price nor make an empty line on the board.
      if (!line.kind.empty()) price.emplace_back(&Asset<ItemType>(line.kind), line.count);
    }
    return Area(b, areas, {{id, row.pad}, std::move(price), target, std::move(after)});
  };
  const glm::vec4 decor{0.95f, 0.6f, 0.7f, 1};
  // A hired worker, made at `at` once its area is bought.
  auto hire = [&](const char* name, const char* workerTemplate, glm::vec3 at, const char* hiredBool,
                  Reception* desk = nullptr) -> Component& {
    GameObject& o = b.Object(std::string(name) + "Spawner", at, &targets);
    WorkerSpawner* spawner = nullptr;
    // A worker who serves a desk needs the variant that knows that desk. The base pointer lets the
    // settings below be written once for both kinds.
    if (desk) {
      WorkerSpawner_Reception& s = o.AddComponent<WorkerSpawner_Reception>();
      s.targetReception = Ref<Reception>(desk);
      spawner = &s;
    } else {
      spawner = &o.AddComponent<WorkerSpawner>();
    }
    spawner->workerPrefab = Ref<Worker>(&Template<Worker>(workerTemplate));
    // The shop reads these bools as flags for its rows: StockerHired opens Staff speed and
    // CarrierHired opens Staff carry. The cashier passes null and so announces nothing.
    if (hiredBool) spawner->shopUnlockBool = &Asset<ScriptableBool>(hiredBool);
    return *spawner;
  };

  area("Area_BandageTable",
       &group("BandageLab", {l.bandageShelf, l.bandageTable, &levelUp("Level_Bandage", "PlayerLevel")}), {});
  area("Area_WardA",
       &group("WardA",
              {clinic.wardA, &levelUp("Level_WardA", "PlayerLevel")}),
       {});
  area("Area_PillLab",
       &group("PillLab", {l.herbGarden, l.pillShelf, l.pillPress, &levelUp("Level_PillLab", "PlayerLevel")}), {});
  // Kept by reference because the stocker, ward B, the donation box and the first waiting area
  // come after it. The areas above and this one have no predecessor.
  UnlockableArea& cashier =
      area("Area_Cashier", &hire("Cashier", "Cashier", kWorker.cashierSpawn, nullptr, clinic.checkOut), {});
  area("Area_Stocker", &hire("Stocker", "Stocker", kWorker.stockerSpawn, "StockerHired"), {&cashier});
  UnlockableArea& wardB = area("Area_WardB",
                               &group("WardB", {clinic.wardB, &levelUp("Level_WardB", "PlayerLevel")}),
                               {&cashier});

  GameObject& donation = b.Object("DonationBox", {-3, 0, -13}, &targets);
  b.Look(b.Solid("Box", {-3, 0, -13}, {0.8f, 1.0f, 0.8f}, 0, &donation), DonationBoxModel());
  CashStack& donationStack = Stack(b, donation, "Stack_Donation", "Stack_Donation", kDonationStackCorner, {2, 4, 2},
                                   {0.5f, 0.12f, 0.32f}, kStackDeplete.donation, true);
  // Notes start just above the box, which is 1 high, and not inside it.
  GameObject& spawn = b.Object("Slot", {-3, 1.1f, -13}, &donation);
  // The generator is itself the target of the area below, so buying the area is what sets the
  // donations going; the box and stack it uses have to exist first.
  AutoCashGenerator& generator = donation.AddComponent<AutoCashGenerator>();
  generator.cash = Ref<PickupItem_Cash>(&Template<PickupItem_Cash>("CashNote"));
  generator.stack = Ref<CashStack>(&donationStack);
  generator.spawnRate = ScriptableProperty<float>::Constant(kDonationBox.noteSeconds);
  // Shared with the shop's Donations upgrade, which raises the value of a note from 2 to 3 and
  // then 5.
  generator.cashValue = ScriptableProperty<int>::Shared(Asset<ScriptableInt>("DonationValue"));
  generator.spawnPoint = Ref<Transform>(&spawn.transform());
  generator.accumulationText = Ref<Text>(&WorldLabel(b, donation, "Amount", "0/0", {0.0f, 1.9f, 0.0f}).text);
  UnlockableArea& donationArea = area("Area_Donation", &generator, {&cashier});
  UnlockableArea& waiting1 = area("Area_Waiting1", &customers("Waiting1"), {&cashier});

  UnlockableArea& syrupLine = area(
      "Area_SyrupLine",
      &group("SyrupLab", {l.rail, l.syrupMixer, l.syrupShelf, &levelUp("Level_SyrupLine", "PlayerLevel")}), {&wardB});
  area("Area_Cleaner", &hire("Cleaner", "Cleaner", kWorker.cleanerSpawn, "CleanerHired"), {&wardB});
  UnlockableArea& plants = area(
      "Area_Plants", clinic.planters, {&donationArea});

  // The gate and its activator hang from this node, while the area that unlocks them lives with
  // the other pads.
  GameObject& yard = b.Object("BackYard", {0, 0, 14}, &targets);
  ObjectActivator& gate = Placeholder(b, yard, "YardGate", {0, 0, 15.2f}, {0.6f, 0.45f, 0.3f, 1}, "Back yard");
  UnlockableArea& backYard = area("Area_BackYard", &gate, {&wardB});
  // The yard wants an experienced doctor: below its level the pad says so (it does not stop
  // the purchase).
  LevelCheck& check = backYard.gameObject().AddComponent<LevelCheck>();
  // Read from the same tuning row that gave the pad its position and price, so the area's numbers
  // stay in one place.
  check.requiredLevel = AreaNumbers("Area_BackYard").requiredLevel;
  check.playerLvl = &Asset<ScriptableInt>("PlayerLevel");
  GameObject& pad = *backYard.content;
  // Both labels hang from this one object, so the check can switch them together, and as a child
  // of the pad it disappears along with it.
  GameObject& warning = b.Object("LevelWarning", pad.transform().position(), &pad);
  WorldLabel(b, warning, "Needs", "Needs level", {0.0f, 2.4f, 0.9f}, 380, 76, kLabelFontSize, {0.8f, 0.2f, 0.15f, 1});
  check.level_txt = Ref<Text>(&WorldLabel(b, warning, "Level", std::to_string(check.requiredLevel), {0.0f, 1.6f, 0.9f},
                                          120, 76, kLabelFontSize, {0.8f, 0.2f, 0.15f, 1})
                                   .text);
  check.lock_anim = Ref<GameObject>(&warning);
  // The trigger zone is on the pad while the check is on the outer node, so the contact has to be
  // passed on from one to the other.
  TriggerCall& relay = pad.AddComponent<TriggerCall>();
  // The listeners run long after this function has returned, so the pointer and the method are
  // captured by value; a reference to a local would dangle. Bodies without the Container tag are
  // ignored on both entry and exit, so they can neither raise nor clear the warning.
  auto carrierOnly = [c = &check](void (LevelCheck::*method)()) {
    return [c, method](Collider& body) {
      if (body.gameObject().CompareTag("Container")) (c->*method)();
    };
  };
  // The cast selects the TriggerEnter that takes no argument, which is the form the filter calls.
  check.Listen(relay.onEnter, carrierOnly(static_cast<void (LevelCheck::*)()>(&LevelCheck::TriggerEnter)));
  check.Listen(relay.onExit, carrierOnly(static_cast<void (LevelCheck::*)()>(&LevelCheck::TriggerExit)));

  area("Area_Carrier", &hire("MaterialCarrier", "MaterialCarrier", kWorker.carrierSpawn, "CarrierHired"),
       {&syrupLine});
  UnlockableArea& wardC = area("Area_WardC",
                               &group("WardC", {clinic.wardC, &levelUp("Level_WardC", "PlayerLevel")}),
                               {&syrupLine});
  UnlockableArea& decor1 = area("Area_Decor1", &levelUp("Decor1", "LobbyDecorLevel"), {&plants});
  // Both decorations work on the same level, and coming after the first keeps their order fixed:
  // the second pad cannot be meant for step one.
  area("Area_Decor2", &levelUp("Decor2", "LobbyDecorLevel"), {&decor1});
  area("Area_HealingGarden", clinic.healingGarden, {&backYard});
  // The one kind of area here with two predecessors: the first waiting area and ward C.
  UnlockableArea& waiting2 = area("Area_Waiting2", &customers("Waiting2"), {&waiting1, &wardC});
  UnlockableArea& waiting3 = area("Area_Waiting3", &customers("Waiting3"), {&waiting2});
  GameObject& next = b.Object("NextClinic", {13, 0, -17.5f}, &targets);
  next.AddComponent<WorldSwap>();
  ObjectActivator& sign = Placeholder(b, next, "ComingSoon", {13, 0, -18.5f}, decor, "Coming soon");
  // The targeter goes on the same node as the world swap, so the component is fetched back from
  // there. Last in the chain, after the third waiting area, it unlocks both the swap and the sign.
  area("Area_NextClinic", &Several(next, {next.GetComponent<WorldSwap>(), &sign}), {&waiting3});
}

}  // namespace

// The clinic's wards, desk, planters and garden must already be built, because their components
// are used as targets of areas. The player and its animator must exist as well, since the carrier
// is attached to them.
void BuildWorld1Stock(SceneBuilder& b, GameObject& player, Animator& playerAnim, const ClinicPlaces& clinic) {
  BuildCarrier(b, player, playerAnim);
  GameObject& stock = b.Object("Stock");
  const Lines lines = BuildLines(b, stock);
  BuildAreas(b, stock, lines, clinic);
}

}  // namespace clinic::content
