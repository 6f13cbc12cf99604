#include <gtest/gtest.h>

#include <string>

#include "airport_checks/checks.h"
#include "fsdata/document.h"

namespace airport_checks {
namespace {

// The demo's airports are laid out cleanly: no rule finds an error there.
TEST(AirportChecks, DemoHasNoError) {
  const fsdata::Document doc = fsdata::read_document(std::string(VEXOR_SOURCE_DIR) + "/samples/demo.xml");
  ASSERT_TRUE(doc.wellFormed);
  ASSERT_FALSE(doc.airports.empty());
  for (const fsdata::Airport& airport : doc.airports)
    for (const Finding& f : check_airport(airport))
      EXPECT_NE(f.severity, Severity::error) << airport.ident << ": " << f.rule << ": " << f.text;
}

// Every rule has an id of its own.
TEST(AirportChecks, RuleIdsAreUnique) {
  const auto rules = all_rules();
  for (std::size_t i = 0; i < rules.size(); ++i)
    for (std::size_t j = i + 1; j < rules.size(); ++j) EXPECT_STRNE(rules[i]->info.id, rules[j]->info.id);
}

}  // namespace
}  // namespace airport_checks
