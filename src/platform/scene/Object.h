#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace clinic {

class MethodTable;

// Identity of an engine object: a slot in the process-wide object table plus the slot's
// generation. A handle whose object was destroyed no longer resolves, even after the slot
// was reused.
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const Handle&) const = default;
  explicit operator bool() const { return generation != 0; }
};

// Base of everything a reference can point at: game objects, their transforms and
// components, and shared assets. Copying an object (as instantiation does) gives the copy
// an identity of its own; the name is copied.
class Object {
 public:
  Object();
  Object(const Object& other);
  Object& operator=(const Object& other);  // copies the name, keeps the identity
  virtual ~Object();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Handle handle() const { return handle_; }

  // The methods callable by name (delayed calls, call lists, animation events).
  virtual const MethodTable& Methods() const;
  static const MethodTable& StaticMethods();
  static void DeclareMethods(MethodTable&) {}

  // The live object behind a handle, or nullptr once it is destroyed.
  static Object* Resolve(Handle handle);

 private:
  friend class CloneContext;
  Handle handle_;
  std::string name_;
};

}  // namespace clinic
