#include "customers/Reception.h"

#include <algorithm>

#include "core/VectorMath.h"
#include "economy/CashStack.h"
#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "player/Container.h"
#include "player/InteractZone.h"

namespace clinic {

void Reception::Awake() {
  Check();
  if (InteractZone* zone = playerZone.get()) {
    Listen(zone->TriggerEnter, [this](Container& c) { ZoneChanged(c, true); });
    Listen(zone->TriggerExit, [this](Container& c) { ZoneChanged(c, false); });
  }
}

bool Reception::CheckLine() {
  bool ok = true;
  const std::string& who = gameObject().name();
  if (maximum() < 1) ok = ContentError::Report(who, "a desk whose line has no places");
  if (!receptionPoint) ok = ContentError::Report(who, "a desk without a reception point (the line starts at the desk itself)");
  return ok;
}

bool Reception::Check() {
  bool ok = CheckLine();
  if (!Stack) ok = ContentError::Report(gameObject().name(), "a check-out desk without a cash stack for the payments");
  return ok;
}

void Reception::Start() { BuildLine(); }

Transform& Reception::LineOrigin() const {
  Transform* t = receptionPoint.get();
  return t ? *t : transform();
}

std::vector<glm::vec3> Reception::LinePoints(const glm::vec3& p0, const glm::vec3& forward, float curveAmount,
                                             const glm::vec3& end, int count) {
  std::vector<glm::vec3> points;
  if (count <= 0) return points;
  points.reserve(static_cast<size_t>(count));
  const glm::vec3 p1 = p0 + forward * curveAmount;
  for (int i = 0; i < count; ++i) {
    // i / count, not i / (count - 1): the last place stops short of the line's end.
    const float t = static_cast<float>(i) / static_cast<float>(count);
    points.push_back(VectorMath::TriLerp(p0, p1, end, t));
  }
  return points;
}

void Reception::BuildLine() {
  if (lineBuilt_) return;
  lineBuilt_ = true;
  const Transform& origin = LineOrigin();
  const glm::vec3 forward = origin.forward();
  const glm::vec3 p0 = origin.position() + forward * startDistance;
  standPoints = LinePoints(p0, forward, curveAmount, glm::vec3(lineEndX, 0.0f, lineEndZ), maximum());
}

glm::vec3 Reception::WorkerStandPos() const {
  const Transform* t = workerStandPoint.get();
  return t ? t->position() : transform().position();
}

int Reception::GetNumber() {
  const int number = maxNum;
  maxNum += 1;
  CustomerEnterEvent.Invoke();
  return number;
}

glm::vec3 Reception::GetPosition(int number) {
  BuildLine();  // a customer may queue before the desk's first frame
  if (standPoints.empty()) return LineOrigin().position();
  const int last = static_cast<int>(standPoints.size()) - 1;
  const int place = std::clamp(number - static_cast<int>(currentNum), 0, last);
  return standPoints[static_cast<size_t>(place)];
}

void Reception::ReceptionFinished(int number) {
  if (number != currentNum) return;
  currentNum = number + 1;
  isBlocked = false;
  UpdatePositionEvent.Invoke();
}

void Reception::SendCustomer() {
  // Blocked before the call goes out, so a holder that is done at once unblocks for good.
  isBlocked = true;
  NumberReceptionFinished.Invoke(currentNum);
}

void Reception::ActivateReceptionist() {
  hasRepcetionist = true;
  hasReceptionist = true;
}

void Reception::OnPlayerEnter(bool enter) { hasRepcetionist = enter || hasReceptionist; }

void Reception::ZoneChanged(Container& carrier, bool entered) {
  // A carrier switched off or gone meanwhile left without stepping out.
  std::erase_if(inZone_, [&](const Ref<Container>& r) {
    return !r || r.get() == &carrier || !r->gameObject().activeInHierarchy();
  });
  if (entered) inZone_.push_back(Ref<Container>(&carrier));
  // Staffed while anybody at all is left in the zone: one of two leaving does not unstaff it.
  OnPlayerEnter(!inZone_.empty());
}

void Reception::Update() {
  // A call that went out while nobody held the number (everyone had been served) is not
  // waited for: the desk calls that number again once somebody holds it.
  if (isBlocked && !IsCustomerStanding()) isBlocked = false;
  if (!hasRepcetionist || isBlocked || !IsCustomerStanding()) return;
  if (!NumberReceptionFinished.HasListeners()) return;
  if (ReceptExtraCondition()) SendCustomer();
}

}  // namespace clinic
