// The characters of world 1 are told apart by their clothes: the player's teal scrubs are
// nobody else's, and each patient of the pool is dressed from the seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <glm/vec4.hpp>

#include "content/Content.h"
#include "content/Tuning.h"
#include "core/LevelLoad.h"
#include "core/PooledMonobehaviour.h"
#include "customers/CharSwap.h"
#include "platform/base/Random.h"
#include "platform/base/Statics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "player/FigurePose.h"
#include "player/RandomOutfit.h"

namespace clinic {
namespace {

bool Near(const glm::vec4& a, const glm::vec4& b) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(a[i] - b[i]) > 0.06f) return false;
  }
  return true;
}

// The colours of the shapes on one part of a figure (the node's own shapes).
std::vector<glm::vec4> PartColours(const Transform& figure, const char* path) {
  std::vector<glm::vec4> out;
  const Transform* part = figure.Find(path);
  if (!part) return out;
  std::vector<MeshRenderer*> shapes;
  part->gameObject().GetComponents(shapes);
  for (const MeshRenderer* r : shapes) out.push_back(r->GetColor());
  return out;
}

// What a patient wears: shirt, trousers, skin, hair.
using Dress = std::tuple<glm::vec4, glm::vec4, glm::vec4, glm::vec4>;
Dress DressOf(const Transform& figure) {
  const auto first = [&](const char* path) {
    const std::vector<glm::vec4> c = PartColours(figure, path);
    return c.empty() ? glm::vec4(-1.0f) : c.front();
  };
  return {first("Body"), first("Body/LeftLeg"), first("Body/Head"), first("Body/Head/Hair")};
}

class World1LooksTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  void TearDown() override {
    engine.reset();
    Prefs::SetStore(nullptr);
    Statics::ResetAll();
  }
  void Fresh() {
    engine.reset();
    Statics::ResetAll();
    store = PreferenceStore::InMemory();
    Prefs::SetStore(store.get());
    content::RegisterAll();
  }
  // A first launch with `seed` (the intro's actors are on stage), and the patients' and the
  // zombie's pools made as the first arrival would make them.
  void Launch(uint64_t seed) {
    Random::InitState(seed);
    engine = std::make_unique<Engine>();
    engine->SetSceneList(content::SceneList());
    ASSERT_TRUE(engine->LoadScene(LevelLoad::StartScene));
    engine->Frame(1.0 / 60);
    for (const char* kind : {"Customer", "Zombie"}) {
      GameObject* t = AssetRegistry::Instance().FindTemplate(kind);
      ASSERT_NE(t, nullptr) << kind;
      t->GetComponent<PooledMonobehaviour>()->PreLoad();
    }
  }
  // Every patient of the pool, in the order the pool made them.
  std::vector<Dress> Patients() {
    std::vector<Dress> out;
    for (RandomOutfit* o : engine->scene().FindObjectsOfType<RandomOutfit>(true)) {
      if (o->GetComponent<CharSwap>() || !o->figure.get()) continue;  // the zombie's person
      out.push_back(DressOf(*o->figure.get()));
    }
    return out;
  }

  std::unique_ptr<PreferenceStore> store;
  std::unique_ptr<Engine> engine;
};

TEST_F(World1LooksTest, ThePlayersScrubsAreWornByNoOtherFigure) {
  Launch(7);
  GameObject* player = engine->scene().Find("Player");
  ASSERT_NE(player, nullptr);
  const Transform* own = player->transform().Find("Figure");
  ASSERT_NE(own, nullptr);
  std::vector<glm::vec4> scrubs;
  for (const char* part : {"Body", "Body/LeftArm", "Body/RightArm", "Body/LeftLeg", "Body/RightLeg", "Body/Head/Cap"}) {
    const std::vector<glm::vec4> c = PartColours(*own, part);
    ASSERT_FALSE(c.empty()) << "the player's figure has no " << part;
    scrubs.insert(scrubs.end(), c.begin(), c.end());
  }

  std::set<std::string> seen;
  int figures = 0;
  for (FigurePose* pose : engine->scene().FindObjectsOfType<FigurePose>(true)) {
    if (pose->transform().IsChildOf(player->transform())) continue;
    ++figures;
    const Transform* root = &pose->transform();
    while (root->parent()) root = root->parent();
    seen.insert(root->gameObject().name());
    std::vector<MeshRenderer*> shapes;
    pose->gameObject().GetComponentsInChildren(shapes, true);
    for (const MeshRenderer* r : shapes) {
      for (const glm::vec4& s : scrubs) {
        EXPECT_FALSE(Near(r->GetColor(), s))
            << pose->gameObject().name() << "/" << r->gameObject().name() << " (under " << root->gameObject().name()
            << ") wears the player's colour";
      }
    }
  }
  // The actors of the intro, the clerk, the nurses, the pooled patients and the zombie's two
  // models were all compared.
  EXPECT_GE(figures, 2 + 1 + 1 + 8 + 2);
  for (const char* who : {"Customer", "Zombie"}) {
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const std::string& n) { return n.find(who) != n.npos; }))
        << "no " << who << " among " << seen.size() << " figures' roots";
  }
}

TEST_F(World1LooksTest, PatientsAreDressedVariedlyFromTheSeedAndAgainAlikeOnTheSameSeed) {
  Launch(42);
  const std::vector<Dress> first = Patients();
  ASSERT_EQ(first.size(), 8u) << "one dress per pooled patient";
  std::vector<glm::vec4> shirts;
  for (const Dress& d : first) {
    const glm::vec4 shirt = std::get<0>(d);
    if (std::none_of(shirts.begin(), shirts.end(), [&](const glm::vec4& s) { return s == shirt; })) {
      shirts.push_back(shirt);
    }
  }
  EXPECT_GE(shirts.size(), 3u) << "the patients wear at least three different shirts";
  std::set<std::tuple<float, float, float>> skins;
  for (const Dress& d : first) skins.insert({std::get<2>(d).x, std::get<2>(d).y, std::get<2>(d).z});
  EXPECT_GE(skins.size(), 2u) << "and not all one skin tone";

  Fresh();
  Launch(42);
  EXPECT_EQ(Patients(), first) << "the same seed dresses the same crowd";

  Fresh();
  Launch(43);
  EXPECT_NE(Patients(), first) << "another seed, another crowd";
}

}  // namespace
}  // namespace clinic

namespace clinic {
namespace {

// Every look of the game, the staff to be hired among them, keeps the player's teal to the
// player, and the staff are told apart from each other by their tops.
TEST(FigureLooksTest, EveryLookButThePlayersStaysClearOfTealAndStaffTopsDiffer) {
  using content::FigureLook;
  const auto& l = content::kFigureLooks;
  const auto colours = [](const FigureLook& look) {
    std::vector<glm::vec4> c{look.top, look.trousers, look.skin};
    for (const auto& extra : {look.hair, look.cap, look.capMark, look.coat, look.badge, look.tears}) {
      if (extra) c.push_back(*extra);
    }
    return c;
  };
  const std::pair<const char*, const FigureLook*> others[] = {
      {"doctor", &l.doctor},   {"clerk", &l.clerk},     {"nurse", &l.nurse},     {"zombie", &l.zombie},
      {"patient", &l.patient}, {"cashier", &l.cashier}, {"stocker", &l.stocker}, {"carrier", &l.carrier},
      {"cleaner", &l.cleaner}};
  for (const auto& [name, look] : others) {
    for (const glm::vec4& c : colours(*look)) {
      for (const glm::vec4& p : {l.player.top, l.player.trousers, *l.player.cap}) {
        EXPECT_FALSE(Near(c, p)) << name << " wears the player's colour";
      }
    }
  }
  const FigureLook* staff[] = {&l.cashier, &l.stocker, &l.carrier, &l.cleaner, &l.clerk, &l.nurse, &l.doctor};
  for (size_t i = 0; i < std::size(staff); ++i) {
    for (size_t j = i + 1; j < std::size(staff); ++j) {
      EXPECT_FALSE(Near(staff[i]->top, staff[j]->top)) << "staff looks " << i << " and " << j << " share a top";
    }
  }
}

}  // namespace
}  // namespace clinic
