#include "airport_checks/checks.h"

namespace airport_checks {

std::span<const Rule> network_rules() { return {}; }

}  // namespace airport_checks
