#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "core/ObjectPool.h"
#include "core/ScriptableTransform.h"
#include "platform/base/Random.h"
#include "economy/CashStack.h"
#include "economy/EconomyFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/Image.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/Text.h"
#include "platform/render/Camera.h"
#include "platform/scene/AssetRegistry.h"
#include "ui/Collectible.h"
#include "ui/InventorySlot_UI.h"
#include "ui/Inventory_UI.h"
#include "ui/UICollectibleHelper.h"

namespace clinic::test {

// A running game with a currency (cash, which takes no space, and a space-taking kind,
// "Vial"), a screen canvas with the icon helper and a camera, a slot template (icon,
// number, check mark) and a flying icon template.
class HudFixture : public EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    vial = &MakeKind("Vial", true);
    slotPrefab = &MakeSlotTemplate("Slot", false);
    checkSlotPrefab = &MakeSlotTemplate("CheckSlot", true);
    iconPrefab = &MakeIconTemplate("CashIcon", 0.5f);
  }

  InventorySlot_UI& MakeSlotTemplate(const std::string& name, bool checkable) {
    GameObject& t = AssetRegistry::Instance().CreateTemplate(name);
    t.AddComponent<RectTransform>().Set({0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 80});
    Scene& templates = AssetRegistry::Instance().templates();
    GameObject& icon = templates.CreateObject("Icon", &t.transform());
    icon.AddComponent<RectTransform>().Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {70, 70});
    Image& img = icon.AddComponent<Image>();
    GameObject& num = templates.CreateObject("Num", &t.transform());
    num.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {35, 0}, {-70, 0});
    Text& txt = num.AddComponent<Text>();
    GameObject& check = templates.CreateObject("Check", &t.transform());
    InventorySlot_UI& slot = t.AddComponent<InventorySlot_UI>();
    slot.IsCheckable = checkable;
    slot.icon_img = &img;
    slot.num_txt = &txt;
    slot.check_go = &check;
    slot.initialPoolSize = 2;
    return slot;
  }

  Collectible& MakeIconTemplate(const std::string& name, float moveTime) {
    GameObject& t = AssetRegistry::Instance().CreateTemplate(name);
    t.AddComponent<RectTransform>().Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {60, 60});
    Image& img = t.AddComponent<Image>();
    Collectible& c = t.AddComponent<Collectible>();
    c.Icon = &img;
    c.MoveTime = moveTime;
    c.CurveRange = {-150.0f, 150.0f};
    c.SizeDelta = {1.0f, 0.6f};
    c.initialPoolSize = 2;
    return c;
  }

  // Within a Build: the screen canvas with the icon helper, a camera looking down at the
  // origin, and an amount display of `source` under the canvas, its slots one under the
  // other from the top-left corner.
  template <class Display = Inventory_UI>
  Display& AddHud(Scene& s, Object& source, InventorySlot& prefab) {
    GameObject& cam = s.CreateObject("Camera");
    cam.transform().SetPosition({0, 10, -10});
    cam.transform().LookAt(glm::vec3(0.0f));
    cam.SetTag("MainCamera");
    camera = &cam.AddComponent<Camera>();
    GameObject& canvasNode = s.CreateObject("Canvas");
    canvas = &canvasNode.AddComponent<Canvas>();
    helper = &canvasNode.AddComponent<UICollectibleHelper>();
    helper->Targetcam = camera;
    GameObject& hud = s.CreateObject("Hud", &canvasNode.transform());
    hud.AddComponent<RectTransform>().Set({0, 1}, {0, 1}, {0, 1}, {20, -20}, {300, 400});
    Display& display = hud.AddComponent<Display>();
    display.targetObject = &source;
    display.Slots_pref = &prefab;
    display.slotSpacing = {0.0f, -100.0f};
    return display;
  }

  // Within a Build: a cash stack of 2 × 1 × 2 notes at `at`, in its trigger zone, paying
  // into the currency.
  CashStack& AddCashStack(Scene& s, glm::vec3 at = glm::vec3(0.0f)) {
    GameObject& node = s.CreateObject("Stack");
    node.transform().SetPosition(at);
    BoxCollider& zone = node.AddComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.size = {2.0f, 1.0f, 2.0f};
    CashStack& stack = node.AddComponent<CashStack>();
    stack.cellsCount = {2, 1, 2};
    stack.depleteRate = 0.1f;
    stack.cashPrefab = note;
    stack.currencyInventory = currency;
    stack.col = &zone;
    stack.cashKey = &AddKey(node, "Stack", false);
    return stack;
  }

  // Slots waiting in the template's pool.
  static size_t Waiting(const PooledMonobehaviour& prefab) {
    const ObjectPool* pool = ObjectPool::Existing(prefab);
    return pool ? pool->availableCount() : 0;
  }
  static int Made(const PooledMonobehaviour& prefab) {
    const ObjectPool* pool = ObjectPool::Existing(prefab);
    return pool ? pool->createdCount() : 0;
  }
  static std::string NumberOn(const InventorySlot& slot) {
    return dynamic_cast<const InventorySlot_UI&>(slot).num_txt->text;
  }
  static bool Checked(const InventorySlot& slot) {
    return dynamic_cast<const InventorySlot_UI&>(slot).check_go->activeSelf();
  }

  ItemType* vial = nullptr;
  InventorySlot_UI* slotPrefab = nullptr;
  InventorySlot_UI* checkSlotPrefab = nullptr;
  Collectible* iconPrefab = nullptr;
  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
  UICollectibleHelper* helper = nullptr;
};

}  // namespace clinic::test
