#pragma once

#include "content/SceneBuilder.h"

namespace clinic::content {

// The upgrade shop of world 1: the button on the screen that opens it and the panel with
// its Player, Clinic and Staff tabs. Every upgrade writes shared values gameplay reads; the
// levels bought in earlier runs take effect when the scene is made.
void BuildWorld1Shop(SceneBuilder& b);

}  // namespace clinic::content
