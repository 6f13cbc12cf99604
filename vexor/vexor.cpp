#include "vexor/vexor.h"

#include <cstdio>
#include <cstring>

#include "vexor/decoders.h"
#include "vexor/geo.h"
#include "vexor/names.h"
#include "vexor/options.h"
#include "vexor/run.h"
#include "vexor/sections.h"

namespace {

const char kVersion[] = "1.0 / WIN32";

struct Names {
  std::string input;
  std::string output;
};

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
  if (name.size() <= kMaxFileName) return false;
  std::printf("Error: the %s file name is longer than %zu characters\n", what, kMaxFileName);
  return true;
}

// Said before the walk, so that the damage lines that follow are read in
// its light: the airports are not decoded, and the file's other records
// may not be laid out as FS2004 lays them out either.
void report_other_generation(const Run& run) {
  OtherGenerationRecord record = find_other_generation_airport(run);
  if (!record.found) return;
  std::printf("Airport record of id 0x%.4X at offset 0x%.8llX: the file appears to be made for a later simulator "
              "generation; its airports are not decoded, and other records may not be FS2004 records either\n",
              static_cast<unsigned>(record.id), static_cast<unsigned long long>(record.offset));
}

// The document's head: when it was decoded, and the FSData element that
// decode_document closes.
void write_document_header(Output& out) {
  LocalTime t = platform_local_time();
  out.print<"<!--\n\tdecoded by vexor on %.4d-%.2d-%.2d, %.2d:%.2d:%.2d\n-->\n">(t.year, t.month, t.day, t.hour,
                                                                                 t.minute, t.second);
  out.print<"<FSData version=\"9.0\" xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'\n"
            " xsi:noNamespaceSchemaLocation=\"bglcomp.xsd\" >\n\n">();
}

void report_records_left_out(const Run& run) {
  unsigned n = run.other_generation_airports;
  if (n == 0) return;
  std::printf("Left out: %u airport record%s of another simulator generation\n", n, n == 1 ? "" : "s");
}

}  // namespace

// The circle is active when both centre texts were given and the radius
// is above 0; a centre on the equator or the prime meridian is a centre
// like any other.
void set_partial_circle(Run& run) {
  Switches& sw = run.switches;
  if (!sw.center_lat_text || !sw.center_lon_text) return;
  if (sw.radius_km > kLargestRadiusKm) sw.radius_km = kLargestRadiusKm;
  PartialCircle& c = run.partial_circle;
  c.radius_m = static_cast<double>(sw.radius_km) * 1000.0;
  c.center_lat = parse_angle(sw.center_lat_text);
  c.center_lon = parse_angle(sw.center_lon_text);
  c.active = c.radius_m > 0.0 ? 1 : 0;
}

std::string replace_extension(const std::string& name, const char* extension) {
  std::size_t dir = name.find_last_of("\\/");
  std::size_t start = dir == std::string::npos ? 0 : dir + 1;
  std::size_t dot = name.rfind('.');
  std::string result = name;
  if (dot != std::string::npos && dot >= start) result.erase(dot);
  return result + extension;
}

std::string directory_part(const std::string& path) {
  for (std::size_t i = path.size(); i > 1; --i) {
    char c = path[i - 1];
    if (c == '\\' || c == '/') return path.substr(0, i);
  }
  return std::string();
}

void decode_document(Run& run) {
  write_document_header(run.out);
  walk_sections(run);
  free_collections(run.collections);
  run.out.print<"</FSData>\n">();
}

int vexor_main(int argc, char** argv) {
  std::printf("Vexor version %s - %s\n", kVersion, "decodes FS2004 facility BGL files into XML source");
  if (argc < 2) {
    print_usage(true);
    return 0;
  }

  Run run;
  Names names;
  const OptionSpec switch_table[] = {
      {'t', '!', &run.switches.quiet, "Do not print verbose information to output file"},
      {'d', '!', &run.switches.degrees_minutes, "Print lat/lon as DD/MM/SS instead of decimal deg"},
      {'f', '!', &run.switches.feet, "Print altitudes in feet instead of meters"},
      {'m', '!', &run.switches.nautical_miles, "Print ranges in nautical miles instead of meters"},
      {'n', 's', &run.switches.center_lat_text, "Center latitude of circle for partial decoding"},
      {'e', 's', &run.switches.center_lon_text, "Center longitude of circle for partial decoding"},
      {'r', 'U', &run.switches.radius_km, "Radius of circle (in KM) for partial decoding"},
  };
  const int entries = static_cast<int>(sizeof switch_table / sizeof switch_table[0]);
  OptionScanner scanner;
  int r = parse_switches(scanner, argc, argv, switch_table, entries, take_positional, &names, print_message);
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
  if (names.output.empty()) names.output = replace_extension(names.input, ".xml");
  if (name_too_long(names.input, "input") || name_too_long(names.output, "output")) return 2;

  if (!allocate_collections(run.collections)) {
    free_collections(run.collections);
    std::printf("Not enough memory to allocate airport arrays\n");
    return 0;
  }
  int code = map_file(names.input.c_str(), kInputMappingName, run.input_file);
  if (code != 0) {
    free_collections(run.collections);
    return code;
  }
  run.in = Input(run.input_file.view, run.input_file.size);
  if (!check_header(run.in)) {
    std::printf("%s\n", "Input file: not a valid FS2004 facility data BGL!");
    unmap_file(run.input_file);
    free_collections(run.collections);
    return 0;
  }
  if (!run.out.open(names.output.c_str())) {
    unmap_file(run.input_file);
    free_collections(run.collections);
    return 2;
  }
  set_partial_circle(run);
  run.output_dir = directory_part(names.output);

  std::string catalogue = find_object_catalogue(directory_part(argv[0] ? argv[0] : "") + "objfile.txt");
  if (catalogue.size() > kMaxFileName)
    std::printf("Error: the catalogue path is longer than %zu characters; no object names\n", kMaxFileName);
  else
    load_object_catalogue(run, catalogue.c_str());

  std::printf("Analyzing %s...\n", names.input.c_str());
  report_other_generation(run);
  std::fflush(stdout);
  decode_document(run);
  int write_error = run.out.close();
  unmap_file(run.input_file);
  if (write_error != 0) {
    char message[1100];
    std::snprintf(message, sizeof message, "Can't write %s", names.output.c_str());
    report_system_error(message, write_error);
    return write_error;
  }
  // Damage wins over records left out: a script learns of the worse.
  if (run.in.damaged()) {
    std::printf("The input is damaged: the output holds what could be decoded.\n");
    report_records_left_out(run);
    std::printf("Output saved as %s\n", names.output.c_str());
    return kExitDamagedInput;
  }
  if (run.other_generation_airports > 0) {
    report_records_left_out(run);
    std::printf("Output saved as %s\n", names.output.c_str());
    return kExitOtherGeneration;
  }
  std::printf("Done!\nOutput saved as %s\n", names.output.c_str());
  return 0;
}
