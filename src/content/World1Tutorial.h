#pragma once

namespace clinic {

class GameObject;

namespace content {

class SceneBuilder;

// The first play of world 1, led step by step: the tutorial manager with its twenty
// steps (the bandage line, the first ward and its patients, the check-out desk and its
// cash, the waste and the trash can, the pill lab, the shop and, last, the cashier), the
// guide line and the bouncing arrow over each step's point, the card on the screen, and
// the hint arrows of the shop steps. Built after everything the steps hold back, on the
// screen canvas `hud`.
void BuildWorld1Tutorial(SceneBuilder& b, GameObject& hud);

}  // namespace content
}  // namespace clinic
