/*
 * Finds a named method along the base_ chain; a later Add can invalidate the pointer returned.
 */
#include "platform/scene/MethodTable.h"

namespace clinic {

const MethodTable::Method* MethodTable::Find(std::string_view name) const {
  for (const MethodTable* t = this; t != nullptr; t = t->base_) {
    for (const Method& m : t->methods_) {
      if (m.name == name) return &m;
    }
  }
  return nullptr;
}

}  // namespace clinic
