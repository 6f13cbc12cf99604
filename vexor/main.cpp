/*
 * Passes the arguments, wrapped by the platform layer, to vexor_main, whose result becomes the
 * exit status.
 */
#include "platform.h"
#include "vexor.h"

int main(int argc, char** argv) {
  PlatformArguments arguments(argc, argv);
  platform_start_console();
  return vexor_main(arguments.count(), arguments.values());
}
