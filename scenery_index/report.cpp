/*
 * Writes the reports' results in three forms: console text, one JSON document, and GeoJSON for a
 * map. The text writers share small helpers that turn places, positions and part lists into
 * phrases. The JSON and GeoJSON writers pass one JsonWriter from helper to helper; it appends to a
 * string and keeps just enough state to place the commas, so the helpers must call it in document
 * order and close what they open. Strings reach the JSON through append_json_quoted, which repairs
 * invalid UTF-8, and doubles through append_number, which turns non-finite values into null.
 */
#include "scenery_index/report.h"

#include "scenery_index/merged_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "fsdata/runway.h"
#include "scenery_index/text_util.h"

namespace scenery_index {

namespace {

// Bytes of a valid UTF-8 sequence at the start of `s`; 0 when it is not one
// (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF,
// or cut short).
std::size_t utf8_length(std::string_view s) {
  // `s` must not be empty, since the first byte is read without a test.
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = b(0);
  if (c < 0x80) return 1;
  std::size_t n;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // C0 and C1 are left out because they could only begin overlong forms. For the longer sequences
  // the range of the second byte does the narrowing: ED A0 80 would be a surrogate, and A0 lies
  // above the 9F allowed after ED, so the result is 0; E2 82 AC passes and gives 3.
  if (c >= 0xC2 && c <= 0xDF)
    n = 2;
  else if (c >= 0xE0 && c <= 0xEF)
    n = 3, low = c == 0xE0 ? 0xA0 : 0x80, high = c == 0xED ? 0x9F : 0xBF;
  else if (c >= 0xF0 && c <= 0xF4)
    n = 4, low = c == 0xF0 ? 0x90 : 0x80, high = c == 0xF4 ? 0x8F : 0xBF;
  else
    return 0;
  // The size is tested first, so a sequence cut short at the end of the text is refused before its
  // missing bytes are read.
  if (s.size() < n || b(1) < low || b(1) > high) return 0;
  for (std::size_t i = 2; i < n; ++i)
    if (b(i) < 0x80 || b(i) > 0xBF) return 0;
  return n;
}

// The shortest text that reads back as `v`; null when not finite.
void append_number(std::string& out, double v) {
  // JSON has no notation for NaN or infinity.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  // The shortest form of a double takes at most 24 characters, so the conversion cannot run out of
  // room and its error code is not looked at. to_chars also ignores the locale, so the decimal
  // sign stays a point.
  char buffer[32];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(buffer, r.ptr);
}

std::string area_text(std::int64_t layer, const std::string& title) {
  return "layer " + std::to_string(layer) + ", area \"" + title + "\"";
}

// "layer 3, area "Seattle": /path/AF2_KSEA.bgl at 0x1A0"
std::string place_text(const Place& p) {
  return area_text(p.layer, p.area_title) + ": " + p.path + " at " + hex_offset(p.record_offset);
}

// Latitude comes first here, the reverse of the order in GeoJSON coordinates.
std::string position_text(double lat, double lon) { return fixed_text(lat, 6) + "," + fixed_text(lon, 6); }

// A west edge greater than the east edge is no mistake but a rectangle over the date line: west
// 179 and east -179 cover two degrees, and the note says so.
std::string rect_text(const Rect& r) {
  return "north " + fixed_text(r.north, 6) + ", south " + fixed_text(r.south, 6) + ", west " + fixed_text(r.west, 6) + ", east " +
         fixed_text(r.east, 6) + (r.west > r.east ? " (across 180°)" : "");
}

// An empty list gets words of its own, so that the line which ends with this text does not break
// off after its colon. A part without `what` shows its kind alone.
std::string parts_text(const std::vector<RemovedPart>& parts) {
  if (parts.empty()) return "nothing indexed";
  std::string out;
  for (const RemovedPart& p : parts) {
    if (!out.empty()) out += ", ";
    out += p.kind;
    if (!p.what.empty()) out += " " + p.what;
  }
  return out;
}

// The two kinds of deletion are told apart: `deletes` names what goes whole, `items` the single
// things. With `deletes` empty the items still follow, each after a semicolon.
std::string delete_text(const DeleteEffect& e) {
  std::string out = e.deletes.empty() ? "deletes no part whole" : "deletes " + e.deletes;
  for (const DeleteItem& i : e.items) out += "; " + i.kind + " " + i.value;
  return out;
}

// The mark and the blank that replaces it are both two characters wide, so the places line up
// whether or not a definition is in effect.
void write_definition_line(const Definition& d, const char* indent, std::ostream& out) {
  out << indent << (d.in_effect ? "* " : "  ") << place_text(d.place) << " \"" << d.name << "\" at "
      << position_text(d.lat_deg, d.lon_deg) << "\n";
}

void write_runway_line(const RunwayFacts& r, std::ostream& out) {
  out << "      runway " << r.designator << "/" << r.secondary << ": centre " << position_text(r.lat_deg, r.lon_deg)
      << ", heading " << fixed_text(r.heading_deg, 2) << ", " << fixed_text(r.length_m, 1) << " m x " << fixed_text(r.width_m, 1)
      << " m" << (r.surface.empty() ? "" : ", ") << r.surface << "\n";
}

// Only the wording of the rule, shared by the headings of the conflicts and of an airport's story.
// The choice itself arrives as in_effect, so a change to the ranking must be matched here by hand.
const char* const kRankRule =
    "a higher layer wins; areas of one layer: the later in scenery.cfg; files of one area: the name last as "
    "Windows lists them, letter case aside (an approximation of the simulator)";

}  // namespace

std::string json_quoted(std::string_view text) {
  std::string out;
  append_json_quoted(out, text);
  return out;
}

void append_json_quoted(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    // Runs of printable ASCII go as they are, in one piece.
    std::size_t plain = i;
    // Bytes from 0x80 up end the run whether char is signed or not: as negative values they fail
    // the first test, as large ones the second.
    while (plain < text.size() && text[plain] >= 0x20 && text[plain] < 0x7F && text[plain] != '"' &&
           text[plain] != '\\')
      ++plain;
    if (plain > i) {
      out.append(text.data() + i, plain - i);
      i = plain;
      continue;
    }
    // What gets here is a quote, a backslash, a control character, DEL, or a byte from 0x80 up.
    // The first three are escaped; DEL and valid longer sequences are copied unchanged.
    unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t n = utf8_length(text.substr(i));
    // Skipping a single byte lets the scan find its footing again at the next valid character: in
    // C3 41 the C3 is replaced and the A is kept.
    if (n == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD for each byte that starts no valid sequence
      ++i;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      static const char* const kShort[0x20] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               nullptr, "\\b",   "\\t",   "\\n",   nullptr, "\\f",   "\\r"};
      if (kShort[c]) {
        out += kShort[c];
      } else {
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    } else {
      out.append(text.substr(i, n));
    }
    // An escaped character is one byte long, so `n` is right for every branch above.
    i += n;
  }
  out += '"';
}

// Called before each key and value to write the comma that may be due. A value straight after its
// key takes none, since the key has already dealt with it. In {"a":1,"b":2} the comma is written
// by the second key, not by the 2.
void JsonWriter::separate() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!first_) out_ += ',';
  first_ = false;
}

JsonWriter& JsonWriter::begin_object() {
  separate();
  out_ += '{';
  // The first member inside the new object needs no comma. The outer level's state need not be
  // saved, because end_object can only return to a level that already holds something.
  first_ = true;
  return *this;
}
JsonWriter& JsonWriter::end_object() {
  out_ += '}';
  // The closed object is itself a member of the level around it, so whatever follows there needs a
  // comma. This holds for an empty object too.
  first_ = false;
  return *this;
}
JsonWriter& JsonWriter::begin_array() {
  separate();
  out_ += '[';
  first_ = true;
  return *this;
}
JsonWriter& JsonWriter::end_array() {
  out_ += ']';
  first_ = false;
  return *this;
}
JsonWriter& JsonWriter::key(std::string_view name) {
  separate();
  append_json_quoted(out_, name);
  out_ += ':';
  // Set after separate, which would otherwise consume it at once. Exactly one value must follow; a
  // second key here would lose its comma.
  after_key_ = true;
  return *this;
}
JsonWriter& JsonWriter::string(std::string_view text) {
  separate();
  append_json_quoted(out_, text);
  return *this;
}
JsonWriter& JsonWriter::number(double value) {
  separate();
  append_number(out_, value);
  return *this;
}
JsonWriter& JsonWriter::integer(long long value) {
  separate();
  out_ += std::to_string(value);
  return *this;
}
JsonWriter& JsonWriter::boolean(bool value) {
  separate();
  out_ += value ? "true" : "false";
  return *this;
}
JsonWriter& JsonWriter::null() {
  separate();
  out_ += "null";
  return *this;
}

void write_problems_text(const std::vector<ProblemEntry>& problems, std::ostream& out) {
  out << "Problem files: " << problems.size() << "\n";
  const ProblemEntry* area = nullptr;
  for (const ProblemEntry& p : problems) {
    // The area's heading is written when area_order changes, so the entries must come grouped by
    // area or headings repeat. Comparing the order and not the title keeps two areas of the same
    // name apart.
    if (!area || area->area_order != p.area_order) out << "  " << area_text(p.layer, p.area_title) << "\n";
    area = &p;
    out << "    " << p.kind_name << ": " << p.path << (p.reason.empty() ? "" : ": ") << p.reason << "\n";
  }
}

void write_conflicts_text(const std::vector<Conflict>& conflicts, std::ostream& out) {
  out << "Conflicts: " << plural(conflicts.size(), "airport ident", "airport idents")
      << " defined in more than one file; * the one in effect: " << kRankRule << "\n";
  for (const Conflict& c : conflicts) {
    out << "  " << c.ident << "\n";
    for (const Definition& d : c.definitions) write_definition_line(d, "  ", out);
  }
}

void write_hidden_text(const HiddenReport& h, std::ostream& out) {
  out << "DeleteAirport records: " << h.deletes.size() << "\n";
  for (const DeleteEffect& e : h.deletes) {
    // The holder's place points at the airport record. The copy takes the offset of the
    // DeleteAirport record instead, so the line leads to the deletion within the same file;
    // json_delete does likewise.
    Place at = e.holder.place;
    at.record_offset = e.record_offset;
    out << "  " << e.holder.ident << " " << place_text(at) << ": " << delete_text(e) << "\n";
    for (const HiddenDefinition& d : e.hidden)
      out << "    hides in " << place_text(d.definition.place) << ": " << parts_text(d.parts) << "\n";
  }
  out << "Exclusion rectangles: " << h.exclusions.size() << "\n";
  for (const ExclusionEffect& e : h.exclusions) {
    out << "  " << place_text(e.place) << ": " << rect_text(e.rect) << "; " << e.categories << ": "
        << plural(e.hidden.size(), "object", "objects") << " hidden\n";
    for (const HiddenThing& t : e.hidden)
      out << "    " << t.label << " at " << position_text(t.lat_deg, t.lon_deg) << " in " << place_text(t.place)
          << "\n";
  }
  out << "scenery.cfg Exclude lines: " << h.cfg_exclusions.size() << "\n";
  // An Exclude line with no categories hides everything, and the text says so in words. The things
  // hidden are listed with their kind here, unlike those under the rectangles above.
  for (const CfgExclusionEffect& c : h.cfg_exclusions) {
    out << "  line " << c.line << ", " << area_text(c.layer, c.area_title) << ": " << rect_text(c.rect) << "; "
        << (c.categories.empty() ? "everything" : c.categories) << ": " << c.hidden.size() << " hidden\n";
    for (const HiddenThing& t : c.hidden)
      out << "    " << t.kind << " " << t.label << " at " << position_text(t.lat_deg, t.lon_deg) << " in "
          << place_text(t.place) << "\n";
  }
}

namespace {

// Ends the line itself. Used both for a story without definitions and for an airport that has no
// story at all.
const char* const kUnknownAirport = ": not defined in any active area\n";

// Writes the definition first and then, indented below it, what bears on it: damage, runways, the
// deletions it holds, the deletions that struck it, and the exclusions. Lists that are empty leave
// no line.
void write_story_definition(const StoryDefinition& sd, std::ostream& out) {
  write_definition_line(sd.definition, "  ", out);
  if (sd.definition.damaged)
    out << "      from a damaged file" << (sd.definition.damage.empty() ? "" : ": ") << sd.definition.damage << "\n";
  for (const RunwayFacts& r : sd.runways) write_runway_line(r, out);
  for (const DeleteEffect& e : sd.holds)
    out << "      DeleteAirport at " << hex_offset(e.record_offset) << ": " << delete_text(e) << "\n";
  for (const auto& [at, parts] : sd.removed_by)
    out << "      removed by the DeleteAirport in " << place_text(at) << ": " << parts_text(parts) << "\n";
  for (const ExclusionEffect& e : sd.under_exclusions)
    out << "      under the exclusion rectangle in " << place_text(e.place) << ": " << e.categories << "\n";
  for (const CfgExclusionEffect& c : sd.under_cfg)
    out << "      hidden by scenery.cfg line " << c.line << " (" << area_text(c.layer, c.area_title)
        << "): " << (c.categories.empty() ? "everything" : c.categories) << "\n";
  // These lines say "under" where those of under_cfg say "hidden by": the rectangle is reported
  // without the claim that it hides this definition.
  for (const CfgExclusionEffect& c : sd.over_cfg)
    out << "      under scenery.cfg line " << c.line << " (" << area_text(c.layer, c.area_title)
        << "): " << c.categories << "\n";
}

}  // namespace

void write_story_text(const AirportStory& story, std::ostream& out) {
  if (story.definitions.empty())
    out << "Airport " << story.ident << kUnknownAirport;
  else
    out << "Airport " << story.ident << ": " << plural(story.definitions.size(), "definition", "definitions")
        << "; * the one in effect: " << kRankRule << "\n";
  for (const StoryDefinition& sd : story.definitions) write_story_definition(sd, out);
  // Tested apart from the definitions, so an airport found only in inactive areas is reported as
  // not defined in any active one and its definitions are still listed.
  if (story.not_loaded.empty()) return;
  out << "  Not loaded (inactive areas, never in effect): "
      << plural(story.not_loaded.size(), "definition", "definitions") << "\n";
  for (const StoryDefinition& sd : story.not_loaded) write_story_definition(sd, out);
}

// Definitions from inactive areas do not make an airport known. With no airport asked for, the
// answer is false.
bool any_airport_unknown(const Reports& reports) {
  for (const AirportAnswer& a : reports.airports)
    if (!a.story || a.story->definitions.empty()) return true;
  return false;
}

// A section is written when its result is present, even if it is empty: zero problem files still
// give a line with the count, while a report that is absent gives nothing.
void write_reports_text(const Reports& r, std::ostream& out) {
  if (r.problems) write_problems_text(*r.problems, out);
  if (r.conflicts) write_conflicts_text(*r.conflicts, out);
  if (r.hidden) write_hidden_text(*r.hidden, out);
  if (r.checks) write_checks_text(*r.checks, out);
  for (const AirportAnswer& a : r.airports) {
    if (a.story)
      write_story_text(*a.story, out);
    else
      out << "Airport " << a.asked << kUnknownAirport;
    // In the text the findings are handed on together with the merged airport; without one they
    // are not written here.
    if (a.merged) write_merged_text(*a.merged, a.findings, out);
  }
}

namespace {

// Adds members to the object the caller has open and neither opens nor closes one. json_rect and
// json_notes work the same way.
void json_place(JsonWriter& j, const Place& p) {
  j.key("file").string(p.path).key("area").string(p.area_title).key("layer").integer(p.layer);
  j.key("offset").integer(p.record_offset);
}

void json_definition(JsonWriter& j, const Definition& d) {
  j.begin_object().key("ident").string(d.ident).key("name").string(d.name);
  j.key("lat").number(d.lat_deg).key("lon").number(d.lon_deg);
  json_place(j, d.place);
  j.key("in_effect").boolean(d.in_effect).key("loaded").boolean(d.loaded).key("damage");
  // The key is already written, so each branch must supply a value. Null stands for an undamaged
  // file; a damaged one gives a string, which may be empty when no detail is known.
  if (d.damaged)
    j.string(d.damage);
  else
    j.null();
  j.end_object();
}

void json_parts(JsonWriter& j, const std::vector<RemovedPart>& parts) {
  j.begin_array();
  for (const RemovedPart& p : parts)
    j.begin_object().key("kind").string(p.kind).key("what").string(p.what).end_object();
  j.end_array();
}

void json_rect(JsonWriter& j, const Rect& r) {
  j.key("north").number(r.north).key("west").number(r.west).key("south").number(r.south).key("east").number(r.east);
}

void json_delete(JsonWriter& j, const DeleteEffect& e) {
  Place at = e.holder.place;
  at.record_offset = e.record_offset;
  j.begin_object().key("ident").string(e.holder.ident);
  json_place(j, at);
  j.key("deletes").string(e.deletes).key("items").begin_array();
  for (const DeleteItem& i : e.items)
    j.begin_object().key("kind").string(i.kind).key("value").string(i.value).end_object();
  j.end_array().key("hides").begin_array();
  for (const HiddenDefinition& h : e.hidden) {
    j.begin_object().key("definition");
    json_definition(j, h.definition);
    j.key("parts");
    json_parts(j, h.parts);
    j.end_object();
  }
  j.end_array().end_object();
}

void json_things(JsonWriter& j, const std::vector<HiddenThing>& things) {
  j.begin_array();
  for (const HiddenThing& t : things) {
    j.begin_object().key("kind").string(t.kind).key("label").string(t.label);
    j.key("lat").number(t.lat_deg).key("lon").number(t.lon_deg);
    json_place(j, t.place);
    j.end_object();
  }
  j.end_array();
}

// `with_hidden` is false within an airport's story, where the rectangle matters only as it touches
// that airport; the hidden report passes true and lists the things.
void json_exclusion(JsonWriter& j, const ExclusionEffect& e, bool with_hidden) {
  j.begin_object();
  json_place(j, e.place);
  json_rect(j, e.rect);
  j.key("categories").string(e.categories);
  // key returns the writer, so the helper's array becomes the value of "hides". The same form is
  // used wherever a helper writes one whole value.
  if (with_hidden) json_things(j.key("hides"), e.hidden);
  j.end_object();
}

void json_cfg_exclusion(JsonWriter& j, const CfgExclusionEffect& c, bool with_hidden) {
  j.begin_object().key("line").integer(c.line).key("area").string(c.area_title).key("layer").integer(c.layer);
  json_rect(j, c.rect);
  // Unlike the text, the JSON keeps an empty string for an Exclude line without categories; a
  // reader must take it as everything.
  j.key("categories").string(c.categories);
  if (with_hidden) json_things(j.key("hides"), c.hidden);
  j.end_object();
}

void json_runway(JsonWriter& j, const RunwayFacts& r) {
  j.begin_object().key("designator").string(r.designator).key("secondary").string(r.secondary);
  j.key("lat").number(r.lat_deg).key("lon").number(r.lon_deg).key("heading_deg").number(r.heading_deg);
  j.key("length_m").number(r.length_m).key("width_m").number(r.width_m).key("surface").string(r.surface);
  j.end_object();
}

// Writes one array, used for the loaded and the inactive definitions alike. Each element carries
// the same keys, with empty arrays where there is nothing to tell, so a reader need not test for
// their presence.
void json_story_definitions(JsonWriter& j, const std::vector<StoryDefinition>& definitions) {
  j.begin_array();
  for (const StoryDefinition& sd : definitions) {
    j.begin_object().key("definition");
    json_definition(j, sd.definition);
    j.key("runways").begin_array();
    for (const RunwayFacts& r : sd.runways) json_runway(j, r);
    j.end_array().key("deletes").begin_array();
    for (const DeleteEffect& e : sd.holds) json_delete(j, e);
    j.end_array().key("removed_by").begin_array();
    for (const auto& [at, parts] : sd.removed_by) {
      j.begin_object();
      json_place(j, at);
      json_parts(j.key("parts"), parts);
      j.end_object();
    }
    j.end_array().key("exclusions").begin_array();
    for (const ExclusionEffect& e : sd.under_exclusions) json_exclusion(j, e, false);
    j.end_array().key("cfg_exclusions").begin_array();
    for (const CfgExclusionEffect& c : sd.under_cfg) json_cfg_exclusion(j, c, false);
    j.end_array().key("cfg_exclusions_over").begin_array();
    for (const CfgExclusionEffect& c : sd.over_cfg) json_cfg_exclusion(j, c, false);
    j.end_array().end_object();
  }
  j.end_array();
}

void json_story(JsonWriter& j, const AirportAnswer& a) {
  // An airport without a story must still give a value: the caller has just written a key or
  // stands in an array, where the null also keeps the answers in step with the airports asked for.
  if (!a.story) {
    j.null();
    return;
  }
  j.begin_object().key("ident").string(a.story->ident).key("definitions");
  json_story_definitions(j, a.story->definitions);
  json_story_definitions(j.key("not_loaded"), a.story->not_loaded);
  j.key("merged");
  if (a.merged) json_merged(j, *a.merged);
  else j.null();
  json_findings(j.key("findings"), a.findings);
  j.end_object();
}

void json_notes(JsonWriter& j, const ScanNotes& n) {
  j.key("scenery_cfg").begin_array();
  for (const Diagnostic& d : n.scenery_cfg)
    j.begin_object().key("line").integer(d.line).key("reason").string(d.reason).end_object();
  j.end_array().key("area_problems").begin_array();
  for (const std::string& p : n.area_problems) j.string(p);
  j.end_array();
}

}  // namespace

void write_reports_json(const Reports& r, std::string_view database, std::ostream& out) {
  // The document is built whole in memory and goes to the stream in one piece at the end, so
  // `text` must outlive the writer that appends to it.
  std::string text;
  JsonWriter j(text);
  j.begin_object().key("database").string(database);
  // Reports that are absent leave out their key altogether, while an empty report gives its key
  // with an empty array. A reader can thus tell "not asked" from "nothing found".
  if (r.notes) json_notes(j, *r.notes);
  if (r.problems) {
    j.key("problems").begin_array();
    for (const ProblemEntry& p : *r.problems) {
      j.begin_object().key("file").string(p.path).key("area").string(p.area_title).key("layer").integer(p.layer);
      j.key("kind").string(p.kind_name).key("reason").string(p.reason).end_object();
    }
    j.end_array();
  }
  if (r.conflicts) {
    j.key("conflicts").begin_array();
    for (const Conflict& c : *r.conflicts) {
      j.begin_object().key("ident").string(c.ident).key("definitions").begin_array();
      for (const Definition& d : c.definitions) json_definition(j, d);
      j.end_array().end_object();
    }
    j.end_array();
  }
  if (r.hidden) {
    j.key("hidden").begin_object().key("deletes").begin_array();
    for (const DeleteEffect& e : r.hidden->deletes) json_delete(j, e);
    j.end_array().key("exclusions").begin_array();
    for (const ExclusionEffect& e : r.hidden->exclusions) json_exclusion(j, e, true);
    j.end_array().key("cfg_exclusions").begin_array();
    for (const CfgExclusionEffect& c : r.hidden->cfg_exclusions) json_cfg_exclusion(j, c, true);
    j.end_array().end_object();
  }
  if (r.checks) json_checks(j.key("checks"), *r.checks);
  // The key depends on the count: one airport gives "airport" with a single value, two or more
  // give "airports" with an array, and none gives neither.
  if (r.airports.size() == 1) {
    json_story(j.key("airport"), r.airports.front());
  } else if (!r.airports.empty()) {
    j.key("airports").begin_array();
    for (const AirportAnswer& a : r.airports) json_story(j, a);
    j.end_array();
  }
  j.end_object();
  text += '\n';
  out << text;
}

std::vector<std::pair<double, double>> runway_ring(const RunwayFacts& r) {
  // One NaN or infinity among the five values would spoil all the corners, so an empty ring is
  // returned and geojson_text writes a null geometry for it.
  const double values[] = {r.lat_deg, r.lon_deg, r.heading_deg, r.length_m, r.width_m};
  for (double v : values)
    if (!std::isfinite(v)) return {};
  // The corners come as start left, end left, end right, start right, which runs clockwise. The
  // index list below goes through them backwards, because GeoJSON wants outer rings
  // counter-clockwise, and names corner 0 twice, because a ring must end on its first point.
  const std::array<fsdata::GeoPoint, 4> c =
      fsdata::rectangle_corners({r.lat_deg, r.lon_deg}, r.heading_deg, r.length_m, r.width_m);
  // Start left, start right, end right, end left: counter-clockwise seen from above.
  constexpr std::size_t kRing[] = {0, 3, 2, 1, 0};
  std::vector<std::pair<double, double>> ring;
  for (std::size_t i : kRing) ring.emplace_back(c[i].lon, c[i].lat);
  return ring;
}

std::string geojson_text(const std::vector<MapAirport>& airports, const std::vector<StoredFinding>& findings) {
  std::string out;
  out.reserve(airports.size() * 640);  // about what an airport with two runways takes
  JsonWriter j(out);
  j.begin_object().key("type").string("FeatureCollection").key("features").begin_array();
  for (const MapAirport& a : airports) {
    const Definition& d = a.definition;
    j.begin_object().key("type").string("Feature").key("geometry");
    // An airport without a usable position stays in the collection: GeoJSON allows a null
    // geometry, and the properties still tell of the airport.
    if (std::isfinite(d.lat_deg) && std::isfinite(d.lon_deg))
      j.begin_object()
          .key("type")
          .string("Point")
          .key("coordinates")
          .begin_array()
          .number(d.lon_deg)
          .number(d.lat_deg)
          .end_array()
          .end_object();
    else
      j.null();
    j.key("properties").begin_object().key("kind").string("airport").key("ident").string(d.ident);
    j.key("name").string(d.name).key("file").string(d.place.path).key("area").string(d.place.area_title);
    j.key("layer").integer(d.place.layer).key("in_effect").boolean(d.in_effect);
    j.key("conflicted").boolean(a.conflicted).end_object().end_object();
    for (const RunwayFacts& r : a.runways) {
      // Each runway is a feature of its own, beside the airport's and not inside it.
      std::vector<std::pair<double, double>> ring = runway_ring(r);
      j.begin_object().key("type").string("Feature").key("geometry");
      if (ring.empty()) {
        j.null();
      } else {
        // Two arrays are opened because a polygon's coordinates are a list of rings, of which this
        // one has just the outer.
        j.begin_object().key("type").string("Polygon").key("coordinates").begin_array().begin_array();
        for (const auto& [lon, lat] : ring) j.begin_array().number(lon).number(lat).end_array();
        j.end_array().end_array().end_object();
      }
      // The airport's ident, file, area and state are repeated, since a GeoJSON feature has no
      // link to the one before it.
      j.key("properties").begin_object().key("kind").string("runway").key("ident").string(d.ident);
      j.key("designator").string(r.designator).key("secondary").string(r.secondary);
      j.key("file").string(d.place.path).key("area").string(d.place.area_title).key("layer").integer(d.place.layer);
      j.key("in_effect").boolean(d.in_effect).key("conflicted").boolean(a.conflicted);
      j.key("heading_deg").number(r.heading_deg).key("length_m").number(r.length_m).key("width_m").number(r.width_m);
      j.key("surface").string(r.surface).end_object().end_object();
    }
  }
  // The findings join the same features array, so this must come before the array is closed.
  geojson_findings(j, findings);
  j.end_array().end_object();
  out += '\n';
  return out;
}

}  // namespace scenery_index
