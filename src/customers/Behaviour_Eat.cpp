#include "customers/Behaviour_Eat.h"

namespace clinic {

// Being written: a customer goes straight on for now.
void Behaviour_Eat::StartTask() { FinishTask(); }

}  // namespace clinic
