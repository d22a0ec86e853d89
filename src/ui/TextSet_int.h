#pragma once

#include "core/ScriptableInt.h"
#include "platform/interface/Text.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

// A label that shows a shared whole number (plus `offset`) and follows its every change.
class TextSet_int : public ComponentOf<TextSet_int> {
 public:
  // Authored.
  ScriptableInt* target = nullptr;
  int offset = 0;

  void Start() override;

 private:
  void Show(int value);
  Runtime<Ref<Text>> text_;
};

}  // namespace clinic
