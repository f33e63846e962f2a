/*
 * Turns an errno value into a Failure that states the reason.
 */
#include "failure.h"

#include <cstring>

namespace startup_order {

Failure system_failure(const std::string& what, int error) { return Failure{what + ": " + std::strerror(error)}; }

}  // namespace startup_order
