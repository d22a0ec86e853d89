#pragma once

#include <gtest/gtest.h>

#include <memory>

#include <glm/vec3.hpp>

#include "platform/base/Statics.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace clinic {

// A bare running game for the small screen and world feedback pieces: an empty scene,
// stepped a frame at a time at 60 a second.
class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Statics::ResetAll();
    AssetRegistry::Instance().Clear();
    engine = std::make_unique<Engine>();
  }
  void TearDown() override {
    engine.reset();
    AssetRegistry::Instance().Clear();
    Statics::ResetAll();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
  }
  void RunFor(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
  GameObject& Make(const char* name, glm::vec3 at = glm::vec3(0.0f)) {
    GameObject& o = engine->scene().CreateObject(name);
    o.transform().SetPosition(at);
    return o;
  }

  std::unique_ptr<Engine> engine;
};

}  // namespace clinic
