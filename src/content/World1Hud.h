#pragma once

namespace clinic {
class GameObject;
}

namespace clinic::content {

class SceneBuilder;

// The screen's game display, there from the start of play (it is no panel: it never
// unplugs the player): the money counter in the top-left corner, one slot per currency,
// the icons collected notes fly as, and the notice of full hands.
void BuildWorld1Hud(SceneBuilder& b, GameObject& gameCamera);

}  // namespace clinic::content
