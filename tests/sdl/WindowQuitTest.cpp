// Quitting the window saves while the window is still up: the slow part of closing (the
// renderer, the window, the sound system) comes after the save, never before it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Statics.h"
#include "platform/sdl/WindowApp.h"
#include "platform/time/Time.h"

namespace clinic {
namespace {

// Notes, when the game quits, whether the window was still open and how many frames ran.
class QuitWatcher : public ComponentOf<QuitWatcher> {
 public:
  static inline int quits = 0;
  static inline bool windowOpenAtQuit = false;
  static inline uint64_t framesAtQuit = 0;
  void OnApplicationQuit() override {
    ++quits;
    windowOpenAtQuit = sdl::WindowOpen();
    framesAtQuit = Time::frameCount();
  }
};

TEST(WindowQuitTest, AStopSavesWhileTheWindowIsStillOpenAndRunsNoFurtherFrame) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Statics::ResetAll();
  QuitWatcher::quits = 0;
  {
    Engine engine;
    engine.SetSceneList({{"Room", [](Scene& s) {
                            s.CreateObject("Camera").AddComponent<Camera>();
                            s.CreateObject("Watcher").AddComponent<QuitWatcher>();
                          }}});
    ASSERT_TRUE(engine.LoadScene(0));
    const uint64_t start = Time::frameCount();
    sdl::WindowOptions options;
    options.stopRequested = [start] { return Time::frameCount() >= start + 5; };  // a stop signal after 5 frames
    const int code = sdl::RunWindowed(engine, options);
    if (code != 0) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here";
    EXPECT_FALSE(sdl::WindowOpen()) << "closed by the end";
    EXPECT_EQ(QuitWatcher::quits, 1) << "the quit path ran once";
    EXPECT_TRUE(QuitWatcher::windowOpenAtQuit) << "saved before the window was closed down";
    EXPECT_EQ(QuitWatcher::framesAtQuit, start + 5) << "no frame after the stop";
  }
  Statics::ResetAll();
}

}  // namespace
}  // namespace clinic
