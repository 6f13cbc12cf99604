/*
 * Runs the network and airport rules over one airport and returns their findings by severity,
 * errors first. The table of all_rules sets the running order, which the stable sort keeps within
 * a severity.
 */
#include <algorithm>

#include "airport_checks/checks.h"
#include "airport_checks/network_graph.h"

namespace airport_checks {

// Severity values index the table directly, so they must follow its order from 0.
const char* severity_word(Severity s) {
  static constexpr const char* kWords[] = {"error", "warning", "note"};
  return kWords[static_cast<int>(s)];
}

std::vector<const Rule*> all_rules() {
  std::vector<const Rule*> rules;
  for (const Rule& r : network_rules()) rules.push_back(&r);
  for (const Rule& r : airport_rules()) rules.push_back(&r);
  return rules;
}

std::vector<Finding> check_airport(const fsdata::Airport& airport) {
  static const std::vector<const Rule*> kRules = all_rules();  // made once, read by every thread
  std::vector<Finding> found;
  const NetworkScope one_graph(airport);  // the network rules share one graph of it
  for (const Rule* rule : kRules) rule->check(airport, found);
  std::stable_sort(found.begin(), found.end(),
                   [](const Finding& a, const Finding& b) { return a.severity < b.severity; });
  return found;
}

}  // namespace airport_checks
