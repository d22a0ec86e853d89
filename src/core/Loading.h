#pragma once

#include "platform/scene/Component.h"
#include "platform/interface/Image.h"
#include "platform/scene/Ref.h"

namespace clinic {

// The loading screen: fills its bar over `fillSeconds`, then opens the scene the level
// number picks. A world builds within one frame, so without the fill the player would never
// see the bar; with `fillSeconds` of 0 or less the scene opens at the first frame.
class Loading : public ComponentOf<Loading> {
 public:
  Ref<Image> loadingBar;
  float fillSeconds = 0.0f;

  void Start() override;
  void Update() override;

 private:
  void Fill(float amount);
  float elapsed_ = 0.0f;
  bool opened_ = false;
};

}  // namespace clinic
