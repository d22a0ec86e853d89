#pragma once

namespace clinic {

// How the guidance of a tutorial step is drawn.
enum class TutorialType : int {
  Arrow = 0,      // the arrow marker over the step's point only
  Line = 1,       // the guide line on the ground only
  LineArrow = 2,  // both
  None = 3,       // neither (what was shown stays as it was)
};

}  // namespace clinic
