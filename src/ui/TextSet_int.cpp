/*
 * Keeps a Text in step with a shared integer, first at start and then through its change event.
 */
#include "ui/TextSet_int.h"

#include <string>

#include "platform/scene/GameObject.h"

namespace clinic {

void TextSet_int::Start() {
  text_ = Ref<Text>(GetComponent<Text>());
  if (!target) return;
  Show(target->Value());
  Listen(target->ValueChangeEvent, &TextSet_int::Show);
}

void TextSet_int::Show(int value) {
  // Widened before adding, so a large value plus offset cannot overflow int.
  if (Text* t = text_.get()) t->text = std::to_string(static_cast<long long>(value) + offset);
}

}  // namespace clinic
