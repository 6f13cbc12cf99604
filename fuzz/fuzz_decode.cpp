// Fuzz target: the whole decode of one input, in-process.
//
// The last byte of the input chooses the switches (-t, -d, -f, -m and a
// partial-decoding circle), so every formatter and filter is reached
// without disturbing the header.
//
// A document far larger than its input is a finding like a crash: a file
// that lists the same bytes again and again must not be decoded again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "vexor/decoders.h"
#include "vexor/run.h"
#include "vexor/sections.h"
#include "vexor/vexor.h"

static std::string g_model_dir;
static std::string g_output;

// What a record may cost in the document at most: its elements and
// comments run to some ten times its bytes, so this leaves room.
constexpr std::size_t kMostOutputPerInputByte = 64;
constexpr std::size_t kOutputAllowance = 1 << 20;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Damage reports go to stdout; libFuzzer reports on stderr.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  char pattern[] = "/tmp/vexor-fuzz-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  g_model_dir = std::string(pattern) + "/";
  g_output = g_model_dir + "out.xml";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  Run run;
  if (!allocate_collections(run.collections)) std::abort();
  run.in = Input(data, static_cast<std::uint32_t>(size));
  if (!check_header(run.in)) {
    free_collections(run.collections);
    return 0;
  }
  std::uint8_t choice = size ? data[size - 1] : 0;
  run.switches.quiet = choice & 1;
  run.switches.degrees_minutes = (choice >> 1) & 1;
  run.switches.feet = (choice >> 2) & 1;
  run.switches.nautical_miles = (choice >> 3) & 1;
  if (choice & 0x10) {
    run.switches.center_lat_text = "N47:30";
    run.switches.center_lon_text = "E8:33";
    run.switches.radius_km = 50;
    set_partial_circle(run);
  }
  run.output_dir = g_model_dir;
  if (!run.out.open(g_output.c_str())) std::abort();
  find_other_generation_airport(run);
  decode_document(run);
  run.out.close();
  struct stat written {};
  if (stat(g_output.c_str(), &written) != 0) std::abort();
  if (static_cast<std::size_t>(written.st_size) > kMostOutputPerInputByte * size + kOutputAllowance) {
    std::fprintf(stderr, "a document of %lld bytes from %zu bytes of input\n", static_cast<long long>(written.st_size),
                 size);
    std::abort();
  }
  return 0;
}
