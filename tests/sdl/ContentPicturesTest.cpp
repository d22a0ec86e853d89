// The game's own pictures: the icons drawn by code, and the intro's speech bubbles that
// use them.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/Content.h"
#include "content/Icons.h"
#include "core/LevelLoad.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/interface/Canvas.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/interface/Image.h"
#include "platform/render/ImageLibrary.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/base/Statics.h"
#include "platform/interface/Text.h"

namespace clinic {
namespace {

// Must name each registered icon exactly once: one test compares the number of sprites in the
// registry with the length of this list, now 24.
const char* const kPictures[] = {"Cash", "Gem",     "Wood", "Aloe",  "Gauze", "Herb",     "Vial",        "Bandage",
                                 "Pill", "Syrup",   "Waste", "Litter", "Particle", "SpeechBubble", "RoundPanel", "PadRing",
                                 "Sick", "Hurt",    "Fever", "Happy",  "Relieved", "Spare",    "Bed",  "Arrow"};

class ContentPicturesTest : public ::testing::Test {
 protected:
  // Icons and sprites live in global registries, so they are cleared on both sides of a test;
  // otherwise leftovers would upset the sprite count and the check that registration starts from
  // nothing.
  void SetUp() override { Statics::ResetAll(); }
  void TearDown() override { Statics::ResetAll(); }
};

// Every picture is a shape on a clear ground (some of it opaque, some clear), no two alike,
// each reachable as a sprite whose image is in the library.
TEST_F(ContentPicturesTest, EveryPictureIsAShapeOfItsOwn) {
  content::RegisterIcons();
  std::set<std::vector<uint8_t>> seen;
  for (const char* name : kPictures) {
    const Sprite* sprite = content::IconSprite(name);
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_EQ(sprite->name(), std::string(name) + "Icon");
    const ImageLibrary::Picture* picture = ImageLibrary::Instance().Find(sprite->image);
    ASSERT_NE(picture, nullptr) << name;
    int opaque = 0, clear = 0;
    // Starts at byte 3 and steps by 4 to read just the alpha of each RGBA pixel. Values from 1 to
    // 200, such as soft edges, count as neither opaque nor clear.
    for (size_t i = 3; i < picture->rgba.size(); i += 4) {
      opaque += picture->rgba[i] > 200 ? 1 : 0;
      clear += picture->rgba[i] == 0 ? 1 : 0;
    }
    const int pixels = picture->width * picture->height;
    // Particle is excused from the opaque share but still needs its clear pixels. For a picture of
    // 64 × 64 the limits would be more than 409 opaque and more than 204 clear.
    if (std::string(name) != "Particle") {
      EXPECT_GT(opaque, pixels / 10) << name;
    }
    EXPECT_GT(clear, pixels / 20) << name;
    // insert reports false when the same bytes are already in the set, so this catches exact
    // copies, not pictures that merely resemble each other.
    EXPECT_TRUE(seen.insert(picture->rgba).second) << name << " looks like another picture";
  }
  EXPECT_EQ(content::IconSprite("Particle")->image, ParticleSystem::kImage) << "what every particle system draws";
  EXPECT_EQ(content::IconSprite("NoSuchThing"), nullptr);
}

TEST_F(ContentPicturesTest, RegisteringAgainKeepsThePicturesAndSprites) {
  content::RegisterIcons();
  // Copied as a number before the second registration, so a repaint that raised the version would
  // show as a difference.
  const uint64_t version = ImageLibrary::Instance().Find("icon_Pill")->version;
  const Sprite* sprite = content::IconSprite("Pill");
  content::RegisterIcons();
  EXPECT_EQ(ImageLibrary::Instance().Find("icon_Pill")->version, version);
  // The same address has to come back, because images hold on to sprites by reference.
  EXPECT_EQ(content::IconSprite("Pill"), sprite);
  EXPECT_EQ(AssetRegistry::Instance().All<Sprite>().size(), std::size(kPictures));
  // After a reset the first request paints them again.
  Statics::ResetAll();
  // Asks for the sprite before looking in the library, as this request is what registers the icons
  // again; RegisterIcons is not called after the reset.
  ASSERT_NE(content::IconSprite("Pill"), nullptr);
  EXPECT_NE(ImageLibrary::Instance().Find("icon_Pill"), nullptr);
}

// The intro's lines are bubbles over the speakers' heads: world-space panels that walk with
// them, with the bubble picture and the line's words.
TEST_F(ContentPicturesTest, IntroLinesAreBubblesOverTheSpeakers) {
  // Declared outside the engine's block so that the store outlives the engine and the scene that
  // may read preferences.
  std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();
  Prefs::SetStore(store.get());
  content::RegisterAll();
  {
    Engine engine;
    // Set before loading, since LoadScene looks the start scene up by name in this list.
    engine.SetSceneList(content::SceneList());
    ASSERT_TRUE(engine.LoadScene(LevelLoad::StartScene));
    for (const auto& [line, speaker, words] :
         {std::tuple{"PatientLine", "Patient", "Is the clinic open?"}, std::tuple{"DoctorLine", "Doctor", "set it up!"}}) {
      GameObject* who = engine.scene().Find(speaker);
      ASSERT_NE(who, nullptr) << speaker;
      Transform* node = who->transform().Find(line);
      ASSERT_NE(node, nullptr) << line << " hangs on " << speaker;
      GameObject* bubble = &node->gameObject();
      EXPECT_FALSE(bubble->activeSelf()) << "shown only while its line plays";
      const Canvas* canvas = bubble->GetComponent<Canvas>();
      ASSERT_NE(canvas, nullptr) << line;
      EXPECT_TRUE(canvas->worldSpace());
      EXPECT_TRUE(canvas->faceCamera);
      EXPECT_GT(bubble->transform().localPosition().y, 1.8f) << "above the head";
      // The true includes inactive objects. The bubble is switched off at this point, so a plain
      // search would pass over its image and text.
      const Image* shape = bubble->GetComponentInChildren<Image>(true);
      ASSERT_NE(shape, nullptr);
      ASSERT_NE(shape->sprite.get(), nullptr);
      EXPECT_NE(ImageLibrary::Instance().Find(shape->sprite->image), nullptr) << "the bubble picture exists";
      const Text* text = bubble->GetComponentInChildren<Text>(true);
      ASSERT_NE(text, nullptr);
      std::string said = text->text;
      // Line breaks in the bubble become spaces, so "Is the clinic\nopen?" still contains "Is the
      // clinic open?" wherever the text is wrapped.
      for (char& c : said) c = c == '\n' ? ' ' : c;
      EXPECT_NE(said.find(words), std::string::npos) << said;
    }
  }
  // Detaches the store before the local pointer destroys it at the end of the test, so Prefs is
  // not left pointing at freed memory.
  Prefs::SetStore(nullptr);
}

}  // namespace
}  // namespace clinic
