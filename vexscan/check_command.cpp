/*
 * Decodes the named files one after another in memory, runs the airport checks over their airports
 * and prints what was found. run_check collects a CheckedFile per name and adds its findings to
 * one running Counts, then hands the finished list to either the text or the JSON writer. Nothing
 * is printed until the last file is checked, and the exit code comes from the same totals that the
 * writers print. problem_of decides whether a file counts as a problem, both for its line of text
 * and for the exit code.
 */
#include "vexscan/check_command.h"

#include <cstdio>

#include "airport_checks/checks.h"
#include "scenery_index/decode.h"
#include "scenery_index/paths.h"
#include "scenery_index/report.h"
#include "scenery_index/text_util.h"
#include "vexscan/vexscan.h"

namespace vexscan {

namespace {

using scenery_index::hex_offset;

using airport_checks::Finding;
using airport_checks::Severity;

// The airport pointer leads into the document of the CheckedFile that holds this entry, so it is
// good only while that document's airport list is neither changed nor freed. A copied CheckedFile
// would still point into the document of its source.
struct CheckedAirport {
  const fsdata::Airport* airport;
  std::vector<Finding> findings;
};

struct CheckedFile {
  std::string name;
  scenery_index::DecodedFile decoded;
  std::vector<CheckedAirport> airports;
};

// Findings by severity: errors, warnings, notes.
struct Counts {
  // The slot is the numeric value of Severity. The words in counts_text, the totals in write_json
  // and the exit code read the slots by number, so they depend on the order of that enum.
  std::size_t by[3] = {0, 0, 0};
  void add(const std::vector<Finding>& findings) {
    for (const Finding& f : findings) ++by[static_cast<int>(f.severity)];
  }
};

// The document is put in its place inside `file` first, and the airport pointers are taken from
// there afterwards. The check gets the whole document and an index, not the airport alone. A
// document without airports gives an empty list.
CheckedFile check_file(const std::string& name) {
  CheckedFile file{name, scenery_index::decode_library_file(scenery_index::path_from_utf8(name)), {}};
  const fsdata::Document& doc = file.decoded.document;
  for (std::size_t i = 0; i < doc.airports.size(); ++i)
    file.airports.push_back({&doc.airports[i], airport_checks::check_document_airport(doc, i)});
  return file;
}

// "2 errors", "1 warning"; empty for none.
std::string count_text(std::size_t n, const char* word) {
  // The empty text for zero lets counts_text leave the part out; write_text puts "no airport" in
  // its place.
  if (n == 0) return {};
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// Counts of 2, 1 and 0 give "2 errors, 1 warning": the empty part is skipped, and the comma goes
// only before a part that follows another.
std::string counts_text(const Counts& c) {
  static constexpr const char* kWords[] = {"error", "warning", "note"};
  std::string text;
  for (int s = 0; s < 3; ++s) {
    const std::string part = count_text(c.by[s], kWords[s]);
    if (part.empty()) continue;
    text += (text.empty() ? "" : ", ") + part;
  }
  return text.empty() ? "no findings" : text;
}

// Latitude comes first, with six decimals for both values.
std::string position(fsdata::GeoPoint p) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f %.6f", p.lat, p.lon);
  return text;
}

// A file's problem, when it is not a sound facility file.
std::string problem_of(const CheckedFile& f) {
  // The empty text stands for "no problem", so a caller tests the result instead of the kind.
  if (f.decoded.kind.kind == scenery_index::FileKind::facility) return {};
  std::string text(scenery_index::kind_name(f.decoded.kind.kind));
  if (!f.decoded.kind.reason.empty()) text += ": " + f.decoded.kind.reason;
  return text;
}

void write_finding_text(const Finding& f, std::ostream& out) {
  out << "    " << airport_checks::severity_word(f.severity) << " " << f.rule << ": " << f.text << "\n";
  out << "      at " << position(f.at);
  for (const airport_checks::Element& e : f.elements)
    out << "; " << e.kind << " " << e.index << " at offset " << hex_offset(e.offset);
  out << "\n";
}

void write_text(const std::vector<CheckedFile>& files, const Counts& total, std::size_t airports, std::ostream& out) {
  for (const CheckedFile& f : files) {
    const std::string problem = problem_of(f);
    out << f.name << ": " << (problem.empty() ? "" : problem + "; ") << count_text(f.airports.size(), "airport")
        << (f.airports.empty() ? "no airport" : "") << "\n";
    for (const CheckedAirport& a : f.airports) {
      // These counts are for one airport's heading; the totals over all files come from run_check.
      Counts c;
      c.add(a.findings);
      out << "  " << a.airport->ident << " " << a.airport->name << " (offset " << hex_offset(a.airport->offset)
          << "): " << counts_text(c) << "\n";
      for (const Finding& finding : a.findings) write_finding_text(finding, out);
    }
  }
  // The parser refuses --check without files, so the file count is at least 1 here. The airports
  // can be zero, which count_text would leave blank, so their number is written directly and reads
  // "0 airports".
  out << "Checked " << count_text(files.size(), "file") << ", " << airports << (airports == 1 ? " airport" : " airports")
      << ": " << counts_text(total) << "\n";
}

// Writes one complete object, so the writer is back in the caller's findings array when this
// returns.
void write_finding_json(const Finding& f, scenery_index::JsonWriter& w) {
  w.begin_object().key("rule").string(f.rule).key("severity").string(airport_checks::severity_word(f.severity));
  w.key("text").string(f.text).key("lat").number(f.at.lat).key("lon").number(f.at.lon);
  w.key("elements").begin_array();
  for (const airport_checks::Element& e : f.elements)
    w.begin_object().key("kind").string(e.kind).key("index").integer(e.index).key("offset").integer(
        static_cast<long long>(e.offset)).end_object();
  w.end_array().end_object();
}

void write_json(const std::vector<CheckedFile>& files, const Counts& total, std::ostream& out) {
  std::string text;
  scenery_index::JsonWriter w(text);
  w.begin_object().key("files").begin_array();
  // A file with a problem keeps its entry and its airports array, even an empty one, so the list
  // matches the names given.
  for (const CheckedFile& f : files) {
    w.begin_object().key("file").string(f.name).key("kind").string(scenery_index::kind_name(f.decoded.kind.kind));
    if (!f.decoded.kind.reason.empty()) w.key("reason").string(f.decoded.kind.reason);
    w.key("airports").begin_array();
    for (const CheckedAirport& a : f.airports) {
      w.begin_object().key("ident").string(a.airport->ident).key("name").string(a.airport->name);
      w.key("offset").integer(static_cast<long long>(a.airport->offset));
      w.key("lat").number(a.airport->at.lat).key("lon").number(a.airport->at.lon).key("findings").begin_array();
      for (const Finding& finding : a.findings) write_finding_json(finding, w);
      w.end_array().end_object();
    }
    w.end_array().end_object();
  }
  w.end_array();
  w.key("errors").integer(static_cast<long long>(total.by[0])).key("warnings").integer(
      static_cast<long long>(total.by[1]));
  w.key("notes").integer(static_cast<long long>(total.by[2])).end_object();
  out << text << "\n";
}

}  // namespace

int run_check(const std::vector<std::string>& names, bool json, std::ostream& out) {
  std::vector<CheckedFile> files;
  Counts total;
  std::size_t airports = 0;
  bool problems = false;
  for (const std::string& name : names) {
    files.push_back(check_file(name));
    for (const CheckedAirport& a : files.back().airports) total.add(a.findings);
    airports += files.back().airports.size();
    // Once true it stays true: a later sound file does not clear an earlier problem.
    problems = problems || !problem_of(files.back()).empty();
  }
  if (json) write_json(files, total, out);
  else write_text(files, total, airports, out);
  // Errors outrank everything else: one error beside a damaged file gives kExitCheckErrors, while
  // no error and three warnings give kExitProblems. Notes, in slot 2, do not change the exit code.
  if (total.by[0] > 0) return kExitCheckErrors;
  return total.by[1] > 0 || problems ? kExitProblems : kExitClean;
}

}  // namespace vexscan
