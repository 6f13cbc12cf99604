// uidgen: prints one fresh 128-bit identifier, the MD5 digest of a random
// number, the local time and the volume serial number.  Takes no
// arguments.  Exit code 0 after the line was written, 1 when it could not
// be written.
#include <cstdio>
#include <string>

#include "uidgen/identifier.h"
#include "vexor/platform/platform.h"

namespace {

// Writes the line and makes sure it left the process; a full disk or a
// closed output is a failure, not a silent success.
bool write_identifier_line(const std::string& line) {
  // The line carries its own CR LF; text mode would double the CR.
  platform_binary_stdout();
  bool written = std::fwrite(line.data(), 1, line.size(), stdout) == line.size();
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) written = false;
  if (!written) {
    int code = platform_last_crt_error();
    std::string reason = code != 0 ? platform_error_text(code) : "";
    std::fprintf(stderr, "uidgen: cannot write the identifier%s%s\n",
                 reason.empty() ? "" : ": ", reason.c_str());
  }
  return written;
}

}  // namespace

int main() {
  UniformGenerator generator =
      generator_seed(platform_tick_count(), platform_process_entropy());
  std::uint32_t serial = platform_volume_serial();
  std::uint32_t random_number =
      random_number_from_uniform(generator_next_uniform(generator));
  LocalTime now = platform_local_time();

  Md5Digest digest = hash_identifier(hash_input_pieces(random_number, now, serial));
  return write_identifier_line(format_identifier_line(digest)) ? 0 : 1;
}
