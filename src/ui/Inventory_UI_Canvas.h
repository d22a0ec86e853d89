#pragma once

#include "ui/Inventory_UI.h"

namespace clinic {

// The screen's amount display: built when play starts (GameStart, from the scene's
// game-start event list), not at its first frame.
class Inventory_UI_Canvas : public ComponentOf<Inventory_UI_Canvas, Inventory_UI> {
 public:
  void Start() override {}
  void GameStart() { Initiate(); }

  static void DeclareMethods(MethodTable& m) { m.Add<&Inventory_UI_Canvas::GameStart>("GameStart"); }
};

}  // namespace clinic
