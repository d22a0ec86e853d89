#pragma once

#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "core/PooledMonobehaviour.h"
#include "platform/animation/Animation.h"
#include "platform/interface/Text.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

// A pooled number that rises from where money was picked up: `Prefix` + the amount, shown
// by the animation's default clip. More money arriving while it shows bounces it
// (AnimPrefix + "Bounce"), adds to the number and puts its exit off; once nothing has
// arrived for the fade delay it calls its fade callback and leaves with AnimPrefix + "Go",
// whose end calls "Deactive" and sends it home.
class MoneyPopUp : public ComponentOf<MoneyPopUp, PooledMonobehaviour> {
 public:
  using Callback = std::function<void()>;

  // Authored.
  Ref<Text> Amount_txt;
  std::string Prefix;
  std::string AnimPrefix = "Score_";

  // Called on the template: an instance at the scene root at `position`, unturned, showing
  // `amount`. `fadeCallBack` runs once when it starts to leave, `fadeDelay` seconds after
  // the last money arrived (and no sooner than 0.4 s after it appeared).
  MoneyPopUp* Create(const glm::vec3& position, int amount, Callback fadeCallBack = {}, float fadeDelay = 0.2f);
  void AddMoney(int addAmount);
  // The end of the leaving clip.
  void Deactive();

  int Amount() const { return amount_; }
  float FadeDelay() const { return fadeDelay_; }
  // It has started to leave (its fade came) and takes no more money sensibly.
  bool Leaving() const { return leaving_; }

  void ObjectInitiated() override;
  void StartFade();
  void Fade();

  static void DeclareMethods(MethodTable& m) {
    m.Add<&MoneyPopUp::StartFade>("StartFade");
    m.Add<&MoneyPopUp::Fade>("Fade");
    m.Add<&MoneyPopUp::Deactive>("Deactive");
  }

 protected:
  Runtime<Ref<Animation>> Anim;

 private:
  void ShowAmount();

  Runtime<int> amount_ = 0;
  Runtime<float> fadeDelay_ = 0.0f;
  Runtime<Callback> fadeCallBack_;
  Runtime<bool> leaving_ = false;
};

}  // namespace clinic
