#pragma once

#include "content/SceneBuilder.h"

namespace clinic {
class Component;
class Reception;
}

namespace clinic::content {

// What the areas of world 1 unlock on the customers' side.

struct ClinicPlaces {
  Reception* checkOut = nullptr;  // the desk the cashier staffs
  Component* wardA = nullptr;
  Component* wardB = nullptr;
  Component* wardC = nullptr;
  Component* planters = nullptr;
  Component* healingGarden = nullptr;
};

// The customers' side of world 1: the spawner on the street, the customer guide, the
// check-in desk with its clerk, the check-out desk with its cash stack and cashier zone,
// the three wards (beds, plates, bed stacks, curtain, nurse; hidden until bought) and the
// two interest points.
ClinicPlaces BuildWorld1Customers(SceneBuilder& b);

}  // namespace clinic::content
