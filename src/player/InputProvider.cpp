#include "player/InputProvider.h"

#include "platform/scene/Engine.h"

namespace clinic {

InputManager* InputProvider::Manager(bool create) {
  if (InputManager* cached = _cachedInputManager.get(); cached && !cached->gameObject().destroying()) return cached;
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return nullptr;
  InputManager* found = engine->scene().FindObjectOfType<InputManager>();
  if (!found && create && _prefab) {
    found = &engine->scene().Instantiate(*_prefab.get());
    found->gameObject().SetDontDestroyOnLoad(true);
  }
  _cachedInputManager = Ref<InputManager>(found);
  return found;
}

}  // namespace clinic
