#pragma once

namespace clinic {

// Process-wide state (single-instance references, shared events, caches) survives scene
// changes. Every such holder registers one reset function here, so a test can bring the
// whole process back to its freshly started state with one call.
class Statics {
 public:
  using ResetFn = void (*)();
  using ResetHolderFn = void (*)(void* holder);

  // Registers a reset function; returns true so it can initialise a static flag:
  //   static const bool registered = Statics::Register(&Foo::ResetStatics);
  static bool Register(ResetFn fn);
  // Registers the reset of one holder object (a single instance, a registry); the holder
  // unregisters itself when it is destroyed.
  static void Register(ResetHolderFn fn, void* holder);
  static void Unregister(void* holder);

  // Runs every registered reset function, in registration order.
  static void ResetAll();
};

}  // namespace clinic
