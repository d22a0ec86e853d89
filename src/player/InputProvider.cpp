/*
 * Returns the claimed joystick, and instantiates the template only when none is live, creation is
 * asked for and an engine exists.
 */
#include "player/InputProvider.h"

#include "platform/scene/Engine.h"

namespace clinic {

InputManager* InputProvider::Manager(bool create) {
  if (InputManager* live = InputManager::Instance.get()) return live;
  Engine* engine = Engine::CurrentOrNull();
  if (!engine || !create || !_prefab) return nullptr;
  InputManager* made = &engine->scene().Instantiate(*_prefab.get());
  made->gameObject().SetDontDestroyOnLoad(true);
  return made;
}

}  // namespace clinic
