/*
 * Gathers what happened in a play session and writes it as one line of JSON. Begin stores the
 * starting values and must come first, because until then OnFrameEnd does nothing. OnFrameEnd
 * notes the things that cannot be read back later: when tutorial steps were finished, what was
 * owned when the tutorial ended, and which places the player reached. Collect joins these notes
 * with the current state of the game into a Summary, which ToJson formats and Write saves.
 */
#include "app/PlayReport.h"


#include <algorithm>
#include <chrono>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "core/Inventory.h"
#include "core/ItemType.h"
#include "economy/CashLedger.h"
#include "economy/ShopButton.h"
#include "economy/UnlockableArea.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "staff/WorkerSpawner.h"
#include "workers/Worker.h"
#include "tutorial/TutorialManager.h"
#include "ui/ShoppingPanel.h"

namespace clinic {
namespace {

void AppendString(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
      out += buffer;
    } else {
      out += c;
    }
  }
  out += '"';
}

// JSON has no form for infinity or NaN, so these are written as 0.
void AppendNumber(std::string& out, double value) {
  if (!std::isfinite(value)) value = 0.0;
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

}  // namespace

PlayReport::PlayReport(Engine& engine) : EngineSubsystem(engine) {}

// The ledger's totals and the clocks run on from before this call; the report gives the
// differences from the values stored here.
void PlayReport::Begin(uint64_t seed, std::vector<TourPlace> places) {
  seed_ = seed;
  begun_ = true;
  startFrame_ = Time::frameCount();
  startTime_ = Time::timeAsDouble();
  startServed_ = CashLedger::patientsPaid();
  startEarned_ = CashLedger::patientCash();
  wallStart_ = std::chrono::steady_clock::now();
  places_ = std::move(places);
  // Runs parallel to places_, one flag for each place at the same index.
  seen_.assign(places_.size(), false);
  visited_.clear();
  // -1 means the tutorial has not been looked at yet; 0 would be a real count of finished steps.
  tutorialSeen_ = -1;
  tutorialEnded_ = false;
  tutorialTimes_.clear();
  boughtAtTutorialEnd_.clear();
}

namespace {

// The tutorial's steps done: its manager's count while it runs, every step once done.
int TutorialStepsDone(const TutorialManager& manager) {
  // The manager's index is used only while it is active. After that the targets that are set are
  // counted, which gives the full number of steps.
  if (manager.isActiveAndEnabled()) return manager.CurrentStepIndex();
  int steps = 0;
  for (const Ref<Component>& step : manager.TutorialTargets) steps += step ? 1 : 0;
  return steps;
}

std::vector<std::string> AreasBought() {
  std::vector<std::string> out;
  for (const auto& area : UnlockableArea::All()) {
    if (area->state() == UnlockAreaState::Finished) out.push_back(area->gameObject().name());
  }
  return out;
}

}  // namespace

// Compares the number of finished steps with the one seen last and notes a time for the
// difference. It has to run each frame, since the time noted is that of the frame in which the
// change is noticed.
void PlayReport::WatchTutorial() {
  const TutorialManager* manager = TutorialManager::Instance.get();
  if (!manager) return;
  const int done = TutorialStepsDone(*manager);
  // Steps finished before the first look set the starting point and get no time of their own.
  if (tutorialSeen_ < 0) tutorialSeen_ = done;  // what was done before this run
  const double now = std::round((Time::timeAsDouble() - startTime_) * 1000.0) / 1000.0;
  // Several steps may finish within one frame. Going from 2 to 4 adds entries for steps 3 and 4,
  // counted from 1, with the same time.
  for (int step = tutorialSeen_; step < done; ++step) {
    std::string name;
    const auto& steps = manager->TutorialSteps();
    // The name stays empty when the list has no such step or its target is gone; the entry is
    // added all the same.
    if (static_cast<size_t>(step) < steps.size()) {
      if (const ITutorialTarget* target = steps[static_cast<size_t>(step)].get()) name = target->EventName();
    }
    tutorialTimes_.push_back({step + 1, std::move(name), now});
  }
  tutorialSeen_ = done;
  // Taken once, at the first look that finds the manager inactive. If the tutorial was already
  // over when the run began, that is the first look, and areas bought later all count as bought
  // after it.
  if (!tutorialEnded_ && !manager->isActiveAndEnabled()) {
    tutorialEnded_ = true;
    boughtAtTutorialEnd_ = AreasBought();
  }
}

void PlayReport::OnFrameEnd() {
  if (!begun_) return;
  WatchTutorial();
  // This comes after WatchTutorial, so the tutorial is still followed when all places have been
  // visited or none were given.
  if (visited_.size() == places_.size()) return;
  // The reference is kept between frames and looked up again when it no longer leads to an object.
  Transform* player = player_.get();
  if (!player) {
    GameObject* found = PlayerObject(engine().scene());
    if (!found) return;
    player_ = Ref<Transform>(&found->transform());
    player = player_.get();
  }
  const glm::vec3 at = player->position();
  // Places are added in the order they are reached, not in the order of the list, and the flag
  // keeps a second visit from adding the name again.
  for (size_t i = 0; i < places_.size(); ++i) {
    if (!seen_[i] && Autoplay::Reached(at, places_[i].position)) {
      seen_[i] = true;
      visited_.push_back(places_[i].name);
    }
  }
}

// Changes nothing in the report, so it can be called in mid-run and again later.
PlayReport::Summary PlayReport::Collect() const {
  Summary s;
  s.seed = seed_;
  s.frames = Time::frameCount() - startFrame_;
  s.gameSeconds = std::round((Time::timeAsDouble() - startTime_) * 1000.0) / 1000.0;
  s.customersServed = CashLedger::patientsPaid() - startServed_;
  s.cashEarned = CashLedger::patientCash() - startEarned_;
  s.placesVisited = visited_;
  s.placesTotal = static_cast<int>(places_.size());
  const AssetRegistry& registry = AssetRegistry::Instance();
  const Inventory* currency = registry.Find<Inventory>("CurrencyInventory");
  const ItemType* cash = registry.Find<ItemType>("Cash");
  // When the inventory or the item type is not registered, the summary keeps its default amount.
  if (currency && cash) s.cash = currency->GetAmount(cash);
  const ItemType* gem = registry.Find<ItemType>("Gem");
  if (currency && gem) s.gems = currency->GetAmount(gem);
  s.areasBought = AreasBought();
  if (const TutorialManager* manager = TutorialManager::Instance.get()) s.tutorialStep = TutorialStepsDone(*manager);
  s.tutorialTimes = tutorialTimes_;
  // While the tutorial still runs this list stays empty. Areas are matched by name against those
  // noted at its end.
  if (tutorialEnded_) {
    for (const std::string& id : s.areasBought) {
      if (std::find(boughtAtTutorialEnd_.begin(), boughtAtTutorialEnd_.end(), id) == boughtAtTutorialEnd_.end()) {
        s.areasAfterTutorial.push_back(id);
      }
    }
  }
  if (const ShoppingPanel* shop = ShoppingPanel::Instance.get()) {
    for (const Ref<ShopButton>& b : shop->AllButtons) {
      if (const ShopButton* button = b.get()) s.shopLevels.emplace_back(button->SaveKey(), button->Level());
    }
  }
  for (WorkerSpawner* spawner : engine().scene().FindObjectsOfType<WorkerSpawner>()) {
    // A spawner without a worker is left out, so the list shows workers that exist, not those that
    // could be hired.
    if (!spawner->WorkerRef.get()) continue;
    std::string kind = spawner->gameObject().name();
    // 7 is the length of "Spawner": an object named "DoctorSpawner" is listed as "Doctor", and
    // other names stay whole.
    if (kind.ends_with("Spawner")) kind.resize(kind.size() - 7);
    s.workers.push_back(std::move(kind));
  }
  // Real time, in contrast to the game's own clock above. A steady clock is not moved when the
  // system time is set.
  s.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  Transform* player = player_.get();
  // The player found here is used for this call only: the method is const and leaves player_ as it
  // is.
  if (!player) {
    if (GameObject* found = PlayerObject(engine().scene())) player = &found->transform();
  }
  if (player) {
    const glm::vec3 p = player->position();
    for (int i = 0; i < 3; ++i) s.playerPosition[i] = p[i];
  }
  return s;
}

// Built by hand with a fixed order of keys, so equal summaries give equal text.
std::string PlayReport::ToJson(const Summary& s) {
  auto list = [](std::string& out, const std::vector<std::string>& items) {
    out += '[';
    for (size_t i = 0; i < items.size(); ++i) {
      if (i > 0) out += ", ";
      AppendString(out, items[i]);
    }
    out += ']';
  };
  std::string out = "{\"seed\": ";
  out += std::to_string(s.seed);
  out += ", \"frames\": ";
  out += std::to_string(s.frames);
  out += ", \"game_seconds\": ";
  AppendNumber(out, s.gameSeconds);
  out += ", \"wall_seconds\": ";
  // Rounded to milliseconds here, because Collect leaves this value unrounded, unlike the game's
  // seconds.
  AppendNumber(out, std::round(s.wallSeconds * 1000.0) / 1000.0);
  out += ", \"cash\": ";
  out += std::to_string(s.cash);
  out += ", \"gems\": ";
  out += std::to_string(s.gems);
  out += ", \"areas_bought\": ";
  list(out, s.areasBought);
  out += ", \"customers_served\": ";
  out += std::to_string(s.customersServed);
  out += ", \"cash_earned\": ";
  out += std::to_string(s.cashEarned);
  out += ", \"tutorial_step\": ";
  out += std::to_string(s.tutorialStep);
  out += ", \"tutorial_times\": [";
  for (size_t i = 0; i < s.tutorialTimes.size(); ++i) {
    if (i > 0) out += ", ";
    out += "{\"step\": ";
    out += std::to_string(s.tutorialTimes[i].step);
    out += ", \"name\": ";
    AppendString(out, s.tutorialTimes[i].name);
    out += ", \"seconds\": ";
    AppendNumber(out, s.tutorialTimes[i].seconds);
    out += '}';
  }
  out += "], \"areas_after_tutorial\": ";
  list(out, s.areasAfterTutorial);
  out += ", \"shop_levels\": {";
  for (size_t i = 0; i < s.shopLevels.size(); ++i) {
    if (i > 0) out += ", ";
    AppendString(out, s.shopLevels[i].first);
    out += ": ";
    out += std::to_string(s.shopLevels[i].second);
  }
  out += "}, \"workers\": ";
  list(out, s.workers);
  out += ", \"places_visited\": ";
  list(out, s.placesVisited);
  out += ", \"places_total\": ";
  out += std::to_string(s.placesTotal);
  out += ", \"player_position\": [";
  for (int i = 0; i < 3; ++i) {
    if (i > 0) out += ", ";
    char exact[32];
    std::snprintf(exact, sizeof exact, "%.9g", static_cast<double>(s.playerPosition[i]));  // reads back the same float
    out += exact;
  }
  out += "]}";
  return out;
}

bool PlayReport::Write(const std::filesystem::path& file, const Summary& summary, std::string& error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out.is_open()) {
    error = "cannot write the report " + file.string();
    return false;
  }
  out << ToJson(summary) << '\n';
  // The stream buffers its output, so a full disk may show only after the flush; the check has to
  // follow it.
  out.flush();
  if (out.fail()) {
    error = "could not write all of the report " + file.string();
    return false;
  }
  return true;
}

}  // namespace clinic
