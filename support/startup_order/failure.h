#ifndef SUPPORT_STARTUP_ORDER_FAILURE_H_
#define SUPPORT_STARTUP_ORDER_FAILURE_H_

#include <stdexcept>
#include <string>

namespace startup_order {

// Why the start-up order cannot be made: the tool prints what() after
// "startup_order: " and exits with status 1.
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A Failure whose text is `what`, ": " and the system's text for `error`.
Failure system_failure(const std::string& what, int error);

}  // namespace startup_order

#endif  // SUPPORT_STARTUP_ORDER_FAILURE_H_
