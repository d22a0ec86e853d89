/*
 * Keeps a tree of placements: setters store local values and mark the node and its descendants
 * dirty, and world values are rebuilt only when something reads them. World setters convert their
 * argument through the parent's world values and end in the local setters, so a value that
 * compares equal to the stored one marks nothing. Moving a node to another parent also brings its
 * game object's active state in line with the new ancestors.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/GameObject.h"
#include "platform/base/Maths.h"
#include "platform/scene/Scene.h"

namespace clinic {

// Parent, children and cached world values are not copied: the new node starts detached and dirty,
// so its first world read computes from the copied local values.
Transform::Transform(const Transform& other, GameObject* owner)
    : Object(other),
      gameObject_(owner),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

// ---- Hierarchy ----

void Transform::Detach() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // Relies on a node with a parent being listed in that parent's children; erasing a failed find
  // would be undefined.
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
  MarkDirty();
}

// A node counts as a child of itself, which lets SetParent refuse the node itself as well as its
// descendants.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // World values must be read before Detach, while the old ancestors are still linked.
  const glm::vec3 worldPosition = position();
  const glm::quat worldRotation = rotation();
  const glm::vec3 worldScale = lossyScale();
  Detach();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  MarkDirty();
  if (worldPositionStays) {
    const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    SetPositionAndRotation(worldPosition, worldRotation);
    for (int i = 0; i < 3; ++i) {
      // Undoes the new parent's scale per axis: world scale 3 under parent scale 2 gives local
      // 1.5. An axis with almost no parent scale keeps the world value, avoiding a division by
      // zero.
      localScale_[i] = std::abs(parentScale[i]) > 1e-6f ? worldScale[i] / parentScale[i] : worldScale[i];
    }
    MarkDirty();
  }
  GameObject& o = *gameObject_;
  const bool wasActive = o.activeInHierarchy_;
  const bool nowActive = o.activeSelf_ && (!parent_ || parent_->gameObject().activeInHierarchy_);
  // The subtree is refreshed only when the new ancestors change the effective active state, and
  // not for an object already destroyed.
  if (wasActive != nowActive && !o.destroyed_) o.scene().RefreshSubtree(o);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // The range is taken after the erase, so the index means the final position. With children A, B,
  // C, moving A to 2 leaves B, C and inserts at the end; SetAsLastSibling passes 3, which is
  // clamped to 2.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(parent_ ? parent_->children_.size() : 0)); }

// Among children sharing a name, the first in sibling order wins and there is no backtracking if
// the rest of the path fails below it. An empty path gives nullptr.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : at->children_) {
      if (child->gameObject().name() == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

// ---- Local values ----

void Transform::MarkDirty() {
  // Invariant: below a dirty node everything is dirty, so the walk can stop there.
  // A node that is dirty has not been read since it last changed, so its count already
  // tells that.
  if (dirty_) return;
  dirty_ = true;
  ++changeCount_;
  ++changeEpoch_;
  // The walk visits each newly dirtied descendant, so a watched node is counted even when the
  // change was made on an unwatched ancestor.
  if (watchers_ != 0) ++watchedChangeEpoch_;
  for (Transform* child : children_) child->MarkDirty();
}

// Setting the value a node already has changes nothing, so it marks nothing: the node and
// everything below keep their world values, and watchers (physics) see no change to sync.
void Transform::SetLocalPosition(const glm::vec3& p) {
  if (p == localPosition_) return;
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& r) {
  // Normalized before comparing, so a rescaled form of the stored rotation is normally seen as no
  // change.
  const glm::quat n = glm::normalize(r);
  if (n == localRotation_) return;
  localRotation_ = n;
  MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  if (s == localScale_) return;
  localScale_ = s;
  MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const { return Maths::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(Maths::Euler(degrees)); }

// ---- World values ----

const glm::mat4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_) {
      // Reading the parent's matrix first also refreshes its worldRotation_, which the next line
      // uses directly. It leaves the parent clean before this node is, as MarkDirty's early stop
      // requires. A parent at x = 1 with scale 2 puts a child at local x = 3 at world x = 7.
      world_ = parent_->localToWorldMatrix() * local;
      worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    } else {
      world_ = local;
      worldRotation_ = localRotation_;
    }
    dirty_ = false;
  }
  return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

glm::quat Transform::rotation() const {
  // Called for its side effect of refreshing worldRotation_.
  localToWorldMatrix();
  return worldRotation_;
}

// Multiplies scales axis by axis up the parents, ignoring rotations between them.
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetPosition(const glm::vec3& p) {
  SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(const glm::quat& r) {
  // Cancels the parent's rotation, so that parent rotation times the stored local one gives r
  // again.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
  SetPosition(p);
  SetRotation(r);
}

glm::vec3 Transform::eulerAngles() const { return Maths::EulerAngles(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(Maths::Euler(degrees)); }

void Transform::SetForward(const glm::vec3& direction) {
  if (glm::length(direction) <= 1e-5f) return;
  SetRotation(Maths::LookRotation(direction, glm::vec3(0, 1, 0)));
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
  const glm::vec3 direction = worldPoint - position();
  if (glm::length(direction) <= 1e-5f) return;
  SetRotation(Maths::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const glm::vec3& worldUp) { LookAt(target.position(), worldUp); }

void Transform::Translate(const glm::vec3& delta, bool inWorldSpace) {
  // A local delta is turned by the node's rotation but not scaled.
  SetPosition(position() + (inWorldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool inWorldSpace) {
  const glm::quat q = Maths::Euler(eulerDegrees);
  if (inWorldSpace) {
    // Multiplying on the left turns about the world axes; on the right, below, about the node's
    // own.
    SetRotation(q * rotation());
  } else {
    SetLocalRotation(localRotation_ * q);
  }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  const glm::quat q = Maths::AngleAxis(degrees, axis);
  // Swings the offset from the point: 180 degrees about y around x = 1 takes x = 3 to x = -1.
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
  // With w = 0 the translation drops out, while rotation and scale still apply.
  return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}

}  // namespace clinic
