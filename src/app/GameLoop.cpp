/*
 * Runs engine frames until the budget is spent or a stop flag is set, then quits the engine. The
 * signal handler and RequestStop set the same flag, which the loop reads only between frames, so a
 * frame under way finishes first. Nothing clears the flag, so a later Run goes straight to Quit
 * and returns 0.
 */
#include "app/GameLoop.h"

#include <csignal>
#include <chrono>
#include <thread>

namespace clinic {
namespace {
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void OnStopSignal(int) { stopRequested = 1; }
}  // namespace

void GameLoop::InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = &OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool GameLoop::StopRequested() { return stopRequested != 0; }
void GameLoop::RequestStop() { stopRequested = 1; }

int64_t GameLoop::Run(Engine& engine, std::optional<int64_t> maxFrames, bool paced, FrameTimes* times,
                      const std::function<double()>& frameTime) {
  using Clock = std::chrono::steady_clock;
  const auto frameDuration = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameTime));
  auto nextFrame = Clock::now();
  int64_t frames = 0;
  while (!StopRequested() && (!maxFrames || frames < *maxFrames)) {
    const double step = frameTime ? frameTime() : kFrameTime;
    if (times) {
      const auto start = Clock::now();
      engine.Frame(step);
      times->Add(std::chrono::duration<double>(Clock::now() - start).count());
    } else {
      engine.Frame(step);
    }
    ++frames;
    if (paced) {
      // Counted from the previous deadline, not from now, so late wake-ups do not add up. A lag of
      // up to ten frames, about 167 ms, is made up by skipping the sleep.
      nextFrame += frameDuration;
      const auto now = Clock::now();
      if (nextFrame > now) {
        std::this_thread::sleep_until(nextFrame);
      } else if (now - nextFrame > 10 * frameDuration) {
        nextFrame = now;  // fell far behind: do not race to catch up
      }
    }
  }
  engine.Quit();
  return frames;
}

}  // namespace clinic
