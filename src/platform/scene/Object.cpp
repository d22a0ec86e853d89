#include "platform/scene/Object.h"

#include <vector>

#include "platform/scene/CloneContext.h"
#include "platform/scene/MethodTable.h"

namespace clinic {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// The process-wide object table. Slot 0 is never used, so a zero handle is empty.
struct ObjectTable {
  std::vector<Slot> slots{Slot{}};
  std::vector<uint32_t> freeSlots;

  Handle Allocate(Object* object) {
    uint32_t index;
    if (!freeSlots.empty()) {
      index = freeSlots.back();
      freeSlots.pop_back();
    } else {
      index = static_cast<uint32_t>(slots.size());
      slots.push_back(Slot{});
    }
    slots[index].object = object;
    return Handle{index, slots[index].generation};
  }

  void Release(Handle h) {
    if (h.index == 0 || h.index >= slots.size()) return;
    Slot& slot = slots[h.index];
    if (slot.generation != h.generation) return;
    slot.object = nullptr;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    freeSlots.push_back(h.index);
  }

  void Bind(Handle h, Object* object) { slots[h.index].object = object; }

  Object* Resolve(Handle h) const {
    if (h.index >= slots.size()) return nullptr;
    const Slot& slot = slots[h.index];
    return slot.generation == h.generation ? slot.object : nullptr;
  }
};

// Never destroyed: objects owned by other process-wide holders may outlive any static.
ObjectTable& Table() {
  static ObjectTable* table = new ObjectTable;
  return *table;
}

}  // namespace

Object::Object() : handle_(Table().Allocate(this)) {}

Object::Object(const Object& other) : name_(other.name_) {
  CloneContext* ctx = CloneContext::Active();
  handle_ = ctx ? ctx->Adopt(other.handle_, this) : Table().Allocate(this);
}

Object& Object::operator=(const Object& other) {
  name_ = other.name_;
  return *this;
}

Object::~Object() { Table().Release(handle_); }

Object* Object::Resolve(Handle handle) { return Table().Resolve(handle); }

const MethodTable& Object::Methods() const { return StaticMethods(); }

const MethodTable& Object::StaticMethods() {
  static const MethodTable table(nullptr);
  return table;
}

// ---- CloneContext ----

CloneContext::CloneContext() : previous_(active_) { active_ = this; }

CloneContext::~CloneContext() {
  active_ = previous_;
  // Reservations nobody claimed (a copy that was never made) go back to the table.
  for (auto& [key, handle] : reserved_) {
    if (Table().Resolve(handle) == nullptr) Table().Release(handle);
  }
}

static uint64_t Key(Handle h) { return (uint64_t{h.index} << 32) | h.generation; }

void CloneContext::Reserve(const Object& original) {
  reserved_.emplace(Key(original.handle()), Table().Allocate(nullptr));
}

Handle CloneContext::Map(Handle original) const {
  auto it = reserved_.find(Key(original));
  return it == reserved_.end() ? original : it->second;
}

Handle CloneContext::Adopt(Handle original, Object* copy) {
  auto it = reserved_.find(Key(original));
  // A second copy of the same original within one clone gets an identity of its own.
  if (it == reserved_.end() || Table().Resolve(it->second) != nullptr) return Table().Allocate(copy);
  Table().Bind(it->second, copy);
  return it->second;
}

}  // namespace clinic
