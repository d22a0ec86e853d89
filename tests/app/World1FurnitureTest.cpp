// The clinic's furniture is drawn by its models alone: no old plain shape is left drawing
// under a model, every bed wears its ward's blanket, and a patient in bed lies on the
// mattress rather than sunk into it or floating over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "AppTestSupport.h"

#include "content/FurnitureModels.h"
#include "content/SceneBuilder.h"
#include "content/Tuning.h"
#include "content/World1Pieces.h"
#include "customers/SitPoint.h"
#include "platform/animation/Animator.h"
#include "platform/base/Maths.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/GameObject.h"

namespace clinic {
namespace {

class FurnitureWorld : public apptest::FreshWorld {
 public:
  FurnitureWorld() : FreshWorld(0, {}) { Load(); }

  // The object at `path` ("Name" or "Name/Child/..."), active or not.
  GameObject* At(const std::string& path) {
    const size_t slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (GameObject* o : engine().scene().AllObjects(true)) {
      if (o->name() != root) continue;
      if (slash == std::string::npos) return o;
      if (Transform* child = o->transform().Find(path.substr(slash + 1))) return &child->gameObject();
    }
    return nullptr;
  }
};

TEST(World1FurnitureTest, EachPieceIsDrawnByItsModelAloneAndKeepsItsPlaceInPlay) {
  FurnitureWorld world;
  struct Case {
    const char* path;
    const Model& model;
  };
  const Case cases[] = {
      {"CheckInDesk/Counter", content::CheckInDeskModel()},
      {"CheckOutDesk/Counter", content::CheckOutDeskModel()},
      {"TrashCan", content::TrashCanModel()},
      {"Bed0", content::BedModel()},
      {"Bed7", content::BedModel()},
      {"Plate3", content::BedsideTableModel()},
      {"WardB/Content/Curtain", content::CurtainRailModel()},
      {"WardB/Content/Curtain/Cloth", content::CurtainDrapeModel()},
      {"LobbyPlanters/Planter", content::PlanterModel()},
      {"HealingGarden/Garden", content::HealingGardenModel()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    GameObject* o = world.At(c.path);
    ASSERT_NE(o, nullptr);
    const ModelRenderer* look = o->GetComponent<ModelRenderer>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->model, &c.model);
    EXPECT_EQ(o->GetComponent<MeshRenderer>(), nullptr) << "a plain shape still draws under the model";
  }
  // The cash stacks' mats: a model each, sized to its stack, and no flat box beside it.
  for (const char* path : {"Stack_Checkout/Mat", "Stack_BedA0/Mat", "Stack_BedC1/Mat"}) {
    SCOPED_TRACE(path);
    GameObject* mat = world.At(path);
    ASSERT_NE(mat, nullptr);
    const ModelRenderer* look = mat->GetComponent<ModelRenderer>();
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->model, nullptr);
    EXPECT_EQ(mat->GetComponent<MeshRenderer>(), nullptr);
  }
  EXPECT_NE(world.At("Stack_Checkout/Mat")->GetComponent<ModelRenderer>()->model,
            world.At("Stack_BedA0/Mat")->GetComponent<ModelRenderer>()->model)
      << "the check-out's larger stack lies on a larger mat";

  // What play uses stays: the bin's collider and mouth, the curtain's clips on the drape.
  GameObject* can = world.At("TrashCan");
  EXPECT_NE(can->GetComponent<CapsuleCollider>(), nullptr);
  EXPECT_NE(world.At("TrashCan/Mouth"), nullptr);
  for (ModelRenderer* r : world.engine().scene().FindObjectsOfType<ModelRenderer>(true)) {
    EXPECT_NE(r->model, nullptr) << r->gameObject().name() << " shows no model";
  }
}

TEST(World1FurnitureTest, EachWardDressesItsBedsInItsOwnBlanket) {
  FurnitureWorld world;
  // The bed model's blanket takes the renderer's tint 0.
  const std::vector<Model::Part>& parts = content::BedModel().parts();
  EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [](const Model::Part& p) { return p.tint == 0; }));

  std::vector<glm::vec4> blankets;
  for (int i = 0; i < 8; ++i) {
    GameObject* bed = world.At("Bed" + std::to_string(i));
    ASSERT_NE(bed, nullptr) << i;
    blankets.push_back(bed->GetComponent<ModelRenderer>()->tints[0]);
    EXPECT_LT(blankets.back().x + blankets.back().y + blankets.back().z, 2.9f)
        << "bed " << i << " has a white blanket on its white sheet";
  }
  // Wards A (beds 0–2), B (3–5) and C (6–7).
  EXPECT_EQ(blankets[0], blankets[2]);
  EXPECT_EQ(blankets[3], blankets[5]);
  EXPECT_EQ(blankets[6], blankets[7]);
  EXPECT_NE(blankets[0], blankets[3]);
  EXPECT_NE(blankets[3], blankets[6]);
  EXPECT_NE(blankets[0], blankets[6]);
}

// The world-space height of the lowest point of a box-like shape `r` (size about its offset).
float Bottom(const MeshRenderer& r) {
  const glm::mat4& m = r.transform().localToWorldMatrix();
  const glm::vec3 centre(m * glm::vec4(r.offset, 1.0f));
  float half = 0.0f;
  for (int axis = 0; axis < 3; ++axis) half += std::abs(m[axis][1]) * r.size[axis] * 0.5f;
  return centre.y - half;
}

TEST(World1FurnitureTest, APatientInBedLiesOnTheMattress) {
  FurnitureWorld world;
  content::SceneBuilder b(world.engine().scene());
  // A patient laid on a bed as the eating behaviour lays one: at the bed's point, facing its
  // head, in the "Eat" pose.
  GameObject* bed = world.At("Bed1");
  ASSERT_NE(bed, nullptr);
  const SitPoint& seat = *bed->GetComponent<SitPoint>();
  GameObject& patient = b.Object("Patient", seat.position(), Maths::LookRotation(-seat.forward()));
  Animator& anim = content::PosedFigure(b, patient, content::kFigureLooks.patient);
  anim.SetBool("Eat", true);
  for (int i = 0; i < 3; ++i) world.engine().Frame(1.0 / 60);

  // The surface under the torso: the top of the highest bed part beneath its middle.
  const Transform* body = patient.transform().Find("Body");
  ASSERT_NE(body, nullptr);
  const MeshRenderer* torso = body->gameObject().GetComponent<MeshRenderer>();
  ASSERT_NE(torso, nullptr);
  const glm::mat4& tm = torso->transform().localToWorldMatrix();
  const glm::vec3 middle = glm::inverse(bed->transform().localToWorldMatrix()) * (tm * glm::vec4(torso->offset, 1.0f));
  float surface = 0.0f;
  for (const Model::Part& p : content::BedModel().parts()) {
    if (std::abs(middle.x - p.offset.x) <= p.size.x * 0.5f && std::abs(middle.z - p.offset.z) <= p.size.z * 0.5f) {
      surface = std::max(surface, p.offset.y + p.size.y * 0.5f);
    }
  }
  const float bottom = Bottom(*torso) - bed->transform().position().y;
  EXPECT_NEAR(bottom, surface, 0.04f) << "the patient's back at " << bottom << ", the bedding's top at " << surface;
  EXPECT_GE(surface, content::kBedMattressTop) << "the torso lies over the mattress";
}

}  // namespace
}  // namespace clinic
