#include "player/RandomOutfit.h"

#include <initializer_list>
#include <vector>

#include "platform/base/ContentError.h"
#include "platform/base/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace clinic {
namespace {

// One colour of `list`, drawn only when there is a choice to make.
const glm::vec4* Pick(const std::vector<glm::vec4>& list) {
  if (list.empty()) return nullptr;
  return &list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

// Colours the shapes on the parts of `body` found at `paths` (the node's own shapes only).
void Paint(const Transform& body, std::initializer_list<const char*> paths, const glm::vec4* colour) {
  if (!colour) return;
  std::vector<MeshRenderer*> shapes;
  for (const char* path : paths) {
    const Transform* part = *path ? body.Find(path) : &body;
    if (!part) continue;
    shapes.clear();
    part->gameObject().GetComponents(shapes);
    for (MeshRenderer* r : shapes) r->SetColor(*colour);
  }
}

}  // namespace

void RandomOutfit::Awake() {
  const Transform* root = figure.get() ? figure.get() : &transform();
  const Transform* body = root->Find("Body");
  if (!body) {
    ContentError::Report(gameObject().name(), "the outfit's figure has no Body");
    return;
  }
  // Always drawn in this order, so one seed dresses the same crowd.
  const glm::vec4* shirt = Pick(shirts);
  const glm::vec4* legs = Pick(trousers);
  const glm::vec4* skin = Pick(skins);
  const glm::vec4* hairColour = Pick(hair);
  Paint(*body, {"", "LeftArm", "RightArm"}, shirt);
  Paint(*body, {"LeftLeg", "RightLeg"}, legs);
  Paint(*body, {"Head", "LeftArm/Hand", "RightArm/Hand"}, skin);
  Paint(*body, {"Head/Hair"}, hairColour);
}

}  // namespace clinic
