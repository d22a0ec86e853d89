#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace clinic {

// Dresses a figure of primitives (the parts SceneBuilder::Figure names) from short lists of
// colours, once, when the object wakes: every pooled copy of a patient draws its own shirt,
// trousers, skin and hair from the game's Random, so a seed gives the same crowd each run.
// An empty list leaves that part as authored. Nothing runs after the first frame.
class RandomOutfit : public ComponentOf<RandomOutfit> {
 public:
  // The figure to dress (the node holding "Body"); this object when unset.
  Ref<Transform> figure;
  std::vector<glm::vec4> shirts;    // "Body" and the sleeves of "LeftArm" and "RightArm"
  std::vector<glm::vec4> trousers;  // "LeftLeg" and "RightLeg"
  std::vector<glm::vec4> skins;     // "Head" and each arm's "Hand"
  std::vector<glm::vec4> hair;      // the head's "Hair"

  void Awake() override;
};

}  // namespace clinic
