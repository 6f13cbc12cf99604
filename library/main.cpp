// vexscan: scans a scenery library into its database.
#include <iostream>
#include <string>
#include <vector>

#include "vexscan.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return library::run_vexscan(args, std::cout, std::cerr);
}
