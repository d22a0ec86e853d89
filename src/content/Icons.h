#pragma once

#include <string_view>

#include "platform/render/Sprite.h"

namespace clinic::content {

// The game's pictures, drawn by code at start: an icon for every item kind (Cash, Gem,
// Wood, Aloe, Gauze, Herb, Vial, Bandage, Pill, Syrup, Waste, Litter), the particles' soft
// disc ("Particle", also the image every ParticleSystem draws), a speech bubble
// ("SpeechBubble": a rounded panel with its tail at the bottom middle, for world-space
// dialog canvases), a plain rounded panel ("RoundPanel", the backdrop of labels), the ring of price boards and pads ("PadRing"), the patients' faces
// (arriving: "Sick", "Hurt", "Fever"; healed: "Happy", "Relieved", "Spare") and a bed
// ("Bed", over a patient waiting for one) and the screen-edge marker ("Arrow": a disc
// with an arrow head above it, pointing up, twice as tall as wide).
//
// Each picture `N` is the ImageLibrary image "icon_N" (the particle's is
// ParticleSystem::kImage) and the white Sprite asset "NIcon" in the AssetRegistry, the
// names the item kinds' icons already use. Registering again keeps what is there, so it is
// cheap to call from wherever a picture is first needed.
void RegisterIcons();

// The sprite of picture `name` (as listed above), registering the pictures first when they
// are missing; nullptr for a name that is not one of them.
const Sprite* IconSprite(std::string_view name);

}  // namespace clinic::content
