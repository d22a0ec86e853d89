#pragma once

#include "content/Palette.h"
#include <array>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/FigureLook.h"

// The designer's numbers for world 1, in one place.
namespace clinic::content {

struct ItemKindTuning {
  std::string_view name;
  int price;
  bool takeSpace;
};

// Registry order matters: inventories load the kinds in this order.
inline constexpr std::array<ItemKindTuning, 12> kItemKinds{{
    {"Cash", 1, false},     // main currency; kind of the cash note
    {"Gem", 0, false},      // second currency
    {"Wood", 0, false},     // building material
    {"Aloe", 0, false},     // building material
    {"Gauze", 0, true},     // truck material for the bandage table
    {"Herb", 0, true},      // garden material for the pill press
    {"Vial", 0, true},      // conveyor material for the syrup mixer
    {"Bandage", 5, true},   // product
    {"Pill", 7, true},      // product
    {"Syrup", 10, true},    // product
    {"Waste", 0, true},     // seat trash
    {"Litter", 0, true},    // vacuumed trash
}};

// The value of one cash note.
inline constexpr int kCashNoteValue = 5;

// The starting cash pays exactly for the first two areas of the tutorial (20 + 30).
inline constexpr int kStartingCash = 50;

struct IntTuning {
  std::string_view name;  // also the store key
  int value;              // initial value and default
};
struct FloatTuning {
  std::string_view name;
  float value;
};
struct BoolTuning {
  std::string_view name;
  bool value;
};

// Shared ints the scene's load manager keeps in the store.
inline constexpr std::array<IntTuning, 3> kPersistedInts{{
    {"CustomerLevel", 0},
    {"PlayerLevel", 1},
    {"LobbyDecorLevel", 0},
}};

// Shared ints the shop sets (at their level-0 values); the shop keeps its own levels.
inline constexpr std::array<IntTuning, 7> kShopInts{{
    {"PlayerCarryCapacity", 4},
    {"WorkerCarryCapacity", 3},
    {"HerbSpots", 3},
    {"ShelfCapacity", 8},
    {"AxeDamage", 2},
    {"WaterFlowLevel", 0},
    {"DonationValue", 2},
}};

inline constexpr std::array<FloatTuning, 7> kSharedFloats{{
    {"PlayerMoveSpeed", 5.5f},
    {"WorkerMoveSpeed", 3.2f},
    {"BandageDuration", 3.0f},
    {"PillDuration", 2.5f},
    {"SyrupDuration", 4.0f},
    {"TruckInterval", 18.0f},
    {"PlayerSpeedMult", 1.0f},
}};

inline constexpr std::array<BoolTuning, 8> kSharedBools{{
    {"CustomerSpawnAllowed", true},
    {"TrashSpawnAllowed", true},
    {"BandageTableUnlocked", false},
    {"PillPressUnlocked", false},
    {"SyrupMixerUnlocked", false},
    {"StockerHired", false},
    {"CarrierHired", false},
    {"CleanerHired", false},
}};

// ---- The areas: every number of an area in one row, found by its id. ----

struct PriceLine {
  std::string_view kind;  // an item kind's name; empty for no line
  int count;
};
struct AreaTuning {
  std::string_view id;             // also the area's object name and save key
  glm::vec3 pad;                   // where its payment pad lies
  std::array<PriceLine, 2> price;  // one or two kinds
  int requiredLevel = 0;           // below this player level the pad warns (0: it never does)
};

// In the order the areas become buyable; what each sells and which areas it waits for are
// in World1Stock.cpp.
inline constexpr std::array<AreaTuning, 20> kAreas{{
    {"Area_BandageTable", {-7.4f, 0.0f, -4.6f}, {{{"Cash", 20}}}},
    {"Area_WardA", {-1.0f, 0.0f, 6.0f}, {{{"Cash", 30}}}},
    {"Area_PillLab", {4.0f, 0.0f, -3.6f}, {{{"Cash", 60}}}},
    {"Area_Cashier", {12.0f, 0.0f, -6.5f}, {{{"Cash", 100}}}},
    {"Area_Stocker", {-3.0f, 0.0f, -7.6f}, {{{"Cash", 80}}}},
    {"Area_WardB", {8.0f, 0.0f, 6.0f}, {{{"Cash", 120}}}},
    {"Area_Donation", {0.8f, 0.0f, -11.3f}, {{{"Cash", 50}}}},
    {"Area_Waiting1", {-12.8f, 0.0f, -11.6f}, {{{"Cash", 100}}}},
    {"Area_SyrupLine", {-7.0f, 0.0f, 3.0f}, {{{"Cash", 200}}}},
    {"Area_Cleaner", {5.5f, 0.0f, -7.2f}, {{{"Cash", 120}}}},
    {"Area_Plants", {6.0f, 0.0f, -12.4f}, {{{"Cash", 50}}}},
    {"Area_BackYard", {0.0f, 0.0f, 12.6f}, {{{"Cash", 100}}}, 6},
    {"Area_Carrier", {-13.0f, 0.0f, -8.2f}, {{{"Cash", 150}}}},
    {"Area_WardC", {-9.0f, 0.0f, 11.0f}, {{{"Cash", 200}, {"Wood", 10}}}},
    {"Area_Decor1", {-6.2f, 0.0f, -8.4f}, {{{"Cash", 80}}}},
    {"Area_Decor2", {-6.2f, 0.0f, -8.4f}, {{{"Cash", 160}}}},
    {"Area_HealingGarden", {11.5f, 0.0f, 15.6f}, {{{"Cash", 120}, {"Aloe", 6}}}},
    {"Area_Waiting2", {-12.8f, 0.0f, -11.6f}, {{{"Cash", 200}}}},
    {"Area_Waiting3", {-12.8f, 0.0f, -11.6f}, {{{"Cash", 300}}}},
    {"Area_NextClinic", {13.0f, 0.0f, -16.5f}, {{{"Cash", 1000}, {"Gem", 20}}}},
}};

// The row of the area `id`. An id with no row is a content error: it is reported, and the
// row read is one with no price (such an area never opens) and its pad at the origin.
AreaTuning AreaNumbers(std::string_view id);

// What the areas sell that runs by itself: the donation box throws a note this often.
struct DonationTuning {
  float noteSeconds;
};
inline constexpr DonationTuning kDonationBox{5.0f};

// The production lines' sources and serving zones.
struct SourceTuning {
  float serveSeconds;       // every filler and emptier hands over an item this often
  float truckDropSeconds;   // the parked truck unloads an item this often
  float herbRegrowSeconds;  // a picked herb grows again after this
  float railSeconds;        // the conveyor brings a vial this often
  float railSpeed;          // and carries it at this many units a second
};
inline constexpr SourceTuning kSources{0.15f, 0.2f, 3.0f, 2.0f, 1.5f};

// Cash stacks: seconds between two notes collected from a small stack.
struct StackTuning {
  float checkout, bed, donation;
};
inline constexpr StackTuning kStackDeplete{0.05f, 0.1f, 0.1f};

// The joystick: radii are fractions of the shorter screen side.
struct JoystickTuning {
  float dragMin, dragMax;
  bool freeMove, distanceSensitive;
  float handleFollowSpeed;
};
inline constexpr JoystickTuning kJoystick{0.02f, 0.10f, true, true, 6.0f};

// The player's character.
struct MotorTuning {
  float rotationSpeed, radius, stayOnGroundStep, stayOnGroundMaxAngle;
  float waterSpeed, waterRayExtra;
};
inline constexpr MotorTuning kMotor{10.0f, 0.45f, 15.0f, 90.0f, 0.65f, 0.25f};

// The radius of an area's payment pad: as drawn, and as it pays (the player pays while the
// centre of its feet is on the pad).
inline constexpr float kPadRadius = 0.95f;

// The camera rig, relative to the player, and its follow.
struct CameraTuning {
  float height, back, pitch;
  float followSpeed, zoomTime;
  float zoomAtZero, zoomAtOne;
};
inline constexpr CameraTuning kCamera{13.0f, 10.0f, 52.0f, 0.12f, 0.35f, 6.0f, 0.0f};
// The development swap (key S) to a parallel view: the rig twice as far back along the
// same line, the view as tall as the perspective one is at the player.
struct CameraSwapTuning {
  float orthoHeight, orthoBack, orthographicSize;
};
inline constexpr CameraSwapTuning kCameraSwap{26.0f, 20.0f, 8.5f};

// People walking on paths (customers, staff, the actors of the intro).
struct WalkerTuning {
  float speed, rotationSpeed, radius, stoppingDistance, acceleration;
};
inline constexpr WalkerTuning kWalker{2.8f, 8.0f, 0.35f, 0.15f, 8.0f};

// Flat colours that read well from the tilted camera.
// The customers: how they walk, shop, lie in bed and pay; the zombie walks slower.
struct CustomerTuning {
  float speed, zombieSpeed, rotationSpeed, radius, stoppingDistance, acceleration;
  float pickRate, stackDistance;  // seconds between two items taken; height of a carried item
  float eatRate;                  // seconds per item used up in bed
  float cashDropRate;             // seconds between two notes paid
  int tipChance;                  // percent
};
inline constexpr CustomerTuning kCustomer{2.8f, 2.2f, 8.0f, 0.35f, 0.15f, 10.0f, 0.6f, 0.25f, 1.5f, 0.12f, 20};

// How many customers the clinic takes in and how much each wants, by customer level.
inline constexpr std::array<int, 4> kMaxCustomersInside{3, 4, 5, 6};
inline constexpr std::array<int, 4> kCustomerMaxItems{3, 4, 5, 6};

// When customers come: a spawn check every 4 to 8 s, a zombie every 4 to 6 minutes.
struct SpawnTuning {
  glm::vec3 spawner;
  float range;
  float checkMin, checkMax;
  float zombieMin, zombieMax;
  glm::vec3 exit, bearPoint;
};
inline constexpr SpawnTuning kSpawn{{-15, 0, -17}, 2.0f, 4.0f, 8.0f, 240.0f, 360.0f, {16, 0, -18}, {-15, 0, -18}};

// A desk and its waiting line: the line starts `startDistance` in front of the reception
// point, runs `curveAmount` straight out and bends toward its far end.
struct DeskTuning {
  glm::vec3 desk, receptionPoint;
  float facingYaw;  // degrees: 0 faces +z, 180 faces −z
  glm::vec3 standPoint, workerStandPoint;
  float startDistance, curveAmount, lineEndX, lineEndZ;
};
inline constexpr DeskTuning kCheckInDesk{{-9, 0, -10.5f}, {-9, 0, -11.2f}, 180.0f, {-9, 0, -11.5f}, {-9, 0, -9.6f},
                                         0.8f, 2.0f, -13.0f, -16.5f};
inline constexpr DeskTuning kCheckOutDesk{{9, 0, -10}, {9, 0, -9.4f}, 0.0f, {9, 0, -9.4f}, {9, 0, -11},
                                          0.6f, 3.0f, 5.0f, -1.0f};
inline constexpr float kCheckInRate = 2.5f;         // seconds between two calls at check-in
inline constexpr float kCheckInWaitSeconds = 1.0f;  // a called customer's time at the desk

// A ward's nurse walks a patrol around her base point with short pauses.
struct NurseTuning {
  float speed, rotationSpeed, pauseMin, pauseMax;
};
inline constexpr NurseTuning kNurse{1.6f, 6.0f, 0.8f, 1.6f};

// The hired staff: their bodies, how long a supplier waits at a stand that takes nothing,
// and where each is made when hired (the cashier outside the cashier zone).
struct WorkerTuning {
  float radius, stoppingDistance, acceleration, rotationSpeed;
  float maxStandSeconds;
  glm::vec3 cashierSpawn, stockerSpawn, carrierSpawn, cleanerSpawn;
};
inline constexpr WorkerTuning kWorker{0.35f, 0.15f, 10.0f, 8.0f, 5.0f,
                                      {12, 0, -9}, {-3, 0, -6}, {-12, 0, -8}, {1, 0, -10}};

// How each kind of character is dressed. The player alone wears teal: no other look, and no
// colour of the patients' lists below, comes near it.
struct FigureLooks {
  FigureLook player, doctor, clerk, nurse, zombie, patient;
  // The hired staff, one look per kind, each told apart by its top at a glance.
  FigureLook cashier, stocker, carrier, cleaner;
};
inline constexpr glm::vec4 kTeal{0.05f, 0.55f, 0.56f, 1};
inline constexpr FigureLooks kFigureLooks{
    // player: teal scrubs and a teal scrub cap
    {.top = kTeal, .trousers = {0.04f, 0.46f, 0.47f, 1}, .hair = glm::vec4{0.28f, 0.18f, 0.10f, 1}, .cap = kTeal},
    // doctor: a white coat open over a blue shirt, dark trousers, grey hair
    {.top = {0.36f, 0.50f, 0.78f, 1}, .trousers = {0.17f, 0.18f, 0.23f, 1}, .hair = glm::vec4{0.72f, 0.72f, 0.74f, 1},
     .coat = glm::vec4{0.97f, 0.97f, 0.98f, 1}},
    // clerk: a light-blue shirt with a name badge, navy trousers
    {.top = {0.62f, 0.80f, 0.96f, 1}, .trousers = {0.18f, 0.22f, 0.38f, 1}, .hair = glm::vec4{0.35f, 0.22f, 0.12f, 1},
     .badge = glm::vec4{1.0f, 1.0f, 1.0f, 1}},
    // nurse: pink scrubs and a white cap with a red cross
    {.top = {0.95f, 0.58f, 0.72f, 1}, .trousers = {0.90f, 0.52f, 0.66f, 1}, .hair = glm::vec4{0.15f, 0.11f, 0.09f, 1},
     .cap = glm::vec4{1.0f, 1.0f, 1.0f, 1}, .capMark = glm::vec4{0.88f, 0.16f, 0.2f, 1}},
    // zombie: green skin through torn grey-green clothes
    {.top = {0.42f, 0.48f, 0.38f, 1}, .trousers = {0.30f, 0.33f, 0.27f, 1}, .skin = {0.55f, 0.80f, 0.45f, 1},
     .hair = glm::vec4{0.20f, 0.21f, 0.15f, 1}, .tears = glm::vec4{0.55f, 0.80f, 0.45f, 1}},
    // patient: the template's dress, redrawn for each patient from the lists below
    {.top = {0.95f, 0.55f, 0.35f, 1}, .trousers = {0.25f, 0.35f, 0.55f, 1}, .hair = glm::vec4{0.30f, 0.20f, 0.12f, 1}},
    // cashier: a green waistcoat-coloured top with a badge, black trousers
    {.top = {0.30f, 0.66f, 0.32f, 1}, .trousers = {0.14f, 0.14f, 0.16f, 1}, .hair = glm::vec4{0.10f, 0.09f, 0.08f, 1},
     .badge = glm::vec4{1.0f, 0.92f, 0.55f, 1}},
    // stocker: an orange work shirt and an orange cap, khaki trousers
    {.top = {0.96f, 0.52f, 0.12f, 1}, .trousers = {0.62f, 0.55f, 0.40f, 1}, .hair = glm::vec4{0.30f, 0.20f, 0.12f, 1},
     .cap = glm::vec4{0.96f, 0.52f, 0.12f, 1}},
    // material carrier: a high-visibility yellow top, denim trousers, a grey cap
    {.top = {0.93f, 0.88f, 0.16f, 1}, .trousers = {0.25f, 0.35f, 0.55f, 1}, .hair = glm::vec4{0.68f, 0.34f, 0.15f, 1},
     .cap = glm::vec4{0.46f, 0.46f, 0.49f, 1}},
    // cleaner: lilac overalls, top and legs alike
    {.top = {0.66f, 0.56f, 0.86f, 1}, .trousers = {0.58f, 0.48f, 0.78f, 1}, .hair = glm::vec4{0.88f, 0.76f, 0.44f, 1}},
};
// What patients wear: each one draws a colour of every list when its pool makes it.
inline constexpr std::array<glm::vec4, 8> kPatientShirts{{
    {0.95f, 0.55f, 0.35f, 1},  // orange
    {0.86f, 0.24f, 0.24f, 1},  // red
    {0.96f, 0.82f, 0.28f, 1},  // yellow
    {0.56f, 0.40f, 0.76f, 1},  // purple
    {0.55f, 0.17f, 0.26f, 1},  // maroon
    {0.28f, 0.40f, 0.86f, 1},  // blue
    {0.82f, 0.80f, 0.76f, 1},  // light grey
    {0.62f, 0.42f, 0.26f, 1},  // brown
}};
inline constexpr std::array<glm::vec4, 5> kPatientTrousers{{
    {0.25f, 0.35f, 0.55f, 1},  // denim
    {0.14f, 0.14f, 0.16f, 1},  // black
    {0.72f, 0.63f, 0.45f, 1},  // khaki
    {0.46f, 0.46f, 0.49f, 1},  // grey
    {0.42f, 0.29f, 0.20f, 1},  // brown
}};
inline constexpr std::array<glm::vec4, 6> kSkinTones{{
    {0.98f, 0.85f, 0.73f, 1}, {0.96f, 0.80f, 0.66f, 1}, {0.86f, 0.66f, 0.50f, 1},
    {0.70f, 0.49f, 0.34f, 1}, {0.50f, 0.34f, 0.23f, 1}, {0.36f, 0.25f, 0.17f, 1},
}};
inline constexpr std::array<glm::vec4, 5> kHairColours{{
    {0.10f, 0.09f, 0.08f, 1},  // black
    {0.30f, 0.20f, 0.12f, 1},  // dark brown
    {0.88f, 0.76f, 0.44f, 1},  // blond
    {0.68f, 0.34f, 0.15f, 1},  // red
    {0.76f, 0.76f, 0.76f, 1},  // grey
}};

// Trash: packs laid out of sight in these areas of the floor (the first one holds the packs of
// the start of play), on requests every `requestSeconds`, throttled by `minRequests` (with k
// packs alive it takes minRequests[k] requests to lay one; at most its length alive); the
// vacuum's reach and pull.
struct TrashArea {
  glm::vec3 centre;
  glm::vec2 box;  // half-extents along x and z
};
struct TrashTuning {
  float requestSeconds;
  std::array<int, 4> minRequests;
  std::array<int, 3> packPieces;  // pieces of each pack template
  float reach;                    // how far ahead of the player the vacuum takes pieces
  float suckDelay;                // seconds a piece shakes before it flies
  float flightSeconds;            // its flight into the nozzle
  float speedFactor;              // the player's speed while sucking
  float popupSeconds;             // the "+N" label stays this long after the latest piece
  glm::vec2 viewSize;             // the camera's visible ground rectangle: half-extents
  glm::vec3 viewOffset;           // and its centre from the camera's look point
};
inline constexpr TrashTuning kTrash{10.0f, {1, 2, 4, 6}, {3, 4, 5}, 2.2f, 0.35f, 0.45f, 0.8f, 0.8f,
                                    {10.0f, 9.0f}, {0.0f, 0.0f, 2.0f}};
inline constexpr std::array<TrashArea, 7> kTrashAreas{{
    {{-5.2f, 0.0f, -6.1f}, {1.0f, 0.7f}},    // lobby west: the start of play
    {{2.75f, 0.0f, -6.1f}, {1.25f, 0.9f}},   // lobby east
    {{1.0f, 0.0f, 3.6f}, {6.0f, 0.8f}},      // the hall between the shelves and the wards
    {{-1.0f, 0.0f, 7.8f}, {3.5f, 0.3f}},     // ward A, in front of the beds
    {{8.0f, 0.0f, 7.8f}, {3.5f, 0.3f}},      // ward B, in front of the beds
    {{3.0f, 0.0f, -18.0f}, {3.0f, 0.6f}},    // the street
    {{-10.5f, 0.0f, -7.0f}, {0.8f, 1.4f}},   // the west hall
}};

// The intro: how long each line stays up.
inline constexpr float kIntroLineSeconds = 2.5f;

}  // namespace clinic::content
