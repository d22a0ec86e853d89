#pragma once

#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Object.h"

namespace clinic {

class GameObject;

// The placement of a game object in its scene hierarchy: parent, children, and the local
// position, rotation and scale relative to the parent. World values are derived through
// the parents and cached until something above changes.
//
// Axes: x right, y up, z forward (left-handed, as seen by the player's camera): forward is
// rotation × (0, 0, 1).
class Transform : public Object {
 public:
  GameObject& gameObject() const { return *gameObject_; }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Re-parents under `parent` (nullptr: the scene root). With `worldPositionStays` the world
  // placement is kept and the local values change; otherwise the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // The direct child of this name; "a/b" walks a path of direct children. nullptr if none.
  Transform* Find(std::string_view name) const;
  bool IsChildOf(const Transform& ancestor) const;
  Transform& root();

  // Local values.
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& r);
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // World values.
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& r);
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  // Turns so that forward is `direction` (a zero direction changes nothing).
  void SetForward(const glm::vec3& direction);
  void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
  void LookAt(const Transform& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  void Translate(const glm::vec3& delta, bool inWorldSpace = false);
  void Rotate(const glm::vec3& eulerDegrees, bool inWorldSpace = false);
  void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
  glm::vec3 TransformVector(const glm::vec3& v) const;

  // Goes up whenever this node's world placement may have changed (by its own values or an
  // ancestor's). Something that read the world values when the count was n may keep them
  // for as long as the count stays n (the physics world checks its colliders so).
  uint32_t changeCount() const { return changeCount_; }
  // The same for every node at once: unchanged means no node's placement has changed.
  static uint64_t changeEpoch() { return changeEpoch_; }
  // The same for the watched nodes only: unchanged means no watched node's placement has
  // changed. A node is watched while someone holds its world values (the physics world,
  // for its colliders' and bodies' nodes); Watch and Unwatch come in pairs.
  static uint64_t watchedChangeEpoch() { return watchedChangeEpoch_; }
  void Watch() { ++watchers_; }
  void Unwatch() { --watchers_; }

 private:
  friend class GameObject;
  friend class Scene;
  explicit Transform(GameObject* owner) : gameObject_(owner) {}
  Transform(const Transform& other, GameObject* owner);  // local values only

  void MarkDirty();
  void Detach();

  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_ = glm::identity<glm::quat>();
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 world_{1.0f};
  mutable glm::quat worldRotation_ = glm::identity<glm::quat>();
  mutable bool dirty_ = true;
  uint32_t changeCount_ = 0;
  uint32_t watchers_ = 0;
  static inline uint64_t changeEpoch_ = 0;
  static inline uint64_t watchedChangeEpoch_ = 0;
};

}  // namespace clinic
