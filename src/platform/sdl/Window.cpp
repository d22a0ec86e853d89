/*
 * Creates the SDL window with its GL context and turns SDL's event queue into input, pause and
 * focus calls on the engine. Open sets things up in dependency order and the destructor undoes
 * them in reverse. PumpEvents drains the queue, tracking what is down in held_, pointerHeld_ and
 * fingerDown_ so that downs and ups reach Input in pairs. Mouse and touch share one pointer, and
 * whichever presses first keeps it until it is released. Once the queue is empty, the held keys
 * and the pad's stick give the steering direction.
 */
#include "platform/sdl/Window.h"

#include <algorithm>
#include <cstdint>

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/input/DesktopStick.h"
#include "platform/scene/Engine.h"
#include "platform/sdl/InputMapping.h"

namespace clinic::sdl {

glm::ivec2 Window::DefaultSize(glm::ivec2 display) {
  // 9k × 16k screen units: k from 30 (270 × 480) to 120 (1080 × 1920).
  constexpr int64_t kSmallest = 30, kLargest = 120;
  const int64_t w = std::max(display.x, 0), h = std::max(display.y, 0);
  // Nine tenths of each side, then the whole 9- and 16-unit steps that fit. A 1920 × 1040 display
  // gives min(192, 58) = 58, so 522 × 928; a 0 × 0 one is raised to k = 30.
  const int64_t k = std::clamp(std::min(w * 9 / 10 / 9, h * 9 / 10 / 16), kSmallest, kLargest);
  return {static_cast<int>(9 * k), static_cast<int>(16 * k)};
}

std::unique_ptr<Window> Window::Open(const Options& options, std::string& error) {
  // SDL_MAIN_HANDLED leaves main to the program, so SDL has to be told that start-up is done
  // before it initialises.
  SDL_SetMainReady();
  // Owned from here on so that an early return runs the destructor, which releases just the parts
  // already set.
  std::unique_ptr<Window> w(new Window());
  const uint32_t wanted = SDL_INIT_VIDEO | (options.gamepads ? SDL_INIT_GAMECONTROLLER : 0u);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  w->subsystems_ = SDL_INIT_VIDEO;
  if ((wanted & SDL_INIT_GAMECONTROLLER) != 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    w->subsystems_ |= SDL_INIT_GAMECONTROLLER;  // no game pads is fine
  }

  // SDL reads these attributes when it creates the window and context, so they have to come first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  // Centred windows open on the first display.
  glm::ivec2 size(options.width, options.height);
  // One missing side is enough to drop both: 1280 × 0 also gets the fitted size. 540 × 960 is used
  // when the display's bounds cannot be read.
  if (size.x <= 0 || size.y <= 0) {
    SDL_Rect usable{};
    size = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? DefaultSize({usable.w, usable.h}) : glm::ivec2(540, 960);
  }
  uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                size.x, size.y, flags);
  if (w->window_ == nullptr) {
    error = std::string("SDL window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (w->context_ == nullptr) {
    error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  // epoxy reports 3.3 as 33. It asks the current context, which SDL_GL_CreateContext has just made
  // current.
  if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 core context: got version " + std::to_string(epoxy_gl_version());
    return nullptr;
  }
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  w->description_ = std::string("OpenGL ") + (version ? version : "?") + " (" + (renderer ? renderer : "?") + ")";
  // True only if vsync was asked for and the interval accepted; when false, the loop in WindowApp
  // paces frames itself unless it runs at a fixed step.
  w->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  w->minimised_ = (SDL_GetWindowFlags(w->window_) & SDL_WINDOW_MINIMIZED) != 0;
  return w;
}

Window::~Window() {
  if (pad_ != nullptr) SDL_GameControllerClose(pad_);
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (subsystems_ != 0) SDL_QuitSubSystem(subsystems_);
}

glm::ivec2 Window::drawableSize() const {
  glm::ivec2 size(0);
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

glm::ivec2 Window::windowSize() const {
  glm::ivec2 size(0);
  SDL_GetWindowSize(window_, &size.x, &size.y);
  return size;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::Hide() { SDL_HideWindow(window_); }

// With a null event pointer the event stays queued, so the next PumpEvents still handles it.
void Window::WaitForEvents(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

void Window::ToggleFullscreen() {
  // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so either kind of full
  // screen counts and is left.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Queues the ups that may not arrive once the focus is lost. Clearing the state also makes a late
// real release a no-op, because PumpEvents checks held_, pointerHeld_ and fingerDown_ before it
// queues an up.
void Window::ReleaseAll(Input& input) {
  if (pointerHeld_) input.QueuePointerUp(pointer_);
  pointerHeld_ = false;
  finger_ = -1;
  fingerDown_ = false;
  for (size_t k = 1; k < held_.size(); ++k) {
    if (held_.test(k)) input.QueueKeyUp(static_cast<Key>(k));
  }
  held_.reset();
}

// Passes on changes alone: if restoring brings both RESTORED and SHOWN, the engine hears of one
// resume. paused_ starts false, so a first SHOWN sends nothing.
void Window::Pause(Engine& engine, bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  engine.SendPause(paused);
}

bool Window::PumpEvents(Engine& engine) {
  Input& input = engine.Subsystem<Input>();
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        // The loop goes on after a close, so the rest of the queue is still handled before the
        // caller sees false.
        open = false;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: open = false; break;
          case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            Pause(engine, true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            Pause(engine, false);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            ReleaseAll(input);
            engine.SendFocus(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SendFocus(true); break;
          default: break;
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND: Pause(engine, true); break;
      case SDL_APP_DIDENTERFOREGROUND: Pause(engine, false); break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !fingerDown_) {
          pointer_ = InputMapping::PointerFromWindow({static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                                                     windowSize(), drawableSize());
          pointerHeld_ = true;
          input.QueuePointerDown(pointer_);
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && !fingerDown_) {
          pointer_ = InputMapping::PointerFromWindow({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                                                     windowSize(), drawableSize());
          input.QueuePointerMove(pointer_);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        // Ignored when ReleaseAll has already lifted the pointer, which keeps one up per down.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && pointerHeld_ && !fingerDown_) {
          pointer_ = InputMapping::PointerFromWindow({static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                                                     windowSize(), drawableSize());
          pointerHeld_ = false;
          input.QueuePointerUp(pointer_);
        }
        break;
      case SDL_FINGERDOWN:
        // Further fingers are ignored until this one lifts; finger_ tells their events apart.
        if (!fingerDown_ && !pointerHeld_) {
          finger_ = static_cast<int64_t>(e.tfinger.fingerId);
          fingerDown_ = true;
          pointerHeld_ = true;
          pointer_ = InputMapping::PointerFromFinger({e.tfinger.x, e.tfinger.y}, drawableSize());
          input.QueuePointerDown(pointer_);
        }
        break;
      case SDL_FINGERMOTION:
        if (fingerDown_ && static_cast<int64_t>(e.tfinger.fingerId) == finger_) {
          pointer_ = InputMapping::PointerFromFinger({e.tfinger.x, e.tfinger.y}, drawableSize());
          input.QueuePointerMove(pointer_);
        }
        break;
      case SDL_FINGERUP:
        if (fingerDown_ && static_cast<int64_t>(e.tfinger.fingerId) == finger_) {
          pointer_ = InputMapping::PointerFromFinger({e.tfinger.x, e.tfinger.y}, drawableSize());
          fingerDown_ = false;
          pointerHeld_ = false;
          finger_ = -1;
          input.QueuePointerUp(pointer_);
        }
        break;
      case SDL_KEYDOWN: {
        // Auto-repeat is dropped first, or holding F11 would flip full screen over and over.
        if (e.key.repeat != 0) break;
        if (e.key.keysym.scancode == SDL_SCANCODE_F11) {
          ToggleFullscreen();
          break;
        }
        const Key key = InputMapping::KeyForScancode(e.key.keysym.scancode);
        if (key != Key::None && !held_.test(static_cast<size_t>(key))) {
          held_.set(static_cast<size_t>(key));
          input.QueueKeyDown(key);
        }
        break;
      }
      case SDL_KEYUP: {
        const Key key = InputMapping::KeyForScancode(e.key.keysym.scancode);
        if (key != Key::None && held_.test(static_cast<size_t>(key))) {
          held_.reset(static_cast<size_t>(key));
          input.QueueKeyUp(key);
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        if (pad_ == nullptr) {
          // Here which is a device index, while on removal it is an instance id, so the id is
          // looked up and kept for that comparison.
          pad_ = SDL_GameControllerOpen(e.cdevice.which);
          padId_ = pad_ ? SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) : -1;
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (pad_ != nullptr && e.cdevice.which == padId_) {
          SDL_GameControllerClose(pad_);
          pad_ = nullptr;
          padId_ = -1;
        }
        break;
      default: break;
    }
  }

  // Two keys serve each direction, so letting go of W while the up arrow is held still counts as
  // up.
  const auto down = [&](Key a, Key b) { return held_.test(static_cast<size_t>(a)) || held_.test(static_cast<size_t>(b)); };
  const glm::vec2 keys = InputMapping::KeysDirection(down(Key::W, Key::UpArrow), down(Key::S, Key::DownArrow),
                                                     down(Key::A, Key::LeftArrow), down(Key::D, Key::RightArrow));
  glm::vec2 stick(0.0f);
  if (pad_ != nullptr) {
    stick = InputMapping::StickDirection(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX),
                                         SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY));
  }
  // Runs even with nothing held, so a released key or an unplugged pad does not leave an old
  // direction behind.
  DesktopStick::SetDirection(InputMapping::Steering(keys, stick));
  return open;
}

}  // namespace clinic::sdl

// Sanitizer builds keep shared libraries mapped until the process ends. Mesa's software GL
// driver is unloaded when SDL closes its EGL display, and leaves a few hundred bytes behind
// that only the driver's own globals pointed to; LeakSanitizer cannot name a library that
// is gone, so no suppression could match them. Kept mapped, that memory reads as still
// referenced, and every other allocation is checked as before.
#if defined(__SANITIZE_ADDRESS__)
#define CLINIC_KEEP_LIBRARIES_MAPPED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CLINIC_KEEP_LIBRARIES_MAPPED 1
#endif
#endif
#ifdef CLINIC_KEEP_LIBRARIES_MAPPED
#include <dlfcn.h>
// The dynamic linker finds the program's own definition before the C library's, so calls from
// shared libraries land here too. 0 is dlclose's success value, so callers carry on as if the
// library were closed.
extern "C" int dlclose(void* /*handle*/) noexcept { return 0; }
#endif
