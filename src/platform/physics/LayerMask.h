#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace clinic {

// The 32 object layers (GameObject::layer()) and their names. Layer 0 is "Default" and
// layer 2 "Ignore Raycast" (left out of rays unless a mask asks for it); the game names
// the others at start-up ("Ground", "Water", ...). A layer mask has bit `layer` set for
// every layer it takes in.
class LayerMask {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;

  // The layer of this name, or -1 when no layer has it.
  static int NameToLayer(std::string_view name);
  // The name of a layer; empty when it has none or is out of range.
  static const std::string& LayerToName(int layer);
  // The mask of the named layers; names no layer has add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  // The mask of one layer (0 when out of range).
  static int MaskOf(int layer) { return layer >= 0 && layer < kLayerCount ? static_cast<int>(1u << layer) : 0; }
  // Names a layer (an empty name clears it). Refused (false) for layers out of range, for
  // the two built-in layers, and for a name another layer already has.
  static bool SetLayerName(int layer, std::string_view name);

  // Back to the built-in names only.
  static void ResetStatics();
};

}  // namespace clinic
