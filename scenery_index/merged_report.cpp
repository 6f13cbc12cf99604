/*
 * Turns a merged airport, its findings and the totals of the checks into report text, JSON or
 * GeoJSON. Text and JSON for an airport both walk the same flat list of part lines, so they agree
 * on order, numbering and labels. That list is built in two steps: the parts are laid out with
 * their list positions, then the renumbered kinds get the index their own field holds. Source
 * details come from looking up a part's definition by its place in the merged airport. Nothing
 * here changes the data; output goes to the caller's stream or JSON writer.
 */
#include "scenery_index/merged_report.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "fsdata/runway.h"
#include "scenery_index/report.h"
#include "scenery_index/text_util.h"

namespace scenery_index {

namespace {

// What the text and the JSON say of the model behind the merged airport.
const char* const kMergeRule =
    "the header from the definition in effect; every part of every definition kept unless a DeleteAirport record of "
    "a higher one removes it; the taxiway indices of lower definitions moved past those above (their own in "
    "brackets); an approximation of the simulator";

// One part of the merged airport as the reports list it.
struct PartLine {
  const char* kind;
  long index;  // in the merged airport
  long own;    // in its file, for renumbered parts; -1 otherwise
  std::string label;
  // Points into the merged airport's origin lists, so a line must not outlive that airport or
  // survive a change to those lists.
  const PartOrigin* origin;
  std::uint64_t offset;
};

const char* mark_word(fsdata::MarkKind kind) {
  switch (kind) {
    case fsdata::MarkKind::Start: return "start";
    case fsdata::MarkKind::Tower: return "tower";
    case fsdata::MarkKind::Ils: return "ils";
    case fsdata::MarkKind::TaxiwaySign: return "sign";
    default: return "mark";
  }
}

// Towers, and kinds without a case of their own, have no name to show, so their position in
// degrees with six decimals serves as the label.
std::string mark_label(const fsdata::Mark& m) {
  switch (m.kind) {
    case fsdata::MarkKind::Start: return m.type + " " + m.runway;
    case fsdata::MarkKind::Ils: return m.ident + " " + m.runway;
    case fsdata::MarkKind::TaxiwaySign: return m.label;
    default: return fixed_text(m.at.lat, 6) + "," + fixed_text(m.at.lon, 6);
  }
}

// Adds a line per part of a list: `label(part)` says what it is, `own`
// whether its index was renumbered.
template <typename T, typename Label>
void add_lines(std::vector<PartLine>& out, const char* kind, const std::vector<T>& parts,
               const std::vector<PartOrigin>& origins, Label label) {
  // The two lists are meant to be parallel; stopping at the shorter one keeps the origin lookup in
  // bounds. The index written here is only the list position, which set_renumbered later replaces
  // for points, parking spots and taxi names.
  for (std::size_t i = 0; i < parts.size() && i < origins.size(); ++i)
    out.push_back({kind, static_cast<long>(i), origins[i].index, label(parts[i]), &origins[i], parts[i].offset});
}

// Within a kind the lines keep the order of the airport's list, and set_renumbered depends on
// that. A kind added here that carries its own index field needs a branch there too.
std::vector<PartLine> part_lines(const MergedAirport& m) {
  const fsdata::Airport& a = m.airport;
  const MergedOrigins& o = m.origins;
  std::vector<PartLine> out;
  add_lines(out, "runway", a.runways, o.runways, [](const fsdata::Runway& r) {
    return fsdata::runway_ident(r.number, r.designator) + "/" + fsdata::far_end_ident(r.number, r.designator) + " " +
           r.surface;
  });
  add_lines(out, "helipad", a.helipads, o.helipads, [](const fsdata::Helipad& h) { return h.type; });
  // Marks are counted by kind, as the checks name them ("start 1").
  long of_kind[fsdata::kMarkKindCount] = {};
  // The shown index counts within the mark's kind while the origin is still found by the position
  // in the whole list. For start, start, tower, start the lines read start 0, start 1, tower 0,
  // start 2, and the last takes its origin from position 3.
  for (std::size_t i = 0; i < a.marks.size() && i < o.marks.size(); ++i)
    out.push_back({mark_word(a.marks[i].kind), of_kind[static_cast<std::size_t>(a.marks[i].kind)]++, -1,
                   mark_label(a.marks[i]), &o.marks[i], a.marks[i].offset});
  add_lines(out, "com", a.coms, o.coms,
            [](const fsdata::Com& c) { return c.type + " " + fixed_text(c.frequency, 3) + " " + c.name; });
  add_lines(out, "taxiway point", a.network.points, o.points, [](const fsdata::TaxiwayPoint& p) { return p.type; });
  add_lines(out, "parking", a.parkings, o.parkings, [](const fsdata::Parking& p) { return p.name + " " + p.type; });
  add_lines(out, "taxiway path", a.network.paths, o.paths, [](const fsdata::TaxiwayPath& p) {
    return p.type + " " + std::to_string(p.start) + "-" + std::to_string(p.end);
  });
  add_lines(out, "taxi name", a.network.names, o.names, [](const fsdata::TaxiName& n) { return n.name; });
  add_lines(out, "approach", a.approaches, o.approaches,
            [](const fsdata::Approach& p) { return p.type + " " + p.runway; });
  // The label joins the record's flags with commas and is empty when it has none; single runway,
  // start and frequency entries do not show.
  add_lines(out, "delete", a.deletes, o.deletes, [](const fsdata::AirportDelete& d) {
    std::string all;
    for (const std::string& w : d.all) all += (all.empty() ? "" : ",") + w;
    return all;
  });
  // Aprons are bare vertex lists without an offset member, so add_lines does not fit them. Their
  // offsets sit in a parallel list, and 0 is written where that list is shorter.
  for (std::size_t i = 0; i < a.aprons.size() && i < o.aprons.size(); ++i)
    out.push_back({"apron", static_cast<long>(i), -1, std::to_string(a.aprons[i].size()) + " vertices", &o.aprons[i],
                   i < a.apron_offsets.size() ? a.apron_offsets[i] : 0});
  return out;
}

// The merged index of the renumbered parts, which their own field holds.
void set_renumbered(std::vector<PartLine>& lines, const MergedAirport& m) {
  const fsdata::Airport& a = m.airport;
  // One cursor per renumbered kind: the nth line of a kind belongs to the nth element of its list.
  // Paths are absent because they keep their list position as index.
  std::size_t point = 0, parking = 0, name = 0;
  for (PartLine& l : lines) {
    // The view makes the comparisons below go by characters; comparing the raw pointers with
    // literals would compare addresses.
    const std::string_view kind = l.kind;
    if (kind == "taxiway point" && point < a.network.points.size()) l.index = a.network.points[point++].index;
    else if (kind == "parking" && parking < a.parkings.size()) l.index = a.parkings[parking++].index;
    else if (kind == "taxi name" && name < a.network.names.size()) l.index = a.network.names[name++].index;
  }
}

// The order matters: the second step overwrites indices that the first has set.
std::vector<PartLine> lines_of(const MergedAirport& m) {
  std::vector<PartLine> lines = part_lines(m);
  set_renumbered(lines, m);
  return lines;
}

// A place outside the definitions throws std::out_of_range instead of reading past the list.
const Definition& definition_of(const MergedAirport& m, std::size_t k) { return m.definitions.at(k); }

std::string source_text(const MergedAirport& m, std::size_t k, std::uint64_t offset) {
  const Place& p = definition_of(m, k).place;
  return p.path + " at " + hex_offset(offset) + " (layer " + std::to_string(p.layer) + ", area \"" + p.area_title + "\")";
}

// Adds four keys to an object the caller has already begun and will end. Calling it twice within
// one object would repeat those keys.
void json_source(JsonWriter& j, const MergedAirport& m, std::size_t k, std::uint64_t offset) {
  const Place& p = definition_of(m, k).place;
  j.key("file").string(p.path).key("area").string(p.area_title).key("layer").integer(p.layer);
  j.key("offset").integer(static_cast<long long>(offset));
}

}  // namespace

// Headings appear only for lists that have entries. Lines under the warnings heading give no error
// count.
void write_checks_text(const ChecksReport& r, std::ostream& out) {
  out << "Airport checks: " << r.airports << " merged airports checked, " << r.with_errors.size()
      << " with errors, " << r.with_warnings.size() << " more with warnings\n";
  if (!r.with_errors.empty()) out << "  With errors:\n";
  for (const CheckedAirport& a : r.with_errors)
    out << "    " << a.ident << ": " << plural(a.errors, "error", "errors") << ", "
        << plural(a.warnings, "warning", "warnings") << ", " << plural(a.notes, "note", "notes") << "\n";
  if (!r.with_warnings.empty()) out << "  With warnings:\n";
  for (const CheckedAirport& a : r.with_warnings)
    out << "    " << a.ident << ": " << plural(a.warnings, "warning", "warnings") << ", "
        << plural(a.notes, "note", "notes") << "\n";
  if (!r.by_rule.empty()) out << "  By rule:\n";
  for (const RuleCount& c : r.by_rule)
    out << "    " << c.severity << " " << c.rule << ": " << c.findings << " at "
        << plural(c.airports, "airport", "airports") << "\n";
}

void write_merged_text(const MergedAirport& m, const std::vector<StoredFinding>& findings, std::ostream& out) {
  // The header below is attributed to definition 0, so without any definition nothing is written,
  // not even the findings.
  if (m.definitions.empty()) return;
  const fsdata::Airport& a = m.airport;
  out << "  Merged airport " << a.ident << " (" << kMergeRule << "):\n";
  out << "    header \"" << a.name << "\": " << source_text(m, 0, a.offset) << "\n";
  for (const PartLine& l : lines_of(m)) {
    out << "    " << l.kind << " " << l.index;
    // The bracket shows the index in the part's own file, as in "parking 14 (2)" for a spot whose
    // file calls it 2. Parts that were not renumbered hold -1 and get no bracket.
    if (l.own >= 0) out << " (" << l.own << ")";
    out << " " << l.label << ": " << source_text(m, l.origin->definition, l.offset) << "\n";
  }
  for (const MergedRemoval& r : m.removed)
    out << "    removed " << r.kind << " " << r.what << " of " << source_text(m, r.definition, r.offset) << " by "
        << source_text(m, r.by_definition, r.by_offset) << "\n";
  out << "  Findings: " << findings.size() << "\n";
  for (const StoredFinding& f : findings) {
    out << "    " << f.severity << " " << f.rule << ": " << f.text << " at " << fixed_text(f.lat_deg, 6) << ","
        << fixed_text(f.lon_deg, 6) << "\n";
    // Elements show the merged index first and their own in brackets, like the part lines above,
    // so the two can be matched by eye. An element without a path is shown with a question mark.
    for (const StoredElement& e : f.elements) {
      out << "      " << e.kind << " " << e.merged_index;
      if (e.index >= 0) out << " (" << e.index << ")";
      out << ": " << (e.path.empty() ? "?" : e.path) << " at " << hex_offset(static_cast<std::uint64_t>(e.record_offset))
          << "\n";
    }
  }
}

void json_checks(JsonWriter& j, const ChecksReport& r) {
  // Writes one keyed array into the object that is open at the time of the call, so it may run
  // only between that object's begin and end.
  auto airports = [&](const char* key, const std::vector<CheckedAirport>& list) {
    j.key(key).begin_array();
    for (const CheckedAirport& a : list)
      j.begin_object().key("ident").string(a.ident).key("errors").integer(a.errors).key("warnings")
          .integer(a.warnings).key("notes").integer(a.notes).end_object();
    j.end_array();
  };
  j.begin_object().key("airports").integer(static_cast<long long>(r.airports));
  airports("with_errors", r.with_errors);
  airports("with_warnings", r.with_warnings);
  j.key("by_rule").begin_array();
  for (const RuleCount& c : r.by_rule)
    j.begin_object().key("rule").string(c.rule).key("severity").string(c.severity).key("findings")
        .integer(c.findings).key("airports").integer(c.airports).end_object();
  j.end_array().end_object();
}

void json_merged(JsonWriter& j, const MergedAirport& m) {
  // Writes null instead of nothing, so that a key the caller has just written still gets a value.
  if (m.definitions.empty()) {
    j.null();
    return;
  }
  const fsdata::Airport& a = m.airport;
  j.begin_object().key("ident").string(a.ident).key("model").string(kMergeRule);
  j.key("header").begin_object().key("name").string(a.name).key("lat").number(a.at.lat).key("lon").number(a.at.lon);
  j.key("elevation_m").number(a.elevation).key("magvar_deg").number(a.magvar);
  // The source keys go into the header object itself, beside name and position, with the first
  // definition as the one in effect.
  json_source(j, m, 0, a.offset);
  j.end_object().key("parts").begin_array();
  for (const PartLine& l : lines_of(m)) {
    j.begin_object().key("kind").string(l.kind).key("index").integer(l.index).key("own_index");
    // The key is already out, so a value must follow in both cases; null stands for a part that
    // was not renumbered.
    if (l.own >= 0) j.integer(l.own);
    else j.null();
    j.key("what").string(l.label);
    json_source(j, m, l.origin->definition, l.offset);
    j.end_object();
  }
  j.end_array().key("removed").begin_array();
  for (const MergedRemoval& r : m.removed) {
    j.begin_object().key("kind").string(r.kind).key("what").string(r.what);
    json_source(j, m, r.definition, r.offset);
    // The remover's source needs an object of its own, since its keys have the same names as those
    // of the removed part just written.
    j.key("removed_by").begin_object();
    json_source(j, m, r.by_definition, r.by_offset);
    j.end_object().end_object();
  }
  j.end_array().end_object();
}

// Writes a complete array, empty when there are no findings. An element's own index and file
// become null when it has none, so the keys are the same for every element.
void json_findings(JsonWriter& j, const std::vector<StoredFinding>& findings) {
  j.begin_array();
  for (const StoredFinding& f : findings) {
    j.begin_object().key("rule").string(f.rule).key("severity").string(f.severity).key("text").string(f.text);
    j.key("lat").number(f.lat_deg).key("lon").number(f.lon_deg).key("elements").begin_array();
    for (const StoredElement& e : f.elements) {
      j.begin_object().key("kind").string(e.kind).key("index").integer(e.merged_index).key("own_index");
      if (e.index >= 0) j.integer(e.index);
      else j.null();
      j.key("offset").integer(e.record_offset).key("file");
      if (e.path.empty()) j.null();
      else j.string(e.path);
      j.end_object();
    }
    j.end_array().end_object();
  }
  j.end_array();
}

// Writes bare features with no array around them, so the caller must have an array open and can
// put other features beside these. The elements of a finding are left out.
void geojson_findings(JsonWriter& j, const std::vector<StoredFinding>& findings) {
  for (const StoredFinding& f : findings) {
    j.begin_object().key("type").string("Feature").key("geometry");
    // JSON has no form for NaN or infinity, and GeoJSON allows a null geometry, so a finding
    // without a usable position still appears with its properties. Coordinates go longitude first,
    // as GeoJSON requires, the reverse of the order used in the text report.
    if (std::isfinite(f.lat_deg) && std::isfinite(f.lon_deg))
      j.begin_object().key("type").string("Point").key("coordinates").begin_array().number(f.lon_deg)
          .number(f.lat_deg).end_array().end_object();
    else
      j.null();
    j.key("properties").begin_object().key("kind").string("finding").key("ident").string(f.ident);
    j.key("rule").string(f.rule).key("severity").string(f.severity).key("text").string(f.text);
    j.end_object().end_object();
  }
}

}  // namespace scenery_index
