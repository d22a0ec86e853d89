#pragma once

#include "platform/base/ContentError.h"
#include "platform/base/Statics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

namespace clinic {

// The one live instance of a component kind, reached statically:
//
//   class LevelManager : public ComponentOf<LevelManager> {
//     static inline SingleInstance<LevelManager> Instance;
//     void Awake() override { Instance.Claim(*this); }
//   };
//
// It holds a weak reference, so it reads as empty once the instance is destroyed or being
// destroyed (nothing to clear in OnDestroy), and the statics reset empties it. A second
// live instance is refused: reported as a content mistake, or destroyed at once where the
// kind says so.
template <class T>
class SingleInstance {
 public:
  enum class Second {
    kReport,   // the newcomer is a content mistake: said out loud, the first one stays
    kDestroy,  // the newcomer is destroyed, the first one stays
  };

  SingleInstance() { Statics::Register(&ResetHolder, this); }
  ~SingleInstance() { Statics::Unregister(this); }
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // The instance, or nullptr when there is none or it is destroyed or being destroyed.
  T* get() const {
    T* t = ref_.get();
    return t && !t->destroying() ? t : nullptr;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

  // Makes `candidate` the instance; false (and the newcomer refused) when another live one
  // holds the place.
  bool Claim(T& candidate, Second second = Second::kReport) {
    T* current = get();
    if (current == &candidate) return true;
    if (!current) {
      ref_ = Ref<T>(&candidate);
      return true;
    }
    if (second == Second::kDestroy) {
      candidate.scene().Destroy(candidate);
    } else {
      ContentError::Report(candidate.gameObject().name(),
                           "a second instance of a single-instance kind: ignored, the first one stays");
    }
    return false;
  }

  // Gives the place up, if `leaving` holds it.
  void Release(const T& leaving) {
    if (ref_.get() == &leaving) ref_.Reset();
  }
  void Reset() { ref_.Reset(); }

 private:
  static void ResetHolder(void* holder) { static_cast<SingleInstance*>(holder)->Reset(); }
  Ref<T> ref_;
};

}  // namespace clinic
