// vexscan: scans a scenery library into its database.
#include <iostream>
#include <string>
#include <vector>

#include "vexor/platform/platform.h"
#include "vexscan/vexscan.h"

#ifdef _WIN32
#include <windows.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  // What vexscan prints (paths, titles) is UTF-8, on both of its streams.
  SetConsoleOutputCP(CP_UTF8);
#endif
  // The arguments in UTF-8 (on Windows from the wide command line), as
  // the program takes every name.
  PlatformArguments arguments(argc, argv);
  char** values = arguments.values();
  std::vector<std::string> args(values + (arguments.count() > 0 ? 1 : 0), values + arguments.count());
  return vexscan::run_vexscan(args, std::cout, std::cerr);
}
