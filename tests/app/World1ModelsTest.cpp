// World 1's looks made of models: every one has its model, a look on a solid object stays on
// the ground the object takes up (walkers never pass through what they see), and the things
// that move carry their look with them or show that they run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "AppTestSupport.h"

#include "content/BeltRibs.h"
#include "content/Tuning.h"
#include "platform/base/Maths.h"
#include "platform/animation/Animation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/GameObject.h"
#include "player/ItemTransfer.h"
#include "production/HoarderRailFill.h"
#include "production/HoarderTruckFill.h"
#include "production/ItemHoarder.h"
#include "production/MaterialTiling.h"

namespace clinic {
namespace {

using apptest::EverythingBought;

std::string PathOf(const GameObject& o) {
  std::string path = o.name();
  for (const Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

TEST(World1ModelsTest, EveryLookHasItsModelAndALookOnASolidStaysOnItsFootprint) {
  EverythingBought world;
  // Authoring needs no window; how far a part may stick out past the box (bevels, lids).
  constexpr float kSlack = 0.06f;
  int solids = 0;
  for (ModelRenderer* r : world.engine().scene().FindObjectsOfType<ModelRenderer>(true)) {
    const std::string path = PathOf(r->gameObject());
    ASSERT_NE(r->model, nullptr) << path << " shows no model";
    EXPECT_FALSE(r->model->parts().empty()) << path << ": " << r->model->name() << " has no parts";
    const BoxCollider* box = r->GetComponent<BoxCollider>();
    if (!box || box->isTrigger) continue;
    ++solids;
    const glm::vec3 centre = box->center, size = box->size;
    const glm::vec3 low = centre - size * 0.5f, high = centre + size * 0.5f;
    for (const Model::Part& p : r->model->parts()) {
      for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
        const glm::vec3 at = p.offset + p.rotation * (p.size * sign);
        const bool inside =
            at.x > low.x - kSlack && at.x < high.x + kSlack && at.z > low.z - kSlack && at.z < high.z + kSlack;
        EXPECT_TRUE(inside) << path << ": a part of " << r->model->name() << " reaches (" << at.x << ", " << at.z
                            << ") off its footprint x " << low.x << " … " << high.x << ", z " << low.z << " … "
                            << high.z;
        if (!inside) break;  // one corner tells it
      }
    }
  }
  // The machines, the shelves, the donation box, the rail and the truck bay at the least.
  EXPECT_GE(solids, 3 + 2 + 1 + 2);
}

TEST(World1ModelsTest, TheTruckCarriesItsLookAndLoadAndTheBeltsRibsRunWithIt) {
  EverythingBought world;
  std::vector<HoarderTruckFill*> trucks = world.engine().scene().FindObjectsOfType<HoarderTruckFill>(true);
  ASSERT_EQ(trucks.size(), 1u);
  Animation* drive = trucks[0]->truck.get();
  ASSERT_NE(drive, nullptr);
  // Whatever the drive clips move shows the truck, and the load rides on that node.
  const ModelRenderer* look = drive->GetComponent<ModelRenderer>();
  ASSERT_NE(look, nullptr) << "the truck's look stays behind when it drives";
  ASSERT_NE(look->model, nullptr);
  ItemHoarder* load = trucks[0]->truckBack.get();
  ASSERT_NE(load, nullptr);
  EXPECT_TRUE(load->transform().IsChildOf(drive->transform()));
  // The load stands on the truck's roof, over the look, not inside it or in the air.
  float roof = 0.0f;
  for (const Model::Part& p : look->model->parts()) {
    if (std::abs(p.offset.z - (load->transform().localPosition().z)) < 1.5f) {
      roof = std::max(roof, p.offset.y + 0.5f * p.size.y);
    }
  }
  EXPECT_NEAR(load->transform().localPosition().y, roof, 0.1f);

  std::vector<HoarderRailFill*> rails = world.engine().scene().FindObjectsOfType<HoarderRailFill>(true);
  ASSERT_EQ(rails.size(), 1u);
  MaterialTiling* belt = rails[0]->railTile.get();
  ASSERT_NE(belt, nullptr);
  EXPECT_NE(belt->Rndrer.get(), nullptr) << "the belt has no surface to scroll";
  // Its ribs run with it at the vials' speed while a vial rides, and stand still with it.
  std::vector<content::BeltRibs*> ribs = world.engine().scene().FindObjectsOfType<content::BeltRibs>(true);
  ASSERT_EQ(ribs.size(), 1u);
  ASSERT_EQ(ribs[0]->belt.get(), belt);
  const auto slide = [&](int frames) {
    const float from = ribs[0]->transform().localPosition().x;
    for (int i = 0; i < frames; ++i) world.engine().Frame(1.0 / 60);
    return Maths::Repeat(ribs[0]->transform().localPosition().x - from, ribs[0]->spacing);
  };
  // The pile at the end is full and nothing rides: the belt stands.
  EXPECT_NEAR(slide(6), 0.0f, 1e-4f);
  ItemHoarder* end = rails[0]->hoarder.get();
  ASSERT_NE(end, nullptr);
  ItemTransfer* taken = end->UseItem();
  ASSERT_NE(taken, nullptr);
  taken->gameObject().SetActive(false);
  for (int i = 0; i < 60 * 5 && belt->locked(); ++i) world.engine().Frame(1.0 / 60);
  ASSERT_FALSE(belt->locked()) << "no vial came onto the belt";
  EXPECT_NEAR(slide(6), rails[0]->railSpeed * 0.1f, 0.02f);
}

}  // namespace
}  // namespace clinic
