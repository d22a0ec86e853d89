#pragma once

#include <span>

#include <glm/vec3.hpp>

namespace clinic {

class ItemType;

// A place workers fill or fetch from.
class IWorkerStand {
 public:
  virtual ~IWorkerStand() = default;
  // How many more items the stand accepts (a provider reports 0).
  virtual int TotalFreeSpace() const = 0;
  // How many items can be fetched now.
  virtual int ItemCount() const = 0;
  // The kind the stand takes or hands out.
  virtual ItemType* Type() const = 0;
  // Where a worker stands to serve it; fill tasks walk to the first.
  virtual std::span<const glm::vec3> Stands() const = 0;
};

}  // namespace clinic
