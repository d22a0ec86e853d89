#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"

namespace clinic {

// Opens the scene the level number picks.
class LevelManager : public ComponentOf<LevelManager> {
 public:
  std::vector<std::string> allScenes;
  static inline SingleInstance<LevelManager> Instance;

  void Awake() override;

  // Opens allScenes[(level − 1) mod count]; a level below 1 counts as 1; without scenes
  // listed, the first world opens. Replaces the current scene at the end of the frame.
  static void LoadLevel();
  static void NextLevel();
  static void RestartLevel();
  // The list index LoadLevel opens for `level` among `count` scenes (-1 when count is 0).
  static int SceneListIndex(int level, int count);
};

}  // namespace clinic
