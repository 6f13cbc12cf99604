#include "vexor/decode_bgl.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "vexor/decoders.h"
#include "vexor/geo.h"
#include "vexor/platform/platform.h"
#include "vexor/run.h"
#include "vexor/sections.h"

namespace {

// Keeps the first damage line for the outcome and hands every line on.
class DamageRecorder final : public DamageLineSink {
 public:
  explicit DamageRecorder(DecodeLines* lines) : lines_(lines) {}
  void damage_line(const char* line) override {
    if (first_.empty()) first_.assign(line, std::strcspn(line, "\n"));
    if (lines_) lines_->damage(line);
  }
  const std::string& first() const { return first_; }

 private:
  DecodeLines* lines_;
  std::string first_;
};

// Frees the collections on every way out.
struct CollectionsOwner {
  explicit CollectionsOwner(Collections& c) : collections(c) {}
  ~CollectionsOwner() { free_collections(collections); }
  Collections& collections;
};

// The document's head: when it was decoded, and the FSData element that
// decode_document closes.
void write_document_header(Output& out) {
  LocalTime t = platform_local_time();
  out.print<"<!--\n\tdecoded by vexor on %.4d-%.2d-%.2d, %.2d:%.2d:%.2d\n-->\n">(t.year, t.month, t.day, t.hour,
                                                                                 t.minute, t.second);
  out.print<"<FSData version=\"9.0\" xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'\n"
            " xsi:noNamespaceSchemaLocation=\"bglcomp.xsd\" >\n\n">();
}

// Said before the walk, so that the damage lines that follow are read in
// its light: the airports are not decoded, and the file's other records
// may not be laid out as FS2004 lays them out either.
void note_other_generation(Run& run, const OtherGenerationRecord& record) {
  if (!record.found || !run.lines) return;
  char line[300];
  std::snprintf(line, sizeof line,
                "Airport record of id 0x%.4X at offset 0x%.8llX: the file appears to be made for a later simulator "
                "generation; its airports are not decoded, and other records may not be FS2004 records either\n",
                static_cast<unsigned>(record.id), static_cast<unsigned long long>(record.offset));
  run.lines->note(line);
}

void take_request(Run& run, const DecodeRequest& request) {
  run.switches = request.switches;
  set_partial_circle(run);
  run.catalogue = request.catalogue;
  run.models = request.models;
  run.lines = request.lines;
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

void decode_document(Run& run) {
  write_document_header(run.out);
  walk_sections(run);
  free_collections(run.collections);
  run.out.print<"</FSData>\n">();
}

bool is_facility_bgl(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) return false;
  Input in(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  return check_header(in);
}

DecodeOutcome decode_bgl(std::span<const std::uint8_t> bytes, Output& out, const DecodeRequest& request) {
  DecodeOutcome outcome;
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
    outcome.status = DecodeStatus::too_large;
    return outcome;
  }
  if (!is_facility_bgl(bytes)) return outcome;
  Run run(out);
  CollectionsOwner owner(run.collections);
  if (!allocate_collections(run.collections)) {
    outcome.status = DecodeStatus::no_memory;
    return outcome;
  }
  run.in = Input(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  DamageRecorder recorder(request.lines);
  run.in.send_damage_lines(&recorder);
  take_request(run, request);

  const OtherGenerationRecord other = find_other_generation_airport(run);
  note_other_generation(run, other);
  decode_document(run);
  outcome.status = DecodeStatus::decoded;
  outcome.write_error = out.close();
  outcome.damage_count = run.in.damage_count();
  outcome.first_damage = recorder.first();
  outcome.other_generation_airports = run.other_generation_airports;
  outcome.first_other_id = other.id;
  outcome.first_other_offset = other.offset;
  return outcome;
}
