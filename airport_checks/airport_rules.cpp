#include "airport_checks/checks.h"

namespace airport_checks {

std::span<const Rule> airport_rules() { return {}; }

}  // namespace airport_checks
