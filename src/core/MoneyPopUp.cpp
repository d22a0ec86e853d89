#include "core/MoneyPopUp.h"

#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/GameObject.h"

namespace clinic {

namespace {
// How long a new popup shows before its fade timer starts.
constexpr float kFadeStartDelay = 0.4f;
}  // namespace

void MoneyPopUp::ObjectInitiated() { Anim = Ref<Animation>(GetComponent<Animation>()); }

MoneyPopUp* MoneyPopUp::Create(const glm::vec3& position, int amount, Callback fadeCallBack, float fadeDelay) {
  MoneyPopUp* p = Get<MoneyPopUp>(nullptr, position, glm::identity<glm::quat>(), true);
  if (!p) return nullptr;
  // A popup back from the pool may still hold the timers of its last showing.
  p->CancelInvoke();
  p->Prefix = Prefix;
  p->amount_ = amount;
  p->leaving_ = false;
  p->ShowAmount();
  if (Animation* anim = p->Anim.get()) {
    anim->Rewind();
    anim->Play();
  }
  p->fadeDelay_ = fadeDelay;
  p->fadeCallBack_ = std::move(fadeCallBack);
  p->Invoke("StartFade", kFadeStartDelay);
  return p;
}

void MoneyPopUp::StartFade() {
  CancelInvoke("Fade");
  Invoke("Fade", fadeDelay_);
}

void MoneyPopUp::Fade() {
  leaving_ = true;
  Callback callBack = static_cast<const Callback&>(fadeCallBack_);
  fadeCallBack_ = Callback{};
  if (callBack) callBack();
  // Without a leaving clip nothing would ever send it home: it goes at once.
  Animation* anim = Anim.get();
  if (!anim || !anim->Play(AnimPrefix + "Go")) Deactive();
}

void MoneyPopUp::AddMoney(int addAmount) {
  if (Animation* anim = Anim.get()) {
    anim->Rewind();
    anim->Play(AnimPrefix + "Bounce");
  }
  StartFade();
  amount_ += addAmount;
  ShowAmount();
}

void MoneyPopUp::Deactive() {
  CancelInvoke();
  gameObject().SetActive(false);
}

void MoneyPopUp::ShowAmount() {
  if (Text* t = Amount_txt.get()) t->text = Prefix + std::to_string(amount_.get());
}

}  // namespace clinic
