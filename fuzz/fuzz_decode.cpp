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
#include <span>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "vexor/decode_bgl.h"

static std::string g_output;

// What a record may cost in the document at most: its elements and
// comments run to some ten times its bytes, so this leaves room.
constexpr std::size_t kMostOutputPerInputByte = 64;
constexpr std::size_t kOutputAllowance = 1 << 20;

namespace {

// Takes the models as a folder would, and checks that each lies inside
// the input and that together they are no larger than the input (each
// byte goes to one model at most).
class CheckedModels final : public ModelSink {
 public:
  explicit CheckedModels(std::span<const std::uint8_t> input) : input_(input) {}
  std::size_t longest_file_name() const override { return 255; }
  void write_model(const std::string& file_name, const std::uint8_t* bytes, std::uint32_t length) override {
    bool inside = bytes >= input_.data() && length <= input_.size() &&
                  static_cast<std::size_t>(bytes - input_.data()) <= input_.size() - length;
    total_ += length;
    if (!inside || total_ > input_.size() || file_name.size() > longest_file_name()) {
      std::fprintf(stderr, "model %s of %u bytes: outside the input, or more model bytes than input\n",
                   file_name.c_str(), length);
      std::abort();
    }
  }

 private:
  std::span<const std::uint8_t> input_;
  std::size_t total_ = 0;
};

// Takes every line, so that each is formatted as for the console, and
// keeps none.
class DroppedLines final : public DecodeLines {
 public:
  void damage(const char*) override {}
  void note(const char*) override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/vexor-fuzz-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  g_output = std::string(pattern) + "/out.xml";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> input(data, size);
  if (size > 0xFFFFFFFFu || !is_facility_bgl(input)) return 0;
  DecodeRequest request;
  std::uint8_t choice = size ? data[size - 1] : 0;
  request.switches.quiet = choice & 1;
  request.switches.degrees_minutes = (choice >> 1) & 1;
  request.switches.feet = (choice >> 2) & 1;
  request.switches.nautical_miles = (choice >> 3) & 1;
  if (choice & 0x10) {
    request.switches.center_lat_text = "N47:30";
    request.switches.center_lon_text = "E8:33";
    request.switches.radius_km = 50;
  }
  CheckedModels models(input);
  DroppedLines lines;
  request.models = &models;
  request.lines = &lines;
  Output out;
  if (!out.open(g_output.c_str())) std::abort();
  decode_bgl(input, out, request);
  struct stat written {};
  if (stat(g_output.c_str(), &written) != 0) std::abort();
  if (static_cast<std::size_t>(written.st_size) > kMostOutputPerInputByte * size + kOutputAllowance) {
    std::fprintf(stderr, "a document of %lld bytes from %zu bytes of input\n", static_cast<long long>(written.st_size),
                 size);
    std::abort();
  }
  return 0;
}
