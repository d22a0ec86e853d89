#pragma once

namespace clinic {

// Where an area stands: not yet for sale, open for payment, or bought.
enum class UnlockAreaState { Locked = 0, InProgress = 1, Finished = 2 };

}  // namespace clinic
