#pragma once

#include "platform/scene/Component.h"
#include "platform/interface/Image.h"
#include "platform/scene/Ref.h"

namespace clinic {

// The loading screen: opens the scene the level number picks at its first frame.
class Loading : public ComponentOf<Loading> {
 public:
  Ref<Image> loadingBar;

  void Start() override;
};

}  // namespace clinic
