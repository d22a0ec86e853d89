/*
 * Labels the zone with its required level and toggles a warning that starts hidden.
 */
#include "economy/LevelCheck.h"

#include <string>

namespace clinic {

void LevelCheck::Start() {
  if (GameObject* warning = lock_anim.get()) warning->SetActive(false);
  if (Text* label = level_txt.get()) label->text = std::to_string(requiredLevel);
}

void LevelCheck::TriggerEnter() {
  // Reaching the level is enough: with requiredLevel 3, a player at 3 sees no warning.
  if (!playerLvl || playerLvl->Value() >= requiredLevel) return;
  if (GameObject* warning = lock_anim.get()) warning->SetActive(true);
}

void LevelCheck::TriggerExit() {
  GameObject* warning = lock_anim.get();
  if (warning && warning->activeSelf()) warning->SetActive(false);
}

}  // namespace clinic
