#pragma once

#include <string>

#include "cycle/CycleContext.h"

namespace torva {

// The status line at the end of a pass with failures: how many files failed
// and the first of them. Empty for a pass without failures.
std::string reporteFallas(const PassFaults& faults);

}  // namespace torva
