// The airport checks alone, timed: decodes the facility files named on
// standard input once, then checks each of their airports alone, as a
// scan does, a given number of rounds, and prints the CPU time per round
// and a digest of the findings (so that a faster check is seen to find the
// same).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "airport_checks/checks.h"
#include "airport_checks/network_graph.h"
#include "scenery_index/decode.h"
#include "scenery_index/findings.h"
#include "scenery_index/merged_airport.h"

namespace {

// The steady clock is read without a system call, so that timing the many
// small rules costs them little; run it held to one CPU.
double seconds_now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Each rule's time (of `only`, when not empty) over every airport, merged alone as a scan merges
// it, the graph the network rules share made before any rule.
void time_rules(const std::vector<fsdata::Airport>& airports, const std::string& only) {
  std::vector<scenery_index::MergedAirport> merged;
  for (const fsdata::Airport& a : airports) {
    std::vector<fsdata::Airport> one{scenery_index::as_stored(a)};
    merged.push_back(scenery_index::merge_definitions(std::vector<scenery_index::Definition>(1), std::move(one)));
  }
  const std::vector<const airport_checks::Rule*> rules = airport_checks::all_rules();
  std::vector<double> spent(rules.size(), 0);
  double graphs = 0;
  for (const scenery_index::MergedAirport& m : merged) {
    const double begin = seconds_now();
    const airport_checks::NetworkScope scope(m.airport);
    (void)scope.graph();
    graphs += seconds_now() - begin;
    for (std::size_t r = 0; r < rules.size(); ++r) {
      if (!only.empty() && only != rules[r]->info.id) continue;
      std::vector<airport_checks::Finding> found;
      const double start = seconds_now();
      rules[r]->check(m.airport, found);
      spent[r] += seconds_now() - start;
    }
  }
  std::printf("%8.3f s  the shared graph\n", graphs);
  for (std::size_t r = 0; r < rules.size(); ++r) std::printf("%8.3f s  %s\n", spent[r], rules[r]->info.id);
}

}  // namespace

int main(int argc, char** argv) {
  // --rules [ID]: each rule's time, or only rule ID's.
  const bool by_rule = argc > 1 && std::string(argv[1]) == "--rules";
  const int rounds = argc > 1 && !by_rule ? std::atoi(argv[1]) : 3;
  std::vector<fsdata::Airport> airports;
  for (std::string line; std::getline(std::cin, line);) {
    scenery_index::DecodedFile d = scenery_index::decode_library_file(line);
    for (fsdata::Airport& a : d.document.airports) airports.push_back(std::move(a));
  }
  std::printf("%zu airports\n", airports.size());
  if (by_rule) {
    time_rules(airports, argc > 2 ? argv[2] : "");
    return 0;
  }
  const scenery_index::AirportChecker check = scenery_index::default_checker();
  for (int r = 0; r < rounds; ++r) {
    std::vector<fsdata::Airport> copies = airports;  // each check takes its airport whole
    std::size_t findings = 0, digest = 0;
    const std::clock_t start = std::clock();
    for (fsdata::Airport& a : copies) {
      const scenery_index::LoneCheck c = scenery_index::check_alone(check, std::move(a));
      findings += c.findings.size();
      for (const airport_checks::Finding& f : c.findings) digest = digest * 31 + std::hash<std::string>{}(f.text);
    }
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    std::printf("round %d: %.3f s CPU, %zu findings, digest %zx\n", r + 1, seconds, findings, digest);
  }
}
