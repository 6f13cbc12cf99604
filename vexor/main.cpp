/*
 * Prepares arguments and console, then returns vexor_main's result as exit status.
 */
#include "vexor/platform/platform.h"
#include "vexor/vexor.h"

int main(int argc, char** argv) {
  PlatformArguments arguments(argc, argv);
  platform_start_console();
  return vexor_main(arguments.count(), arguments.values());
}
