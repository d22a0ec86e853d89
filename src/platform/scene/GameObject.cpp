/*
 * Builds, copies and tears down scene nodes, and tells the owning scene when a node's own active
 * flag flips or a component joins it.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Scene.h"

namespace clinic {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), transform_(this) { SetName(std::move(name)); }

// The keep-on-load and destroy flags are not copied, so a copy of a persistent or dying object
// starts with both off.
GameObject::GameObject(const GameObject& original, Scene& scene)
    : Object(original),
      scene_(&scene),
      transform_(original.transform_, this),
      tag_(original.tag_),
      layer_(original.layer_),
      activeSelf_(original.activeSelf_) {}

GameObject::~GameObject() {
  // Normally the scene frees children first; anything left becomes a root.
  for (Transform* child : transform_.children_) child->parent_ = nullptr;
  transform_.children_.clear();
  transform_.Detach();
  components_.clear();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Once destroyed, only the flag changes.
  if (!destroyed_) scene_->RefreshSubtree(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  // Taken before the move below empties the pointer; the component itself stays at the same
  // address.
  Component& c = *component;
  c.gameObject_ = this;
  components_.push_back(std::move(component));
  scene_->OnComponentAttached(*this, c);
}

}  // namespace clinic
