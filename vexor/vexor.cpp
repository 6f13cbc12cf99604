/*
 * Runs the decoder from the command line. vexor_main parses the switches and names, maps the input
 * and passes it to decode_to_file, which opens the output and calls decode_bgl with the object
 * catalogue, a sink that writes models to disk and a printer for console lines. report_outcome
 * then turns the result into closing messages and an exit code. The decoder works directly on the
 * mapped bytes, so the mapping is released only after decode_to_file has returned.
 */
#include "vexor/vexor.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <utility>

#include "vexor/decode_bgl.h"
#include "vexor/files.h"
#include "vexor/names.h"
#include "vexor/options.h"

namespace {

const char kVersion[] = "1.0 / WIN32";

// Filled by take_positional. An empty string means the name was not given; only the output has a
// default.
struct Names {
  std::string input;
  std::string output;
};

// Called for each argument that is not a switch, with positions counted from 1; context must point
// to a Names. -1 accepts the name, while a third one gives -3, which vexor_main answers with the
// usage text.
int take_positional(void* context, const char* argument, int position) {
  Names* names = static_cast<Names*>(context);
  if (position == 1) {
    names->input = argument;
    return -1;
  }
  if (position == 2) {
    names->output = argument;
    return -1;
  }
  return -3;
}

void print_message(const char* message) { std::fputs(message, stdout); }

void print_usage(bool hint) {
  std::printf("Usage: vexor [-switches] infile.bgl [outfile.xml]\n");
  if (hint) std::printf("Type vexor -? for help\n");
}

bool name_too_long(const std::string& name, const char* what) {
  // A name of exactly kMaxFileName characters still passes.
  if (name.size() <= kMaxFileName) return false;
  std::printf("Error: the %s file name is longer than %zu characters\n", what, kMaxFileName);
  return true;
}

void report_records_left_out(const DecodeOutcome& outcome) {
  unsigned n = outcome.other_generation_airports;
  if (n == 0) return;
  std::printf("Left out: %u airport record%s of another simulator generation\n", n, n == 1 ? "" : "s");
}

// The decoder's lines on the console as they come; the notice before the
// walk is flushed, so a reader of a pipe has it before the long part.
class ConsoleLines final : public DecodeLines {
 public:
  // fputs adds no line end, so the line has to bring its own.
  void damage(const char* line) override { std::fputs(line, stdout); }
  void note(const char* line) override {
    std::fputs(line, stdout);
    std::fflush(stdout);
  }
};

// Writes each model as a file in OutputDir and says so.
class ModelFiles final : public ModelSink {
 public:
  explicit ModelFiles(std::string output_dir) : output_dir_(std::move(output_dir)) {}
  std::size_t longest_file_name() const override {
    // What the directory leaves of the path limit. The comparison keeps the unsigned subtraction
    // from wrapping when the directory alone uses it up.
    return output_dir_.size() < kMaxFileName ? kMaxFileName - output_dir_.size() : 0;
  }
  void write_model(const std::string& file_name, const std::uint8_t* bytes, std::uint32_t length) override {
    std::printf("Writing model %s...\n", file_name.c_str());
    // Plain joining, which works only because output_dir_ keeps its trailing separator.
    std::string path = output_dir_ + file_name;
    // Checked here too, so a name longer than longest_file_name() costs only this model and the
    // decode goes on.
    if (path.size() > kMaxFileName) {
      std::printf("Can't write %s: its path is longer than %zu characters\n", file_name.c_str(), kMaxFileName);
      return;
    }
    write_whole_file(path.c_str(), bytes, length);
  }

 private:
  std::string output_dir_;  // OutputDir: with its trailing separator, or empty
};

void load_catalogue(ObjectCatalogue& catalogue, const char* program) {
  // Looks beside the program. When argv[0] is null or has no directory, the bare name objfile.txt
  // is passed on.
  std::string path = find_object_catalogue(directory_part(program ? program : "") + "objfile.txt");
  if (path.size() > kMaxFileName)
    std::printf("Error: the catalogue path is longer than %zu characters; no object names\n", kMaxFileName);
  else
    catalogue.load(path.c_str());
}

// The console's last lines and the exit code of a decode that ran.
int report_outcome(const DecodeOutcome& outcome, const std::string& output) {
  // Tested first, because after a failed write the output cannot be called saved. The system's
  // error code becomes the exit code.
  if (outcome.write_error != 0) {
    char message[1100];
    std::snprintf(message, sizeof message, "Can't write %s", output.c_str());
    report_system_error(message, outcome.write_error);
    return outcome.write_error;
  }
  // Damage wins over records left out: a script learns of the worse.
  if (outcome.damaged()) {
    // With both damage and airports left out, both messages appear but the exit code is the one
    // for damage.
    std::printf("The input is damaged: the output holds what could be decoded.\n");
    report_records_left_out(outcome);
    std::printf("Output saved as %s\n", output.c_str());
    return kExitDamagedInput;
  }
  if (outcome.other_generation_airports > 0) {
    report_records_left_out(outcome);
    std::printf("Output saved as %s\n", output.c_str());
    return kExitOtherGeneration;
  }
  std::printf("Done!\nOutput saved as %s\n", output.c_str());
  return 0;
}

// Decodes the mapped input into the output file.
int decode_to_file(const MappedFile& input, const Names& names, const Switches& switches, const char* program) {
  // Only a view of the mapping, not a copy: it is valid until vexor_main calls unmap_file.
  std::span<const std::uint8_t> bytes(input.view, input.size);
  // Comes before the output is opened, so a wrong input file does not create or replace an output
  // file.
  if (!is_facility_bgl(bytes)) {
    std::printf("%s\n", "Input file: not a valid FS2004 facility data BGL!");
    return 0;
  }
  Output out;
  if (!out.open(names.output.c_str())) return 2;
  ObjectCatalogue catalogue;
  load_catalogue(catalogue, program);

  std::printf("Analyzing %s...\n", names.input.c_str());
  std::fflush(stdout);
  ConsoleLines lines;
  // Models land in the directory of the output file.
  ModelFiles models(directory_part(names.output));
  DecodeOutcome outcome = decode_bgl(bytes, out, {switches, &catalogue, &models, &lines});
  // Checked before report_outcome, which looks at write errors, damage and left-out airports but
  // not at this status.
  if (outcome.status == DecodeStatus::no_memory) {
    std::printf("Not enough memory to allocate airport arrays\n");
    return 0;
  }
  return report_outcome(outcome, names.output);
}

}  // namespace

// Only a dot after the last separator starts an extension: lax.bgl becomes lax.xml, while
// maps.v2/lax keeps its directory whole and becomes maps.v2/lax.xml.
std::string replace_extension(const std::string& name, const char* extension) {
  std::size_t dir = name.find_last_of("\\/");
  std::size_t start = dir == std::string::npos ? 0 : dir + 1;
  std::size_t dot = name.rfind('.');
  std::string result = name;
  if (dot != std::string::npos && dot >= start) result.erase(dot);
  return result + extension;
}

std::string directory_part(const std::string& path) {
  // Searches backwards and keeps the separator, so a file name can be appended directly:
  // out/lax.xml gives "out/", and lax.xml gives an empty string.
  for (std::size_t i = path.size(); i > 1; --i) {
    char c = path[i - 1];
    if (c == '\\' || c == '/') return path.substr(0, i);
  }
  return std::string();
}

int vexor_main(int argc, char** argv) {
  std::printf("Vexor version %s - %s\n", kVersion, "decodes FS2004 facility BGL files into XML source");
  if (argc < 2) {
    print_usage(true);
    return 0;
  }

  Switches switches;
  Names names;
  // Each row points at a field of switches, which parse_switches fills in. The help text is
  // printed from the same rows, so a new switch needs only a row and its field.
  const OptionSpec switch_table[] = {
      {'t', '!', &switches.quiet, "Do not print verbose information to output file"},
      {'d', '!', &switches.degrees_minutes, "Print lat/lon as DD/MM/SS instead of decimal deg"},
      {'f', '!', &switches.feet, "Print altitudes in feet instead of meters"},
      {'m', '!', &switches.nautical_miles, "Print ranges in nautical miles instead of meters"},
      {'n', 's', &switches.center_lat_text, "Center latitude of circle for partial decoding"},
      {'e', 's', &switches.center_lon_text, "Center longitude of circle for partial decoding"},
      {'r', 'U', &switches.radius_km, "Radius of circle (in KM) for partial decoding"},
  };
  const int entries = static_cast<int>(sizeof switch_table / sizeof switch_table[0]);
  OptionScanner scanner;
  int r = parse_switches(scanner, argc, argv, switch_table, entries, take_positional, &names, print_message);
  // -4 is the request for help and -3 a command line that cannot be used; both end here before any
  // file is touched.
  if (r == -4) {
    print_usage(false);
    std::printf("\nSwitches:\n");
    print_switch_help(switch_table, entries);
    return 0;
  }
  if (r == -3) {
    print_usage(true);
    return 0;
  }

  if (names.input.empty()) {
    std::printf("Error: missing an input file name\n");
    print_usage(true);
    return 2;
  }
  // The default is made before the length check, so a derived name is checked like a given one.
  if (names.output.empty()) names.output = replace_extension(names.input, ".xml");
  if (name_too_long(names.input, "input") || name_too_long(names.output, "output")) return 2;

  MappedFile input;
  int code = map_file(names.input.c_str(), kInputMappingName, input);
  // map_file's code becomes the exit code, and nothing is unmapped on this path.
  if (code != 0) return code;
  // Every result of the decode comes back as a value, so the unmapping below runs on each of them.
  code = decode_to_file(input, names, switches, argv[0]);
  unmap_file(input);
  return code;
}
