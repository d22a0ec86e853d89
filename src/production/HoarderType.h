#pragma once

namespace clinic {

// The worker registry a pile joins.
enum class HoarderType { Factory = 0, Shelf = 1, Provider = 2 };

}  // namespace clinic
