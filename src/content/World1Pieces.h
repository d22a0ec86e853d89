#pragma once

#include <initializer_list>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/Assets.h"
#include "content/SceneBuilder.h"
#include "content/World1Places.h"
#include "platform/animation/AnimationClip.h"
#include "core/ScriptableProperty.h"
#include "platform/scene/AssetRegistry.h"
#include "production/HoarderType.h"

// Pieces world 1 is assembled from: labels over things, piles with their serving zones,
// cash stacks.
namespace clinic {
class Animator;
class CashStack;
class Image;
class ItemHoarder;
class Sprite;
class Text;
}  // namespace clinic

namespace clinic::content {

// The component `T` of the template named `name`; a missing one is a loud content error.
template <class T>
T& Template(const char* name) {
  GameObject* t = AssetRegistry::Instance().FindTemplate(name);
  T* c = t ? t->GetComponent<T>() : nullptr;
  if (!c) MissingAsset(name);
  return *c;
}

// A small world-space panel, always square to the camera, `offset` from `parent`'s
// origin: `text` over `width` × `height` canvas units on a pale rounded backdrop, with
// `icon` on its left when given.
//
// Sizes: a label is kLabelWorldScale metres per canvas unit; at kLabelFontSize its digits
// stand about 17 pixels high on a 540 × 960 screen from the game camera at its usual
// distance (16 at the least for every label in the world).
inline constexpr float kLabelWorldScale = 0.01f;
inline constexpr int kLabelFontSize = 52;
struct Label {
  Text& text;
  Image* icon = nullptr;
};
Label WorldLabel(SceneBuilder& b, GameObject& parent, std::string name, std::string text, glm::vec3 offset,
                 float width = 200.0f, float height = 76.0f, int fontSize = kLabelFontSize,
                 glm::vec4 color = {0.15f, 0.15f, 0.2f, 1}, const Sprite* icon = nullptr);

struct PileSpec {
  const places::PilePlace& place;
  const char* kind;
  ScriptableProperty<int> capacity;
  glm::ivec3 cells;
  glm::vec3 cell;
  HoarderType registry;
  enum class Serve { Fill, Empty } serve;
  bool ignoreWorker = false;
  glm::vec3 workerLocalPos{0.0f, 0.0f, -1.3f};
  bool stand = true;  // a low table under the pile
};
// A pile with its serving zone, its filler or emptier and its count label.
ItemHoarder& Pile(SceneBuilder& b, GameObject& parent, const PileSpec& s);

// A figure on `figure` (SceneBuilder::Figure) that moves: the characters' animation set on
// an Animator, and the walk, hold, lying and idle poses read from it. `hunch` leans it.
Animator& PosedFigure(SceneBuilder& b, GameObject& figure, const FigureLook& look, float hunch = 0.0f);

// A clip that scales a node from `from` to `to` over `seconds`, easing in and out, on the
// given axes (all three unless told).
AnimationClip ScaleClip(std::string name, float from, float to, float seconds,
                        std::initializer_list<AnimationClip::Property> axes = {AnimationClip::Property::ScaleX,
                                                                               AnimationClip::Property::ScaleY,
                                                                               AnimationClip::Property::ScaleZ});

// A saved cash stack whose grid starts at `corner`, with its collecting zone and mat.
CashStack& Stack(SceneBuilder& b, GameObject& parent, std::string name, const std::string& key, glm::vec3 corner,
                 glm::ivec3 cells, glm::vec3 cell, float depleteRate, bool hasCapacity);

}  // namespace clinic::content
