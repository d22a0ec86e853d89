/*
 * Builds the templates of the clinic's visitors: small emoji faces, the ordinary customer and the
 * zombie. Both visitors start from the same walking root, get a body and hidden bubbles over the
 * head, share the shopping and bed steps, and end with an ordered list of behaviours for their
 * manager. The behaviours point at nodes of their own template, so bodies, stack and bubbles are
 * made before them. The customer data and the emoji faces are registered ahead of the visitors,
 * because building a visitor looks them up by name.
 */
#include "content/CustomerTemplates.h"

#include <string>
#include <vector>

#include "content/Assets.h"
#include "content/Icons.h"
#include "content/SceneBuilder.h"
#include "content/Tuning.h"
#include "content/World1Pieces.h"
#include "customers/BehaviourManager.h"
#include "customers/Behaviour_CheckIn.h"
#include "customers/Behaviour_CheckOut.h"
#include "customers/Behaviour_Eat.h"
#include "customers/Behaviour_GetItem.h"
#include "customers/Behaviour_VIPCheckout.h"
#include "customers/CharSwap.h"
#include "customers/CustomerData.h"
#include "customers/Emoji.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/Image.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/Text.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/ParticleSystem.h"
#include "player/PickupItem_Cash.h"
#include "player/RandomOutfit.h"
#include "workers/NavmeshMovement.h"

namespace clinic::content {
namespace {

constexpr float kBubbleScale = 0.0075f;  // metres per canvas unit of the bubbles over heads
constexpr float kAboveHead = 2.25f;     // the bubbles' lower edge, above the feet

// A world-space bubble over a character's head that faces the camera: a white rounded
// panel, `icon` on its left and `text` (when given) on its right. The bubble's node is the
// parent the behaviours show and hide with their panel (the returned object).
struct Bubble {
  // These refer to parts living in the template; the struct owns nothing. `text` stays null for a
  // bubble made without a count, so the bubble handed to the shopping step as its counter must be
  // made with one.
  GameObject& panel;
  Image& icon;
  Text* text = nullptr;
};
// The holder is placed by its centre, so half the bubble's height is added to keep the lower edge
// at kAboveHead. A bubble is 130 units high, or 0.975 m, which puts its centre at 2.25 + 0.4875 =
// 2.7375 m. With text it is 260 units, or 1.95 m, wide.
Bubble HeadBubble(SceneBuilder& b, GameObject& parent, const std::string& name, const char* iconName, bool withText) {
  const glm::vec2 size = withText ? glm::vec2(260, 130) : glm::vec2(140, 130);
  GameObject& holder = b.Object(name, {0.0f, kAboveHead + 0.5f * size.y * kBubbleScale, 0.0f}, &parent);
  Canvas& canvas = holder.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  canvas.worldScale = kBubbleScale;
  canvas.canvasSize = size;
  canvas.faceCamera = true;
  GameObject& panel = b.Object("Panel", holder.transform().position(), &holder);
  panel.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& back = panel.AddComponent<Image>();
  back.sprite = Ref<const Sprite>(IconSprite("SpeechBubble"));
  back.raycastTarget = false;
  // The share of the panel's width where the icon ends and the text begins. With text the icon
  // spans 0.04 to 0.45 and the count 0.45 to 0.98; without it the icon may reach the right edge.
  const float split = withText ? 0.45f : 1.0f;
  GameObject& i = b.Object("Icon", panel.transform().position(), &panel);
  i.AddComponent<RectTransform>().Set({0.04f, 0.2f}, {split, 0.96f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& icon = i.AddComponent<Image>();
  icon.sprite = Ref<const Sprite>(IconSprite(iconName));
  icon.raycastTarget = false;
  Text* label = nullptr;
  if (withText) {
    GameObject& t = b.Object("Count", panel.transform().position(), &panel);
    t.AddComponent<RectTransform>().Set({split, 0.15f}, {0.98f, 1.0f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    label = &t.AddComponent<Text>();
    label->text = "0/0";
    label->fontSize = 70;
    label->color = {0.16f, 0.18f, 0.24f, 1.0f};
    label->raycastTarget = false;
  }
  // Only the holder is switched off. The panel under it stays active, so activating the holder is
  // enough to show the whole bubble.
  holder.SetActive(false);
  return {panel, icon, label};
}

// A figure that walks with the character: its body, its animation state and its poses.
Animator& Body(SceneBuilder& b, GameObject& parent, const std::string& name, const FigureLook& look,
               float hunch = 0.0f) {
  // The body gets a node of its own under `parent`. Callers keep just the Animator and reach the
  // figure's node through it.
  return PosedFigure(b, b.Object(name, {}, &parent), look, hunch);
}

// Each copy of a patient dresses `figure` from the patients' lists when its pool makes it.
void VariedClothes(GameObject& on, GameObject& figure) {
  // The component goes on the root while the clothes go on `figure`. That separation matters for
  // the zombie, whose person is switched off while its root stays active.
  RandomOutfit& outfit = on.AddComponent<RandomOutfit>();
  outfit.figure = Ref<Transform>(&figure.transform());
  outfit.shirts.assign(kPatientShirts.begin(), kPatientShirts.end());
  outfit.trousers.assign(kPatientTrousers.begin(), kPatientTrousers.end());
  outfit.skins.assign(kSkinTones.begin(), kSkinTones.end());
  outfit.hair.assign(kHairColours.begin(), kHairColours.end());
}

// The moving parts every customer has: the agent, the mover, the manager.
struct Walker {
  GameObject& root;
  NavmeshMovement& mover;
  BehaviourManager& manager;
};
// Has to run first, since it creates the template that everything else hangs on. It leaves
// mover.Graphic, mover.Anim and manager.behaviours unset, and the caller fills them once the body
// and the steps exist. The speed goes to both the agent and the mover, so change it through the
// parameter to keep the two equal.
Walker MakeWalker(AssetRegistry& r, const char* name, float speed, int pool) {
  GameObject& root = r.CreateTemplate(name);
  NavMeshAgent& agent = root.AddComponent<NavMeshAgent>();
  agent.radius = kCustomer.radius;
  agent.speed = speed;
  agent.acceleration = kCustomer.acceleration;
  agent.stoppingDistance = kCustomer.stoppingDistance;
  NavmeshMovement& mover = root.AddComponent<NavmeshMovement>();
  mover.speed = ScriptableProperty<float>::Constant(speed);
  mover.rotationSpeed = kCustomer.rotationSpeed;
  BehaviourManager& manager = root.AddComponent<BehaviourManager>();
  manager.initialPoolSize = pool;
  return {root, mover, manager};
}

// The carried stack rides in front of the chest; it slides onto the bed's plate in bed.
Transform& FoodHold(SceneBuilder& b, GameObject& figure) {
  // Two nodes at the same spot with different jobs: items stack on the inner StackPoint, while the
  // outer FoodHold is what the bed step gets hold of to move the whole stack. The inner one is
  // returned, and ShopAndBed finds the outer one as its parent.
  GameObject& hold = b.Object("FoodHold", {0.0f, 0.95f, 0.45f}, &figure);
  return b.Object("StackPoint", {0.0f, 0.95f, 0.45f}, &hold).transform();
}

// Loops once started but does not start by itself, so the effect stays off until the step that
// holds it plays it.
ParticleSystem& HealEffect(SceneBuilder& b, GameObject& parent) {
  GameObject& fx = b.Object("HealFx", {0.0f, 1.0f, 0.0f}, &parent);
  ParticleSystem& ps = fx.AddComponent<ParticleSystem>();
  ps.loop = true;
  ps.playOnAwake = false;
  ps.startSize = 0.25f;
  ps.emissionRate = 8.0f;
  ps.startColor = {0.55f, 1.0f, 0.6f, 0.9f};
  return ps;
}

// The shopping and bed steps, which customer and zombie share: items ride on `stack`, the
// request bubble `want` shows what is wanted, the bubble `bed` while waiting for a bed.
struct Steps {
  Behaviour_GetItem& shop;
  Behaviour_Eat& eat;
};
// Adds both steps to `root` and returns them so that the caller can put them in its behaviour
// list. `vip` changes nothing but the shopping step's own flag. The arrival emojis and their point
// are not set here; the ordinary customer adds them afterwards and the zombie goes without.
Steps ShopAndBed(SceneBuilder& b, GameObject& root, Transform& stack, const Bubble& want, const Bubble& bed, bool vip) {
  Behaviour_GetItem& shop = root.AddComponent<Behaviour_GetItem>();
  shop.isVIP = vip;
  shop.pickRate = kCustomer.pickRate;
  shop.data = &Asset<CustomerData>("CustomerData");
  shop.stackPoint = Ref<Transform>(&stack);
  shop.stackDistance = kCustomer.stackDistance;
  shop.UI = Ref<GameObject>(&want.panel);
  shop.icon = Ref<Image>(&want.icon);
  shop.count_txt = Ref<Text>(want.text);
  Behaviour_Eat& eat = root.AddComponent<Behaviour_Eat>();
  eat.EatRate = kCustomer.eatRate;
  // Relies on `stack` being a direct child of the node to move, as FoodHold makes it. Given any
  // other transform, the bed step would move whatever happens to be its parent.
  eat.foodHoldPoint = Ref<Transform>(stack.parent());
  eat.benchUI = Ref<GameObject>(&bed.panel);
  eat.heal_ps = Ref<ParticleSystem>(&HealEffect(b, root));
  return {shop, eat};
}

// Takes full template names, prefix included, and looks each one up at once, so the emojis must be
// registered before a character that lists them. The order of the names is kept.
std::vector<Ref<Emoji>> Emojis(std::initializer_list<const char*> names) {
  std::vector<Ref<Emoji>> list;
  for (const char* n : names) list.push_back(Ref<Emoji>(&Template<Emoji>(n)));
  return list;
}

// An emoji: a face popping open over a head, closing by itself unless it loops.
void RegisterEmoji(AssetRegistry& r, const std::string& face) {
  // `face` serves twice: "Sick" names both the template "Emoji_Sick" and the icon drawn on it. A
  // new face therefore needs an icon of the same name.
  GameObject& root = r.CreateTemplate("Emoji_" + face);
  SceneBuilder b(root.scene());
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  canvas.worldScale = kBubbleScale;
  canvas.canvasSize = {130, 130};
  canvas.faceCamera = true;
  GameObject& picture = b.Object("Face", {}, &root);
  picture.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& image = picture.AddComponent<Image>();
  image.sprite = Ref<const Sprite>(IconSprite(face));
  image.raycastTarget = false;
  Animation& anim = root.AddComponent<Animation>();
  // The first clip grows the face from nothing to full size and the second shrinks it back to
  // nothing, so the closing clip starts at the scale where the opening one ends.
  anim.clips = {ScaleClip("Emoji_Open", 0.0f, 1.0f, 0.25f), ScaleClip("Emoji_Close", 1.0f, 0.0f, 0.2f)};
  Emoji& emoji = root.AddComponent<Emoji>();
  emoji.openDuration = 1.4f;
  emoji.initialPoolSize = 3;
}

// The ordinary customer has a single body, so the mover turns and animates that figure directly,
// and the carried stack hangs on it too.
void RegisterCustomer(AssetRegistry& r) {
  Walker w = MakeWalker(r, "Customer", kCustomer.speed, 8);
  SceneBuilder b(w.root.scene());
  Animator& anim = Body(b, w.root, "Figure", kFigureLooks.patient);
  VariedClothes(w.root, anim.gameObject());
  w.mover.Graphic = Ref<Transform>(&anim.transform());
  w.mover.Anim = Ref<Animator>(&anim);
  Transform& stack = FoodHold(b, anim.gameObject());
  // At 2.65 m, inside the height the bubbles take up over the head.
  GameObject& emojiPoint = b.Object("EmojiPoint", {0.0f, kAboveHead + 0.4f, 0.0f}, &w.root);
  // The three bubbles have the same height and occupy the same place. Each starts hidden and
  // belongs to a different step: shopping, waiting for a bed, paying.
  const Bubble want = HeadBubble(b, w.root, "WantBubble", "Bandage", true);
  const Bubble bed = HeadBubble(b, w.root, "BedBubble", "Bed", false);
  const Bubble pay = HeadBubble(b, w.root, "PayBubble", "Cash", false);

  Behaviour_CheckIn& checkIn = w.root.AddComponent<Behaviour_CheckIn>();
  const Steps steps = ShopAndBed(b, w.root, stack, want, bed, false);
  steps.shop.enterEmojies = Emojis({"Emoji_Sick", "Emoji_Hurt", "Emoji_Fever"});
  steps.shop.emojiPoint = Ref<Transform>(&emojiPoint.transform());
  Behaviour_CheckOut& checkOut = w.root.AddComponent<Behaviour_CheckOut>();
  checkOut.cash_pref = Ref<PickupItem_Cash>(&Template<PickupItem_Cash>("CashNote"));
  checkOut.Cashier_UI = Ref<GameObject>(&pay.panel);
  checkOut.cashDropRate = kCustomer.cashDropRate;
  checkOut.TipDropChance = kCustomer.tipChance;
  checkOut.healEmojies = Emojis({"Emoji_Happy", "Emoji_Relieved", "Emoji_Spare"});
  checkOut.emojiPoint = Ref<Transform>(&emojiPoint.transform());
  // Listed in the order of a visit: check in, shop, lie in bed, pay. The order in which the
  // components were added does not stand in for this list.
  w.manager.behaviours = {Ref<Behaviour>(&checkIn), Ref<Behaviour>(&steps.shop), Ref<Behaviour>(&steps.eat),
                          Ref<Behaviour>(&checkOut)};
}

// The zombie: a green, hunched figure in torn clothes that turns into a person in bed. The
// person is dressed while still hidden, before the change reads its colours.
void RegisterZombie(AssetRegistry& r) {
  Walker w = MakeWalker(r, "Zombie", kCustomer.zombieSpeed, 1);
  SceneBuilder b(w.root.scene());
  // Both bodies hang under this one node. The mover turns it instead of either body, so the zombie
  // and the person keep the same heading when one takes the other's place.
  GameObject& graphics = b.Object("Graphics", {}, &w.root);
  Animator& zombie = Body(b, graphics, "ZombieModel", kFigureLooks.zombie, 25.0f);
  Animator& person = Body(b, graphics, "PersonModel", kFigureLooks.patient);
  VariedClothes(w.root, person.gameObject());
  person.gameObject().SetActive(false);
  w.mover.Graphic = Ref<Transform>(&graphics.transform());
  w.mover.Anim = Ref<Animator>(&zombie);
  // Hung on the shared node and not on the zombie's body, so that switching either body off does
  // not hide the carried items with it.
  Transform& stack = FoodHold(b, graphics);
  const Bubble want = HeadBubble(b, w.root, "WantBubble", "Bandage", true);
  const Bubble bed = HeadBubble(b, w.root, "BedBubble", "Bed", false);

  const Steps steps = ShopAndBed(b, w.root, stack, want, bed, true);
  CharSwap& swap = w.root.AddComponent<CharSwap>();
  swap.glowColor = {0.6f, 1.0f, 0.7f, 1.0f};
  // The zombie is the visible body at first and the person the one it changes into, matching the
  // person being switched off above and the mover starting with the zombie's Animator.
  swap.firstChar = Ref<GameObject>(&zombie.gameObject());
  swap.SwapChar = Ref<GameObject>(&person.gameObject());
  GameObject& burst = b.Object("SwapBurst", {0.0f, 1.0f, 0.0f}, &w.root);
  ParticleSystem& ps = burst.AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.duration = 0.5f;
  ps.startSize = 0.5f;
  ps.emissionRate = 60.0f;
  ps.startColor = {1.0f, 0.95f, 0.6f, 1.0f};
  swap.ps = Ref<ParticleSystem>(&ps);
  Behaviour_VIPCheckout& checkOut = w.root.AddComponent<Behaviour_VIPCheckout>();
  checkOut.cash_pref = Ref<PickupItem_Cash>(&Template<PickupItem_Cash>("CashNote"));
  checkOut.NormalMode = Ref<Animator>(&person);
  checkOut.ZombieMode = Ref<Animator>(&zombie);
  checkOut.charSwap = Ref<CharSwap>(&swap);
  // No check-in step and no pay bubble: the zombie begins with shopping, and its own checkout
  // replaces the cashier's. It needs both Animators and the swap, which is why it is built last.
  w.manager.behaviours = {Ref<Behaviour>(&steps.shop), Ref<Behaviour>(&steps.eat), Ref<Behaviour>(&checkOut)};
}

}  // namespace

// The order matters. CustomerData must exist before the characters, whose shopping step looks it
// up, and the emojis before the customer, which collects them by name. CustomerLevel has to be
// registered before this call.
void RegisterCustomerTemplates(AssetRegistry& registry) {
  CustomerData& data = registry.Add<CustomerData>("CustomerData");
  // The tuning tables are copied into the asset, so later changes to the asset's lists leave the
  // constants as they were.
  data.maxCustomerCountData.assign(kMaxCustomersInside.begin(), kMaxCustomersInside.end());
  data.customerMaxFoodData.assign(kCustomerMaxItems.begin(), kCustomerMaxItems.end());
  data.benchFireTrggerCountData = {0};
  data.level = &Asset<ScriptableInt>("CustomerLevel");
  for (const char* face : {"Sick", "Hurt", "Fever", "Happy", "Relieved", "Spare"}) RegisterEmoji(registry, face);
  RegisterCustomer(registry);
  RegisterZombie(registry);
}

}  // namespace clinic::content
