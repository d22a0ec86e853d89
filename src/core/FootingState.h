#pragma once

namespace clinic {

// What a walking character stands on.
enum class FootingState { Ground = 0, Water = 1, Air = 2 };

}  // namespace clinic
