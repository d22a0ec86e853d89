#pragma once

#include <deque>
#include <string>
#include <vector>

#include "customers/Behaviour.h"
#include "customers/CustomerPickData.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Routine.h"

namespace clinic {

class CustomerData;
class Emoji;
class GameObject;
class Image;
class ItemShelf;
class ItemTransfer;
class Text;
class Transform;

// The shopping step: the customer decides how many items it wants, spreads them over
// shelves the guide hands out, walks from shelf to shelf and takes its items one per
// pickRate, waiting at an empty shelf until it is restocked. Taken items fly onto the stack
// it carries. Its bill is fixed by the plan. A zombie (isVIP) goes to one shelf, takes
// everything there and everything that arrives, pays double, and leaves 2 s after it holds
// two items or more. With no shelf to go to, the customer plans again a second later.
// From check-in until its first shelf the customer shows a looping arrival emoji
// (SpawnEmoji); from then on its request bubble (UI) shows the kind's icon and the landed
// out of wanted items ("2/3", "All!" for a zombie).
class Behaviour_GetItem : public ComponentOf<Behaviour_GetItem, Behaviour> {
 public:
  static constexpr float kReplanDelay = 1.0f;
  static constexpr float kVIPStopDelay = 2.0f;

  // Authored.
  float pickRate = 0.5f;
  CustomerData* data = nullptr;
  Ref<Transform> stackPoint;  // base of the carried stack (the customer itself without one)
  float stackDistance = 0.25f;
  bool isVIP = false;
  std::vector<Ref<Emoji>> enterEmojies;  // arrival emojis, one picked at random
  Ref<Transform> emojiPoint;             // where emojis show (the customer itself without one)
  Ref<GameObject> UI;                    // the request bubble; its parent is shown with it (optional)
  Ref<Image> icon;                       // the wanted kind's icon (optional)
  Ref<Text> count_txt;                   // progress text (optional)

  Runtime<std::deque<CustomerPickData>> targetShelves;
  Runtime<std::vector<Ref<ItemShelf>>> selectedShelves;
  Runtime<Ref<ItemShelf>> currentShelf;
  Runtime<int> pickedItemCount = 0;     // taken from the current shelf
  Runtime<int> pickedItemCount_UI = 0;  // landed on the stack from the current shelf
  Runtime<int> max = 0;                 // to take from the current shelf
  // Everything taken, in the order taken; the eating step takes them over.
  Runtime<std::deque<Ref<ItemTransfer>>> Items;
  // The bill, read by check-out.
  Runtime<int> ReceptPrice = 0;
  // The arrival emoji shown, until the first shelf.
  Runtime<Ref<Emoji>> spawnedEmoji;

  // The progress bubble's text: "All!" for a zombie, landed / wanted otherwise ("0/3").
  std::string CountText() const;

  void StartTask() override;
  void FinishTask() override;
  // Shows a looping arrival emoji over the customer's head (none from an empty list); it
  // stays until the customer reaches its first shelf.
  void SpawnEmoji();
  // The arrival emoji still shown over this customer, or none.
  Emoji* ShownEmoji() const;
  // Plans the visit and walks to the first shelf; with no shelf to go to, tries again
  // kReplanDelay later.
  void PlanVisit();
  void VIPStop();

  static void DeclareMethods(MethodTable& m) {
    m.Add<&Behaviour_GetItem::PlanVisit>("PlanVisit");
    m.Add<&Behaviour_GetItem::VIPStop>("VIPStop");
  }

 private:
  void SetTargetShelf();
  void OnReach();
  void CheckShelf();
  void CheckShelf_VIP();
  Routine ShelfCheck();
  void Take(ItemShelf& shelf);
  void ItemReach(ItemTransfer& item);
  Transform& StackBase();
  Transform& EmojiBase() const;
  void StopEmoji();
  void ShowBubble(bool show, bool withParent);
  void RefreshBubble();

  Runtime<bool> checking_ = false;
  Runtime<ListenId> shelfListen_;
};

}  // namespace clinic
