// The items' looks against the places that hold them: every visual shows a model, and that
// model keeps inside the slot a pile gives it and under the height a carried stack spaces it
// by, so piled and stacked items never sink into one another or into their neighbours.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "AppTestSupport.h"

#include "content/Tuning.h"
#include "core/ItemType.h"
#include "platform/render/Model.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/GameObject.h"
#include "player/ItemTransfer.h"
#include "production/ItemHoarder.h"

namespace clinic {
namespace {

using apptest::EverythingBought;

// The look on a template's graphic (its root's first child), or nullptr.
const ModelRenderer* GraphicLook(const GameObject& root) {
  if (root.transform().childCount() == 0) return nullptr;
  const Transform* graphic = root.transform().GetChild(0);
  if (graphic->gameObject().name() != "Graphic") return nullptr;
  return graphic->gameObject().GetComponent<ModelRenderer>();
}

// The box round every part of a model, in the model's own axes.
struct Extent {
  glm::vec3 low{1e9f}, high{-1e9f};
};
Extent ExtentOf(const Model& model) {
  Extent e;
  for (const Model::Part& p : model.parts()) {
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 sign{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
      const glm::vec3 at = p.offset + p.rotation * (p.size * sign);
      e.low = glm::min(e.low, at);
      e.high = glm::max(e.high, at);
    }
  }
  return e;
}

// How far a model may reach past its slot: a rounded part's corners stand out of its box.
constexpr float kSlack = 0.02f;

}  // namespace

TEST(ItemLooksTest, EveryItemShowsAModelThatStandsWithinItsStackHeight) {
  EverythingBought world;
  std::vector<std::string> templates{"HerbPickup", "CashNote"};
  for (const content::ItemKindTuning& kind : content::kItemKinds) templates.push_back("Drop_" + std::string(kind.name));
  for (const std::string& name : templates) {
    SCOPED_TRACE(name);
    const GameObject* root = AssetRegistry::Instance().FindTemplate(name);
    ASSERT_NE(root, nullptr);
    const ModelRenderer* look = GraphicLook(*root);
    ASSERT_NE(look, nullptr) << "no model on the graphic";
    ASSERT_NE(look->model, nullptr);
    ASSERT_FALSE(look->model->parts().empty());
    const ItemTransfer* visual = root->GetComponent<ItemTransfer>();
    if (!visual) continue;  // a pickup lies alone
    const Extent e = ExtentOf(*look->model);
    EXPECT_GT(e.low.y, -kSlack) << "it sinks into the item under it";
    EXPECT_LT(e.high.y, visual->height + kSlack) << "it pokes into the item over it";
    EXPECT_GT(e.high.y, 0.6f * visual->height) << "it floats in a gap of its stack";
  }
}

TEST(ItemLooksTest, AnItemsModelFitsTheSlotOfEveryPileThatHoldsIt) {
  EverythingBought world;
  std::set<std::string> kinds;
  for (const ItemHoarder* pile : world.engine().scene().FindObjectsOfType<ItemHoarder>(true)) {
    if (!pile->type || !pile->type->Drop.get()) continue;
    const std::string where = pile->gameObject().name() + " (" + pile->type->Name + ")";
    const ModelRenderer* look = GraphicLook(pile->type->Drop.get()->gameObject());
    ASSERT_TRUE(look && look->model) << where;
    kinds.insert(pile->type->Name);
    const Extent e = ExtentOf(*look->model);
    const glm::vec3 half = 0.5f * pile->size;
    EXPECT_TRUE(e.low.x > -half.x - kSlack && e.high.x < half.x + kSlack && e.low.z > -half.z - kSlack &&
                e.high.z < half.z + kSlack)
        << where << ": the model spans x " << e.low.x << " … " << e.high.x << ", z " << e.low.z << " … " << e.high.z
        << " in a slot " << pile->size.x << " × " << pile->size.z;
    if (pile->cellsCount.y > 1) {
      EXPECT_LT(e.high.y, pile->size.y + kSlack) << where << ": it pokes into the layer over it";
    }
  }
  // The production lines' materials and products and the seats' trash at the least.
  for (const char* kind : {"Gauze", "Herb", "Vial", "Bandage", "Pill", "Syrup", "Waste"}) {
    EXPECT_TRUE(kinds.count(kind)) << "no pile of " << kind << " was looked at";
  }
}

}  // namespace clinic
