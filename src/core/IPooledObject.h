#pragma once

namespace clinic {

// A kind of object taken from a pool.
class IPooledObject {
 public:
  virtual ~IPooledObject() = default;
  // Makes sure the pool exists, filled with its initial instances.
  virtual void PreLoad() = 0;
};

}  // namespace clinic
