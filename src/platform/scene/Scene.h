#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/InvokeQueue.h"
#include "platform/scene/Ref.h"
#include "platform/scene/RoutineScheduler.h"

namespace clinic {

// The objects of the running game, with their per-frame lists, routines and delayed
// calls. A dormant scene is a store of templates: its components never run.
class Scene {
 public:
  explicit Scene(bool dormant = false);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();  // destroys every object (OnDisable, then OnDestroy)

  bool dormant() const { return dormant_; }

  GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);

  // Building: between BeginBuild and EndBuild no component is awakened, so content can set
  // every authored field first; EndBuild awakens and enables what was built, in creation
  // order. Builds nest.
  void BeginBuild();
  void EndBuild();
  bool building() const { return buildDepth_ > 0; }

  // A deep copy of `original` (which may live in another scene, e.g. a template store):
  // the whole subtree with every component and its authored fields; references inside the
  // copied tree point at the copies. Awake and OnEnable have run when it returns (unless a
  // build is in progress). The copy keeps the original's local values under `parent`, or
  // is placed at the given world position and rotation.
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  template <class T>
  T& Instantiate(const T& originalComponent, Transform* parent = nullptr) {
    return CopyOf(originalComponent, Instantiate(originalComponent.gameObject(), parent));
  }

  // Destroy takes effect at the end of the frame; DestroyImmediate at once. Either runs
  // OnDisable and OnDestroy, drops routines and delayed calls, and frees the objects, after
  // which references to them read as empty.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  void DestroyImmediate(GameObject& object);
  void DestroyImmediate(Component& component);

  // Destroys every object, or every object but the scene roots marked dontDestroyOnLoad.
  void Clear(bool keepPersistent = false);

  // Queries over the live objects, in creation order.
  GameObject* Find(std::string_view name) const;  // active objects only
  GameObject* FindWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (!o || o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
      if (!o || o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      o->GetComponents(out);
    }
    return out;
  }
  // Every live object, in creation order.
  std::vector<GameObject*> AllObjects(bool includeInactive = false) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
      if (o && !o->destroyed_ && (includeInactive || o->activeInHierarchy_)) out.push_back(o.get());
    }
    return out;
  }
  size_t objectCount() const { return liveObjects_; }

  RoutineScheduler& routines() { return routines_; }
  InvokeQueue& invokes() { return invokes_; }

  // ---- Driven by the engine's frame (see Engine.cpp for the order). ----
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void RunDelayedCalls() { invokes_.RunDue(); }
  void FlushDestroyed();
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;

  enum List { kUpdateList = 0, kFixedList = 1, kLateList = 2 };
  struct ComponentList {
    std::vector<Component*> items;
    size_t holes = 0;
    bool iterating = false;
  };

  template <class T>
  static T& CopyOf(const T& originalComponent, GameObject& copy);

  GameObject& InstantiateCopy(const GameObject& original, Transform* parent, const glm::vec3* position,
                              const glm::quat* rotation);
  GameObject& Adopt(std::unique_ptr<GameObject> object, Transform* parent, bool keepLocal);
  void OnComponentAttached(GameObject& object, Component& component);
  // Brings a component's enabled state in line with its object: Awake, OnEnable, OnDisable.
  void Reconcile(Component& component);
  // Recomputes activeInHierarchy for a subtree and reconciles its components.
  void RefreshSubtree(GameObject& root);
  void Collect(GameObject& root, std::vector<Ref<GameObject>>& out);
  std::vector<Ref<GameObject>>& Scratch();
  void ReleaseScratch();

  void QueueStart(Component& c);
  void Enlist(Component& c);
  void Delist(Component& c);
  template <class Fn>
  void RunList(List which, Fn call);
  template <class Fn>
  void Broadcast(Fn call);
  void ForgetComponent(Component& c);

  bool dormant_;
  int buildDepth_ = 0;
  uint64_t nextSeq_ = 0;
  std::vector<std::unique_ptr<GameObject>> objects_;
  size_t liveObjects_ = 0;
  size_t objectHoles_ = 0;
  std::vector<Ref<GameObject>> awakenPending_;
  // Weak, so a component destroyed while it waits simply drops out.
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Component*> startBatch_;
  ComponentList lists_[3];
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::deque<std::vector<Ref<GameObject>>> scratch_;  // a deque: nested users keep their vector
  size_t scratchDepth_ = 0;
  RoutineScheduler routines_;
  InvokeQueue invokes_;
};

template <class T>
T& Scene::CopyOf(const T& originalComponent, GameObject& copy) {
  const auto& originals = originalComponent.gameObject().components();
  for (size_t i = 0; i < originals.size(); ++i) {
    if (originals[i].get() == &originalComponent) return static_cast<T&>(*copy.components()[i]);
  }
  return *copy.GetComponent<T>();
}

}  // namespace clinic
