/*
 * Owns the game objects and drives their components from Awake to OnDestroy. Changes of state go
 * through Reconcile, which compares what a component should be with its live_ flag and fires the
 * callbacks that close the gap. A component that goes live waits for RunStarts, then sits in the
 * per-frame lists that RunList walks. Callbacks can change the scene under a running loop, so
 * removals leave null holes that are closed later, and Destroy just queues work for
 * FlushDestroyed.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cassert>

#include "platform/scene/CloneContext.h"

namespace clinic {

// In a dormant scene Reconcile returns at once, so its components get no Awake, OnEnable or Start.
Scene::Scene(bool dormant) : dormant_(dormant) {}

Scene::~Scene() { Clear(false); }

// ---- Objects ----

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  return Adopt(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))), parent, true);
}

// Takes ownership and records the object's position in objects_, which DestroyImmediate later uses
// to free it. No callback of its components is run here.
GameObject& Scene::Adopt(std::unique_ptr<GameObject> object, Transform* parent, bool keepLocal) {
  assert(!parent || &parent->gameObject().scene() == this);
  GameObject& o = *object;
  o.sceneIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  ++liveObjects_;
  if (parent) {
    if (keepLocal) {
      o.transform_.parent_ = parent;
      parent->children_.push_back(&o.transform_);
      o.transform_.MarkDirty();
    } else {
      o.transform_.SetParent(parent, true);
    }
  }
  const Transform* p = o.transform_.parent_;
  o.activeInHierarchy_ = o.activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  return o;
}

void Scene::OnComponentAttached(GameObject& object, Component& component) {
  component.creationSeq_ = nextSeq_++;
  // A pending object is already due for a refresh that will reach this component too.
  if (dormant_ || object.awakenPending_) return;
  if (building()) {
    object.awakenPending_ = true;
    awakenPending_.push_back(Ref<GameObject>(&object));
    return;
  }
  Reconcile(component);
}

void Scene::BeginBuild() { ++buildDepth_; }

void Scene::EndBuild() {
  assert(buildDepth_ > 0);
  // Nested builds awaken nothing; the outermost EndBuild handles what they all queued.
  if (--buildDepth_ > 0) return;
  for (size_t i = 0; i < awakenPending_.size(); ++i) {
    GameObject* root = awakenPending_[i].get();
    if (!root || root->destroyed_) continue;
    auto& subtree = Scratch();
    Collect(*root, subtree);
    // Cleared for the whole subtree first, because Reconcile refuses to wake anything on a pending
    // object. A child queued separately is refreshed again later, which finds nothing left to do.
    for (auto& r : subtree) r->awakenPending_ = false;
    ReleaseScratch();
    RefreshSubtree(*root);
  }
  awakenPending_.clear();
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
  return InstantiateCopy(original, parent, nullptr, nullptr);
}

GameObject& Scene::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
  return InstantiateCopy(original, parent, &position, &rotation);
}

GameObject& Scene::InstantiateCopy(const GameObject& original, Transform* parent, const glm::vec3* position,
                                   const glm::quat* rotation) {
  auto& originals = Scratch();
  Collect(const_cast<GameObject&>(original), originals);
  GameObject* rootCopy = nullptr;
  {
    // Identities are reserved for the whole subtree before anything is copied, so a reference to a
    // sibling that has no copy yet already maps to the copy's handle. References to objects
    // outside the subtree keep their target.
    CloneContext context;
    for (auto& r : originals) {
      context.Reserve(*r);
      context.Reserve(r->transform_);
      for (const auto& c : r->components_) {
        if (!c->destroyed_) context.Reserve(*c);
      }
    }
    for (auto& r : originals) {
      GameObject* o = r.get();
      auto copy = std::unique_ptr<GameObject>(new GameObject(*o, *this));
      // Holds back Awake until every object and component of the copy is in place.
      copy->awakenPending_ = !dormant_;
      Transform* copyParent = parent;
      if (o != &original) {
        // Collect lists parents before children, so the parent's copy exists by now.
        copyParent = static_cast<Transform*>(Object::Resolve(context.Map(o->transform_.parent_->handle())));
      }
      GameObject& placed = Adopt(std::move(copy), copyParent, true);
      if (o == &original) {
        rootCopy = &placed;
        if (position) placed.transform_.SetPositionAndRotation(*position, *rotation);
      }
    }
    for (auto& r : originals) {
      auto* copy = static_cast<GameObject*>(Object::Resolve(context.Map(r->handle())));
      for (const auto& c : r->components_) {
        if (c->destroyed_) continue;
        // A component whose Clone returns null is left out; its reserved handle goes back when the
        // context closes.
        if (auto clone = c->Clone()) copy->Attach(std::move(clone));
      }
    }
  }
  // The context is closed before any Awake below runs, so references copied there are not
  // remapped.
  ReleaseScratch();
  if (!dormant_) {
    if (building()) {
      awakenPending_.push_back(Ref<GameObject>(rootCopy));
    } else {
      auto& copies = Scratch();
      Collect(*rootCopy, copies);
      for (auto& r : copies) r->awakenPending_ = false;
      ReleaseScratch();
      RefreshSubtree(*rootCopy);
    }
  }
  return *rootCopy;
}

// ---- Enabled state ----

void Scene::Reconcile(Component& c) {
  if (dormant_) return;
  GameObject& o = *c.gameObject_;
  // A lambda because it is asked again after Awake, which may have deactivated or destroyed the
  // object.
  auto canRun = [&] { return !c.destroyed_ && !o.destroyed_ && !o.awakenPending_ && o.activeInHierarchy_; };
  if (!c.awakened_ && canRun()) {
    c.awakened_ = true;
    c.Awake();
  }
  const bool shouldLive = c.awakened_ && c.enabled_ && canRun();
  if (shouldLive && !c.live_) {
    // Set before the callbacks, so a nested Reconcile sees the new state and does not enable
    // twice. The second test of live_ catches an OnEnable that switched the component off again.
    c.live_ = true;
    c.SubscribeWhileEnabled();
    c.OnEnable();
    if (c.live_) {
      if (c.started_) {
        Enlist(c);
      } else {
        QueueStart(c);
      }
    }
  } else if (!shouldLive && c.live_) {
    c.live_ = false;
    Delist(c);
    c.DropWhileEnabled();
    c.OnDisable();
  }
  // Disabling just the component leaves its routines running; an inactive or destroyed object
  // stops them.
  if (c.routineCount_ > 0 && (!o.activeInHierarchy_ || o.destroyed_ || c.destroyed_)) routines_.StopAll(c);
}

void Scene::RefreshSubtree(GameObject& root) {
  auto& subtree = Scratch();
  Collect(root, subtree);
  // All the flags are settled, each parent before its children, before the first callback can read
  // them.
  for (auto& r : subtree) {
    GameObject* g = r.get();
    const Transform* p = g->transform_.parent_;
    g->activeInHierarchy_ = g->activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  }
  if (!dormant_) {
    for (auto& r : subtree) {
      GameObject* g = r.get();
      if (!g) continue;
      // The size is read anew each round because a callback may attach components.
      for (size_t i = 0; i < g->components_.size(); ++i) Reconcile(*g->components_[i]);
    }
  }
  ReleaseScratch();
}

void Scene::Collect(GameObject& root, std::vector<Ref<GameObject>>& out) {
  // Depth first, parents before children, children in sibling order.
  out.push_back(Ref<GameObject>(&root));
  for (Transform* child : root.transform_.children_) Collect(child->gameObject(), out);
}

std::vector<Ref<GameObject>>& Scene::Scratch() {
  // Each nesting level gets its own vector, so an Awake that instantiates something cannot
  // overwrite the list its caller is walking. Every call needs a matching ReleaseScratch,
  // innermost first.
  if (scratchDepth_ == scratch_.size()) scratch_.emplace_back();
  auto& v = scratch_[scratchDepth_++];
  v.clear();
  return v;
}

void Scene::ReleaseScratch() { --scratchDepth_; }

// ---- Per-frame lists ----

void Scene::QueueStart(Component& c) {
  // Stays set while the component waits in the batch, so switching it off and on again does not
  // queue it twice.
  if (c.startQueued_) return;
  c.startQueued_ = true;
  pendingStart_.push_back(Ref<Component>(&c));
}

void Scene::Enlist(Component& c) {
  const uint8_t mask = c.CallbackMask();
  for (int l = 0; l < 3; ++l) {
    // Bit l of the mask selects lists_[l]: a mask of 5 enlists in lists 0 and 2. An index of -1
    // means not listed.
    if (!(mask & (1 << l)) || c.listIndex_[l] >= 0) continue;
    c.listIndex_[l] = static_cast<int32_t>(lists_[l].items.size());
    lists_[l].items.push_back(&c);
  }
}

void Scene::Delist(Component& c) {
  for (int l = 0; l < 3; ++l) {
    if (c.listIndex_[l] < 0) continue;
    // Nulled instead of erased, since RunList may be walking the list and other components store
    // their positions in it.
    lists_[l].items[static_cast<size_t>(c.listIndex_[l])] = nullptr;
    ++lists_[l].holes;
    c.listIndex_[l] = -1;
  }
}

template <class Fn>
void Scene::RunList(List which, Fn call) {
  ComponentList& list = lists_[which];
  list.iterating = true;
  const size_t n = list.items.size();  // components enlisted meanwhile start next frame
  for (size_t i = 0; i < n; ++i) {
    if (Component* c = list.items[i]) call(*c);
  }
  list.iterating = false;
  if (list.holes > 0) {
    // Closes the holes in order: {A, null, C} becomes {A, C}, and C's stored index drops from 2 to
    // 1.
    size_t w = 0;
    for (Component* c : list.items) {
      if (!c) continue;
      c->listIndex_[which] = static_cast<int32_t>(w);
      list.items[w++] = c;
    }
    list.items.resize(w);
    list.holes = 0;
  }
}

void Scene::RunStarts() {
  // Repeats so that components enabled by a Start get their own Start in this same call.
  while (!pendingStart_.empty()) {
    startBatch_.clear();
    for (const Ref<Component>& r : pendingStart_) {
      if (Component* c = r.get()) startBatch_.push_back(c);  // destroyed ones drop out
    }
    pendingStart_.clear();
    std::sort(startBatch_.begin(), startBatch_.end(), [](const Component* a, const Component* b) {
      // Higher priority starts first; ties go to the component created earlier.
      return a->startPriority != b->startPriority ? a->startPriority > b->startPriority
                                                  : a->creationSeq_ < b->creationSeq_;
    });
    for (size_t i = 0; i < startBatch_.size(); ++i) {
      Component* c = startBatch_[i];
      if (!c) continue;  // destroyed while waiting
      c->startQueued_ = false;
      // One disabled while waiting is skipped with started_ still false, so enabling it queues it
      // again.
      if (!c->live_ || c->started_) continue;
      // Set before Start, so being toggled inside Start leads to Enlist and not to another Start.
      c->started_ = true;
      c->Start();
      if (c->live_) Enlist(*c);
    }
    startBatch_.clear();
  }
}

void Scene::RunFixedUpdate() {
  RunList(kFixedList, [](Component& c) { c.FixedUpdate(); });
}
void Scene::RunUpdate() {
  RunList(kUpdateList, [](Component& c) { c.Update(); });
}
void Scene::RunLateUpdate() {
  RunList(kLateList, [](Component& c) { c.LateUpdate(); });
}

template <class Fn>
void Scene::Broadcast(Fn call) {
  // Walked by index because a callback may create objects and grow the vector; null slots are
  // objects freed since the last compaction.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (!o || o->destroyed_ || !o->activeInHierarchy_) continue;
    for (size_t k = 0; k < o->components_.size(); ++k) {
      Component* c = o->components_[k].get();
      if (c->live_) call(*c);
    }
  }
}

void Scene::SendApplicationPause(bool paused) {
  Broadcast([paused](Component& c) { c.OnApplicationPause(paused); });
}
void Scene::SendApplicationFocus(bool focused) {
  Broadcast([focused](Component& c) { c.OnApplicationFocus(focused); });
}
void Scene::SendApplicationQuit() {
  Broadcast([](Component& c) { c.OnApplicationQuit(); });
}

// ---- Destruction ----

void Scene::Destroy(GameObject& object) {
  if (object.destroying()) return;
  // The object stays alive and can still be found until FlushDestroyed runs.
  object.destroyQueued_ = true;
  destroyQueue_.push_back(Ref<GameObject>(&object));
}

void Scene::Destroy(Component& component) {
  if (component.destroyed_ || component.destroyQueued_) return;
  component.destroyQueued_ = true;
  componentDestroyQueue_.push_back(Ref<Component>(&component));
}

void Scene::ForgetComponent(Component& c) {
  Delist(c);
  if (c.startQueued_) {
    // Still queued (its reference drops out once it is freed), or in the batch being started.
    std::replace(startBatch_.begin(), startBatch_.end(), &c, static_cast<Component*>(nullptr));
    c.startQueued_ = false;
  }
  invokes_.Cancel(c);
  routines_.StopAll(c);
  c.StopListening();
}

void Scene::DestroyImmediate(Component& component) {
  if (component.destroyed_) return;
  // Set first: it makes Reconcile see a component that can't run, which brings OnDisable before
  // OnDestroy.
  component.destroyed_ = true;
  Reconcile(component);
  if (component.awakened_) component.OnDestroy();
  ForgetComponent(component);
  auto& list = component.gameObject_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
  if (it != list.end()) list.erase(it);
}

void Scene::DestroyImmediate(GameObject& object) {
  if (object.destroyed_) return;
  auto& subtree = Scratch();
  Collect(object, subtree);
  for (auto& r : subtree) r->destroyed_ = true;
  auto forEachComponent = [&](auto fn) {
    for (auto& r : subtree) {
      GameObject* g = r.get();
      if (!g) continue;
      for (size_t i = 0; i < g->components_.size(); ++i) fn(*g->components_[i]);
    }
  };
  forEachComponent([&](Component& c) { Reconcile(c); });  // OnDisable, routines stop
  forEachComponent([&](Component& c) {
    // OnDestroy is paired with Awake, so a component that never woke is just marked.
    if (c.awakened_ && !c.destroyed_) {
      c.destroyed_ = true;
      c.OnDestroy();
    }
    c.destroyed_ = true;
  });
  forEachComponent([&](Component& c) { ForgetComponent(c); });
  object.transform_.Detach();
  for (size_t i = subtree.size(); i-- > 0;) {
    GameObject* g = subtree[i].get();
    if (!g) continue;
    // The slot stays as a hole, so the stored indexes of other objects hold until FlushDestroyed
    // compacts.
    objects_[g->sceneIndex_].reset();  // children first; references to them now read empty
    ++objectHoles_;
    --liveObjects_;
  }
  ReleaseScratch();
}

void Scene::FlushDestroyed() {
  // OnDisable and OnDestroy may queue more, so this goes on until both queues are empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    for (size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
      if (Component* c = componentDestroyQueue_[i].get()) DestroyImmediate(*c);
    }
    componentDestroyQueue_.clear();
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
      if (GameObject* o = destroyQueue_[i].get()) DestroyImmediate(*o);
    }
    destroyQueue_.clear();
  }
  if (objectHoles_ > 0) {
    size_t w = 0;
    for (auto& o : objects_) {
      if (!o) continue;
      // Written while `o` still owns the object. Before the first hole each pointer is moved onto
      // itself, which unique_ptr survives.
      o->sceneIndex_ = w;
      objects_[w++] = std::move(o);
    }
    objects_.resize(w);
    objectHoles_ = 0;
  }
}

void Scene::Clear(bool keepPersistent) {
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    // Children are skipped because they go with their root.
    if (!o || o->destroyed_ || o->transform_.parent_ != nullptr) continue;
    if (keepPersistent && o->dontDestroyOnLoad_) continue;
    DestroyImmediate(*o);
  }
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  // With both queues empty, this just closes the holes.
  FlushDestroyed();
}

// ---- Queries ----

GameObject* Scene::Find(std::string_view name) const {
  // A linear scan that returns the first match in objects_ order; inactive objects are passed
  // over.
  for (const auto& o : objects_) {
    if (o && !o->destroyed_ && o->activeInHierarchy_ && o->name() == name) return o.get();
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (o && !o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  }
  return nullptr;
}

}  // namespace clinic
