/*
 * Answers questions from the scenery database: which definition of an airport is in effect, what
 * hides or deletes a thing, which files have problems and what the map shows. Everything rests on
 * one ranking, highest first: layer, area position, file name in upper case, file name as stored,
 * record offset. The ranking is written both in SQL (ORDER BY and row comparisons) and in C++
 * (area_rank, file_rank), and the two have to agree. Queries read rows by fixed column numbers
 * into definitions already in rank order, and mark_in_effect then picks the first that no Exclude=
 * line hides. The database is only read.
 */
#include "scenery_index/answers.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "scenery_index/classify.h"
#include "scenery_index/text_util.h"

namespace scenery_index {

namespace {

// The columns of an airport definition, in the order read_definition takes them.
const char* const kDefinitionColumns =
    "a.airport_id, a.ident, coalesce(a.name, ''), a.lat_deg, a.lon_deg, f.path, f.name, ar.position, ar.title, "
    "ar.layer, a.record_offset, ar.active, f.kind, coalesce(f.reason, ''), "
    "(ar.required = 1 OR replace(ar.local, '/', '\\') LIKE 'scenery\\%')";
// Must equal the number of columns above, which read_definition takes as 0 to 14. delete_effects
// appends its own columns behind them and finds these at 15, 16 and 17.
constexpr int kDefinitionColumnCount = 15;
// The definitions of every area, and those of the active areas.
const char* const kDefinitionsJoin =
    " FROM airports a JOIN files f ON f.file_id = a.file_id JOIN areas ar ON ar.area_id = f.area_id";
// Ends inside a WHERE clause, so callers add conditions with AND or go straight on to ORDER BY.
const std::string kDefinitionsFrom = std::string(kDefinitionsJoin) + " WHERE ar.active = 1";
// Files of one area rank as Windows lists a folder (windows_name_order):
// upper() changes ASCII letters only, as windows_name_key does.
const char* const kHighestFirst =
    " ar.layer DESC, ar.position DESC, upper(f.name) DESC, f.name DESC, a.record_offset DESC";

// Takes six columns in a row from `first`: path, file name, area position, area title, layer,
// record offset. Every query that uses it has to select them in that order.
Place read_place(const Statement& s, int first) {
  return Place{s.text(first),     s.text(first + 1),  s.int64(first + 2),
               s.text(first + 3), s.int64(first + 4), s.int64(first + 5)};
}

// Leaves in_effect alone, because that depends on the other definitions of the ident;
// mark_in_effect sets it later. The damage text is filled only for a damaged file, though the
// reason column may hold text for other kinds.
Definition read_definition(const Statement& s) {
  Definition d;
  d.airport_id = s.int64(0);
  d.ident = s.text(1);
  d.name = s.text(2);
  d.lat_deg = s.real(3);
  d.lon_deg = s.real(4);
  d.place = read_place(s, 5);
  d.loaded = s.int64(11) != 0;
  d.damaged = s.int64(12) == static_cast<std::int64_t>(FileKind::damaged);
  if (d.damaged) d.damage = s.text(13);
  d.stock = s.int64(14) != 0;
  return d;
}

// The tuple holds references into `p`, so use it only while the place lives, as the comparisons
// below do.
auto area_rank(const Place& p) { return std::tie(p.layer, p.area_order); }
// Leaves out the record offset, so two records of one file rank equal and neither is above the
// other. The last element is a view into `p`, which has to outlive the tuple.
auto file_rank(const Place& p) {
  return std::make_tuple(p.layer, p.area_order, windows_name_key(p.file_name), std::string_view(p.file_name));
}

std::vector<std::string> split_words(std::string_view list) {
  std::vector<std::string> words;
  std::size_t start = 0;
  // The bound includes list.size() so that the piece after the last comma is read as well. An
  // empty piece is dropped: "vors, ,ndbs" gives vors and ndbs, and an empty list gives no words.
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view w = trim(list.substr(start, end - start));
    if (!w.empty()) words.emplace_back(w);
    start = end + 1;
  }
  return words;
}

bool has_word(std::string_view list, std::string_view word) {
  // Compares whole words and minds case, so "nav" does not match "navaids".
  for (const std::string& w : split_words(list))
    if (w == word) return true;
  return false;
}

// The scenery.cfg category words that name a navaid kind; "navaids" names
// them all.
struct NavaidWord {
  const char* kind;
  const char* word;
};
// VOR and VORDME share one word. A kind that is not in this table is hidden only by "navaids" or
// by a line without words.
constexpr NavaidWord kNavaidWords[] = {{"VOR", "vors"}, {"VORDME", "vors"},    {"DME", "dmes"},          {"ILS", "ils"},
                                       {"NDB", "ndbs"}, {"MARKER", "markers"}, {"WAYPOINT", "waypoints"}};

// The words of an Exclude= line that hide a thing: its group, and for
// navaids and objects its own kind.  No words hides everything.
bool cfg_hides(std::string_view categories, const HiddenThing& t, std::string_view subkind) {
  // Tests the split words and not the raw text, so a line of only commas and blanks also counts as
  // having no words.
  if (split_words(categories).empty()) return true;
  static const std::map<std::string_view, std::string_view> kGroups = {
      {"airport", "airports"}, {"runway", "runways"}, {"navaid", "navaids"}, {"object", "objects"}};
  // at() throws for a kind outside the map, so a new kind of thing needs a group here. For a
  // VORDME under "runways,vors" the group word navaids is missing, and the table then finds vors,
  // so it is hidden.
  if (has_word(categories, kGroups.at(t.kind))) return true;
  if (t.kind == "object") return has_word(categories, subkind);
  if (t.kind == "navaid")
    for (const NavaidWord& n : kNavaidWords)
      if (subkind == n.kind) return has_word(categories, n.word);
  return false;
}

// An exclusion rectangle of a facility file hides the objects of its categories; "all" hides every one.
bool exclusion_hides(std::string_view categories, std::string_view category) {
  // Unlike cfg_hides, an empty list hides nothing here.
  return has_word(categories, "all") || has_word(categories, category);
}

std::vector<ExclusionEffect> load_exclusions(Database& db) {
  // Rectangles of inactive areas are left out. The first four columns follow the order of Rect:
  // north, west, south, east. Within one file the rectangles come in record order, lowest offset
  // first.
  Statement s = db.prepare("SELECT e.north_lat_deg, e.west_lon_deg, e.south_lat_deg, e.east_lon_deg, e.categories, "
              "f.path, f.name, ar.position, ar.title, ar.layer, e.record_offset "
              "FROM exclusions e JOIN files f ON f.file_id = e.file_id JOIN areas ar ON ar.area_id = f.area_id "
              "WHERE ar.active = 1 ORDER BY ar.layer DESC, ar.position DESC, upper(f.name) DESC, f.name DESC, "
              "e.record_offset");
  std::vector<ExclusionEffect> out;
  while (s.step()) {
    ExclusionEffect e;
    e.rect = Rect{s.real(0), s.real(1), s.real(2), s.real(3)};
    e.categories = s.text(4);
    e.place = read_place(s, 5);
    out.push_back(std::move(e));
  }
  return out;
}

// Marks the definition in effect in a list ranked highest first.
void mark_in_effect(std::vector<Definition>& defs, const std::vector<CfgExclusionEffect>& cfg) {
  // Relies on the list being ranked and marks one definition at most. When Exclude= lines hide all
  // of them, none is marked. DeleteAirport records and exclusion rectangles play no part in the
  // choice.
  for (Definition& d : defs)
    if (!hidden_by_cfg(d, cfg)) {
      d.in_effect = true;
      return;
    }
}

std::string frequency_text(double mhz) {
  char buffer[32];
  // Three decimals at all times, so 118.25 becomes "118.250".
  std::snprintf(buffer, sizeof buffer, "%.3f", mhz);
  return buffer;
}

// The content of one definition that a DeleteAirport record can remove.
class PartReader {
 public:
  // The five statements are prepared once and run again for each airport. SQLite does not accept
  // new values on a statement that is still stepping, so every use below ends in a reset.
  explicit PartReader(Database& db)
      : runways_(db.prepare("SELECT designator, secondary FROM runways WHERE airport_id = ?1 ORDER BY record_offset")),
        starts_(db.prepare("SELECT coalesce(type, ''), coalesce(runway, '') FROM starts WHERE airport_id = ?1 "
                           "ORDER BY record_offset")),
        coms_(db.prepare("SELECT type, frequency_mhz FROM coms WHERE airport_id = ?1 ORDER BY record_offset")),
        helipads_(db.prepare("SELECT coalesce(type, ''), lat_deg, lon_deg FROM helipads WHERE airport_id = ?1 "
                             "ORDER BY record_offset")),
        taxiways_(db.prepare("SELECT points, paths FROM taxiway_counts WHERE airport_id = ?1")) {}

  // The parts of airport `id` that a record deleting `deletes` and `items` removes.
  std::vector<RemovedPart> removed(std::int64_t id, std::string_view deletes, const std::vector<DeleteItem>& items) {
    // A part is removed when its whole group is named in `deletes` or when an item names it alone.
    // Helipads, taxiways, approaches and aprons can only go as a group.
    std::vector<RemovedPart> parts;
    bool all_runways = has_word(deletes, "runways"), all_starts = has_word(deletes, "starts"),
         all_coms = has_word(deletes, "frequencies");
    // bind returns the statement itself, so `s` is the member being stepped. An item that names
    // either end removes the runway, which is listed once as both ends, such as "16/34".
    for (Statement& s = runways_.bind(1, id); s.step();)
      if (all_runways || named(items, "runway", s.text(0)) || named(items, "runway", s.text(1)))
        parts.push_back({"runway", s.text(0) + "/" + s.text(1)});
    runways_.reset();
    // A start is matched by its runway; its type serves only for the label.
    for (Statement& s = starts_.bind(1, id); s.step();)
      if (all_starts || named(items, "start", s.text(1))) parts.push_back({"start", trim_join(s.text(0), s.text(1))});
    starts_.reset();
    for (Statement& s = coms_.bind(1, id); s.step();)
      if (all_coms || frequency_named(items, s.real(1)))
        parts.push_back({"frequency", s.text(0) + " " + frequency_text(s.real(1))});
    coms_.reset();
    if (has_word(deletes, "helipads")) {
      for (Statement& s = helipads_.bind(1, id); s.step();)
        parts.push_back({"helipad", trim_join(s.text(0), "at " + coordinates(s.real(1), s.real(2)))});
      helipads_.reset();
    }
    // The part is listed even when the airport has no row of counts; its text is then empty.
    if (has_word(deletes, "taxiways")) {
      std::string what;
      if (taxiways_.bind(1, id).step())
        what = std::to_string(taxiways_.int64(0)) + " points, " + std::to_string(taxiways_.int64(1)) + " paths";
      taxiways_.reset();
      parts.push_back({"taxiways", what});
    }
    // Approaches and aprons are not indexed one by one.
    for (const char* whole : {"approaches", "aprons"})
      if (has_word(deletes, whole)) parts.push_back({whole, ""});
    return parts;
  }

  static std::string coordinates(double lat, double lon) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f,%.6f", lat, lon);
    return buffer;
  }

 private:
  static std::string trim_join(const std::string& a, const std::string& b) {
    // Puts a space between the two only when both have text, so an empty type and "16" give "16".
    return a.empty() ? b : b.empty() ? a : a + " " + b;
  }
  static bool named(const std::vector<DeleteItem>& items, std::string_view kind, std::string_view value) {
    // An empty value never matches, because the queries turn a missing runway into an empty string
    // and an item with an empty value would otherwise name every such start.
    for (const DeleteItem& i : items)
      if (i.kind == kind && !value.empty() && iequals(trim(i.value), value)) return true;
    return false;
  }
  static bool frequency_named(const std::vector<DeleteItem>& items, double mhz) {
    for (const DeleteItem& i : items) {
      if (i.kind != "frequency") continue;
      char* end = nullptr;
      // An item value that does not begin with a number leaves `end` at the start of the text and
      // is passed over. The tolerance is half of the last printed decimal: 118.2996 matches 118.3,
      // while 118.299 does not.
      double v = std::strtod(i.value.c_str(), &end);
      if (end != i.value.c_str() && std::fabs(v - mhz) < 0.0005) return true;
    }
    return false;
  }

  Statement runways_, starts_, coms_, helipads_, taxiways_;
};

// The DeleteAirport records of the active areas, or of the inactive ones
// (of one ident, when given; matched without regard to case), highest
// first, with what they remove.  What is not loaded removes nothing.
std::vector<DeleteEffect> delete_effects(Database& db, const std::string* ident, bool loaded = true) {
  // `ident` may be null. The area state is ?2 in both forms of the query, so its binding does not
  // depend on whether ?1 occurs.
  std::string sql = std::string("SELECT ") + kDefinitionColumns + ", d.delete_id, d.record_offset, d.deletes" +
                    " FROM airport_deletes d JOIN airports a ON a.airport_id = d.airport_id" +
                    " JOIN files f ON f.file_id = a.file_id JOIN areas ar ON ar.area_id = f.area_id" +
                    " WHERE ar.active = ?2" + (ident ? " AND a.ident = ?1 COLLATE NOCASE" : "") + " ORDER BY" +
                    kHighestFirst + ", d.record_offset";
  Statement s = db.prepare(sql.c_str());
  if (ident) s.bind(1, *ident);
  s.bind(2, std::int64_t{loaded});
  Statement items = db.prepare("SELECT kind, value FROM airport_delete_items WHERE delete_id = ?1 ORDER BY rowid");
  // Finds the definitions of the same ident ranked strictly below the holder. Rows are compared
  // from left to right, so a later value counts only when all earlier ones are equal. With the
  // record offset last, an earlier record of the holder's own file is included and the holder
  // itself is not.
  std::string lower_sql = std::string("SELECT ") + kDefinitionColumns + kDefinitionsFrom +
                          " AND a.ident = ?1 AND (ar.layer, ar.position, upper(f.name), f.name, a.record_offset) <"
                          " (?2, ?3, upper(?4), ?4, ?5)"
                          " ORDER BY" +
                          kHighestFirst;
  Statement lower = db.prepare(lower_sql.c_str());
  PartReader parts(db);
  std::vector<DeleteEffect> out;
  while (s.step()) {
    DeleteEffect e;
    e.holder = read_definition(s);
    e.record_offset = s.int64(kDefinitionColumnCount + 1);
    e.deletes = s.text(kDefinitionColumnCount + 2);
    for (items.bind(1, s.int64(kDefinitionColumnCount)); items.step();)
      e.items.push_back({items.text(0), items.text(1)});
    items.reset();
    // Records of inactive areas keep their items, but their list of hidden definitions stays
    // empty.
    if (!loaded) {
      out.push_back(std::move(e));
      continue;
    }
    // A reference into `e`, so `e` may be moved away only after the bindings and loops below.
    const Place& p = e.holder.place;
    lower.bind(1, e.holder.ident).bind(2, p.layer).bind(3, p.area_order).bind(4, p.file_name).bind(5, p.record_offset);
    while (lower.step()) {
      Definition d = read_definition(lower);
      e.hidden.push_back({d, {}});
    }
    lower.reset();
    // Runs after `lower` has been read to its end and reset. A definition stays in the list even
    // when the record removes no part of it.
    for (HiddenDefinition& h : e.hidden) h.parts = parts.removed(h.definition.airport_id, e.deletes, e.items);
    out.push_back(std::move(e));
  }
  return out;
}

// One kind of thing that lies in a rectangle: its two label columns, its
// table (alias T) joined to its file.  The position index leads the join.
struct ThingQuery {
  // `labels` has to give exactly two columns and `from` has to define the aliases T and f, as
  // things_sql builds on both.
  const char* kind;
  const char* labels;
  const char* from;
};

constexpr ThingQuery kAirportsIn{"airport", "T.ident, ''", "airports T CROSS JOIN files f ON f.file_id = T.file_id"};
constexpr ThingQuery kRunwaysIn{"runway", "T.designator, T.secondary",
                                "runways T CROSS JOIN airports a ON a.airport_id = T.airport_id "
                                "CROSS JOIN files f ON f.file_id = a.file_id"};
constexpr ThingQuery kNavaidsIn{"navaid", "T.kind, T.ident", "navaids T CROSS JOIN files f ON f.file_id = T.file_id"};
// The category comes first because things_in hands the first label column to its filter as the
// subkind. The same holds for the kind of a navaid.
constexpr ThingQuery kObjectsIn{"object", "T.category, coalesce(T.name, '')",
                                "scenery_objects T CROSS JOIN files f ON f.file_id = T.file_id"};

// The things inside the rectangle ?1..?4 (south, north, west, east; west
// above east crosses 180°) ranked below (?5, ?6, ?7): layer, area, file name.
std::string things_sql(const ThingQuery& q) {
  // SQLite keeps the table order of a CROSS JOIN, so the search starts from the positions and not
  // from areas or files. A rectangle from 170 to -170 takes the second longitude branch: 175 and
  // -175 are inside, 0 is not. Things without a position fail the comparisons and drop out. This
  // test has to match rect_contains, and the rank test has to match file_rank.
  return std::string("SELECT ") + q.labels +
         ", T.lat_deg, T.lon_deg, f.path, f.name, ar.position, ar.title, ar.layer, T.record_offset FROM " + q.from +
         " CROSS JOIN areas ar ON ar.area_id = f.area_id WHERE T.lat_deg BETWEEN ?1 AND ?2"
         " AND ((?3 <= ?4 AND T.lon_deg BETWEEN ?3 AND ?4) OR (?3 > ?4 AND (T.lon_deg >= ?3 OR T.lon_deg <= ?4)))"
         " AND ar.active = 1 AND (ar.layer, ar.position, upper(f.name), f.name) < (?5, ?6, upper(?7), ?7)"
         " ORDER BY ar.layer DESC, ar.position DESC, upper(f.name) DESC, f.name DESC, T.record_offset";
}

std::string thing_label(std::string_view kind, const std::string& a, const std::string& b) {
  // Gives "16/34" for a runway, the ident alone for an airport and "VOR HPT" for a navaid. An
  // object without a name shows only its category.
  if (kind == "runway") return a + "/" + b;
  if (kind == "airport" || b.empty()) return a;
  return a + " " + b;
}

// The things of `q` inside `r` ranked below `bound` (an empty file name:
// below its area), for which `keep(thing, subkind)` holds.
template <typename Keep>
void things_in(Statement& s, const char* kind, const Rect& r, const Place& bound, Keep keep,
               std::vector<HiddenThing>& out) {
  // The parameters run south, north, west, east, which is not the field order of Rect.
  s.bind(1, r.south).bind(2, r.north).bind(3, r.west).bind(4, r.east);
  // Only strictly lower ranks come back, so the bounding file never hides its own things. No file
  // name sorts below an empty one, so an empty name leaves out the whole area of the bound.
  s.bind(5, bound.layer).bind(6, bound.area_order).bind(7, bound.file_name);
  while (s.step()) {
    HiddenThing t;
    t.kind = kind;
    t.label = thing_label(kind, s.text(0), s.text(1));
    t.lat_deg = s.real(2);
    t.lon_deg = s.real(3);
    t.place = Place{s.text(4), s.text(5), s.int64(6), s.text(7), s.int64(8), s.int64(9)};
    // The filter has to see the thing before it is moved into the list.
    if (keep(t, s.text(0))) out.push_back(std::move(t));
  }
  // The callers run the same statement again for their next rectangle, which needs it reset.
  s.reset();
}

}  // namespace

bool rect_contains(const Rect& r, double lat_deg, double lon_deg) {
  // Written as a negated test so that a latitude that is not a number counts as outside. Edges
  // belong to the rectangle.
  if (!(lat_deg >= r.south && lat_deg <= r.north)) return false;
  if (r.west <= r.east) return lon_deg >= r.west && lon_deg <= r.east;
  // West above east means that the rectangle crosses 180 degrees, so lying on either side is
  // enough: from 170 to -170, both 175 and -175 are inside.
  return lon_deg >= r.west || lon_deg <= r.east;
}

std::vector<CfgExclusionEffect> load_cfg_exclusions(Database& db) {
  // An Exclude= line belongs to an area and not to a file, so its rank is only layer and position.
  // Lines of one area come in line order.
  Statement s = db.prepare(
      "SELECT ar.position, ar.title, ar.layer, c.line, c.north_lat_deg, c.west_lon_deg, c.south_lat_deg, "
      "c.east_lon_deg, c.categories FROM cfg_exclusions c JOIN areas ar ON ar.area_id = c.area_id "
      "WHERE ar.active = 1 ORDER BY ar.layer DESC, ar.position DESC, c.line");
  std::vector<CfgExclusionEffect> out;
  while (s.step()) {
    CfgExclusionEffect e;
    e.area_order = s.int64(0);
    e.area_title = s.text(1);
    e.layer = s.int64(2);
    e.line = s.int64(3);
    e.rect = Rect{s.real(4), s.real(5), s.real(6), s.real(7)};
    e.categories = s.text(8);
    out.push_back(std::move(e));
  }
  return out;
}

bool hidden_by_cfg(const Definition& d, const std::vector<CfgExclusionEffect>& cfg) {
  HiddenThing airport{"airport", d.ident, d.lat_deg, d.lon_deg, d.place};
  // The line's area has to rank strictly above the definition's, so an area never hides its own
  // airports. On layer 5, a line at position 3 reaches a definition at position 2 but not one at
  // position 3. The subkind is empty because cfg_hides does not use it for airports.
  for (const CfgExclusionEffect& c : cfg)
    if (std::tie(c.layer, c.area_order) > area_rank(d.place) && rect_contains(c.rect, d.lat_deg, d.lon_deg) &&
        cfg_hides(c.categories, airport, ""))
      return true;
  return false;
}

std::vector<std::vector<Definition>> ranked_definitions(Database& db, const std::string* ident) {
  const std::vector<CfgExclusionEffect> cfg = load_cfg_exclusions(db);
  // The ident is matched exactly here, while find_airport_story ignores case. A null `ident`
  // returns the groups of all idents.
  const std::string sql = std::string("SELECT ") + kDefinitionColumns + kDefinitionsFrom +
                          (ident ? " AND a.ident = ?1" : "") + " ORDER BY a.ident," + kHighestFirst;
  Statement s = db.prepare(sql.c_str());
  if (ident) s.bind(1, *ident);
  std::vector<std::vector<Definition>> out;
  while (s.step()) {
    Definition d = read_definition(s);
    // Grouping by comparing with the last group works only because the query sorts by ident first.
    // A new group gets its first definition on the next line, so front() never meets an empty one.
    if (out.empty() || out.back().front().ident != d.ident) out.emplace_back();
    out.back().push_back(std::move(d));
  }
  for (std::vector<Definition>& group : out) mark_in_effect(group, cfg);
  return out;
}

std::vector<Conflict> find_conflicts(Database& db) {
  std::vector<CfgExclusionEffect> cfg = load_cfg_exclusions(db);
  // Counts distinct files, so two records of one ident in a single file are no conflict. Both the
  // inner and the outer query look only at active areas. Once an ident qualifies, all its active
  // definitions are listed.
  std::string sql = std::string("SELECT ") + kDefinitionColumns + kDefinitionsFrom + " AND a.ident IN (SELECT a.ident" +
                    kDefinitionsFrom + " GROUP BY a.ident HAVING count(DISTINCT a.file_id) > 1) ORDER BY a.ident," +
                    kHighestFirst;
  Statement s = db.prepare(sql.c_str());
  std::vector<Conflict> out;
  while (s.step()) {
    Definition d = read_definition(s);
    if (out.empty() || out.back().ident != d.ident) out.push_back({d.ident, {}});
    out.back().definitions.push_back(std::move(d));
  }
  for (Conflict& c : out) mark_in_effect(c.definitions, cfg);
  return out;
}

HiddenReport find_hidden(Database& db) {
  HiddenReport report;
  report.deletes = delete_effects(db, nullptr);
  // Objects have to stay last, as objects_in below is taken from the back of the list built in
  // this order.
  const ThingQuery* const kinds[] = {&kAirportsIn, &kRunwaysIn, &kNavaidsIn, &kObjectsIn};
  std::vector<std::unique_ptr<Statement>> in;
  for (const ThingQuery* q : kinds) in.push_back(std::make_unique<Statement>(db.prepare(things_sql(*q))));
  Statement& objects_in = *in.back();
  report.exclusions = load_exclusions(db);
  // Exclusion rectangles hide objects only, and only those of lower-ranked files. Overlapping
  // rectangles are searched independently, so one object can be listed under several of them.
  for (ExclusionEffect& e : report.exclusions) {
    auto keep = [&](const HiddenThing&, const std::string& category) {
      return exclusion_hides(e.categories, category);
    };
    things_in(objects_in, kObjectsIn.kind, e.rect, e.place, keep, e.hidden);
  }
  report.cfg_exclusions = load_cfg_exclusions(db);
  // These lines reach all four kinds, but only in lower areas.
  for (CfgExclusionEffect& c : report.cfg_exclusions) {
    Place bound;
    bound.layer = c.layer;
    bound.area_order = c.area_order;  // an empty file name: everything of a lower area
    auto keep = [&](const HiddenThing& t, const std::string& subkind) { return cfg_hides(c.categories, t, subkind); };
    for (std::size_t k = 0; k < in.size(); ++k) things_in(*in[k], kinds[k]->kind, c.rect, bound, keep, c.hidden);
  }
  return report;
}

std::vector<ProblemEntry> find_problems(Database& db) {
  // The join with file_kinds supplies the readable name of the kind, and the entry carries both
  // number and name. A file whose kind has no row there is not reported.
  Statement s = db.prepare(
      "SELECT ar.position, ar.title, ar.layer, f.path, f.kind, k.name, coalesce(f.reason, '') FROM files f "
      "JOIN areas ar ON ar.area_id = f.area_id JOIN file_kinds k ON k.kind = f.kind "
      "WHERE f.kind IN (1, 3, 4) AND ar.active = 1 ORDER BY ar.layer DESC, ar.position DESC, f.path");
  std::vector<ProblemEntry> out;
  while (s.step())
    out.push_back({s.int64(0), s.text(1), s.int64(2), s.text(3), static_cast<int>(s.int64(4)), s.text(5), s.text(6)});
  return out;
}

namespace {

std::vector<RunwayFacts> runways_of(Statement& s, std::int64_t airport_id) {
  std::vector<RunwayFacts> out;
  // Expects ?1 to be the airport and the columns to be those of kRunwayColumns, numbered from 0.
  for (s.bind(1, airport_id); s.step();)
    out.push_back({s.text(0), s.text(1), s.real(2), s.real(3), s.real(4), s.real(5), s.real(6), s.text(7)});
  s.reset();
  return out;
}

// Eight columns in the order of RunwayFacts. find_map_airports puts the airport id in front and so
// reads each of them one place further on.
const char* const kRunwayColumns =
    "designator, secondary, lat_deg, lon_deg, heading_deg, length_m, width_m, coalesce(surface, '')";

}  // namespace

namespace {

// A definition with its runways, its DeleteAirport records and what those
// of `deletes` remove from it.
StoryDefinition story_definition(Definition d, Statement& runways, const std::vector<DeleteEffect>& deletes) {
  StoryDefinition sd;
  sd.runways = runways_of(runways, d.airport_id);
  // One pass fills both lists: records this definition holds itself, and records of higher
  // definitions that reach it.
  for (const DeleteEffect& e : deletes) {
    if (e.holder.airport_id == d.airport_id) sd.holds.push_back(e);
    for (const HiddenDefinition& h : e.hidden) {
      if (h.definition.airport_id != d.airport_id) continue;
      // A copy of the holder's place that then points at the DeleteAirport record and not at the
      // airport record containing it.
      Place at = e.holder.place;
      at.record_offset = e.record_offset;
      sd.removed_by.emplace_back(at, h.parts);
    }
  }
  // Moved last, because the code above still reads the airport id from `d`.
  sd.definition = std::move(d);
  return sd;
}

// The rectangles and Exclude= lines of higher rank over a loaded
// definition; the Exclude= lines split into those that hide the airport
// and those that hide other things only.
void add_exclusions_over(StoryDefinition& sd, const std::vector<ExclusionEffect>& rects,
                         const std::vector<CfgExclusionEffect>& cfg) {
  // Reads the definition from `sd`, so story_definition has to have filled it first.
  const Definition& d = sd.definition;
  // Compares down to the file name, so a rectangle in the definition's own file does not count as
  // lying over it.
  for (const ExclusionEffect& e : rects)
    if (file_rank(e.place) > file_rank(d.place) && rect_contains(e.rect, d.lat_deg, d.lon_deg))
      sd.under_exclusions.push_back(e);
  HiddenThing airport{"airport", d.ident, d.lat_deg, d.lon_deg, d.place};
  // Only the area rank counts here. Over an airport, a line with "airports" or without words goes
  // to under_cfg, and one with just "navaids" goes to over_cfg.
  for (const CfgExclusionEffect& c : cfg)
    if (std::tie(c.layer, c.area_order) > area_rank(d.place) && rect_contains(c.rect, d.lat_deg, d.lon_deg))
      (cfg_hides(c.categories, airport, "") ? sd.under_cfg : sd.over_cfg).push_back(c);
}

}  // namespace

std::optional<AirportStory> find_airport_story(Database& db, const std::string& ident) {
  // Uses the join without the active filter, so one query finds loaded and not loaded definitions.
  // Each of the two lists keeps the rank order.
  std::string sql = std::string("SELECT ") + kDefinitionColumns + kDefinitionsJoin +
                    " WHERE a.ident = ?1 COLLATE NOCASE ORDER BY" + kHighestFirst;
  Statement s = db.prepare(sql.c_str());
  s.bind(1, ident);
  std::vector<Definition> loaded, not_loaded;
  while (s.step()) {
    Definition d = read_definition(s);
    (d.loaded ? loaded : not_loaded).push_back(std::move(d));
  }
  if (loaded.empty() && not_loaded.empty()) return std::nullopt;
  std::vector<CfgExclusionEffect> cfg = load_cfg_exclusions(db);
  // Has to come before the loop below moves the definitions into the story. Definitions that are
  // not loaded are never marked.
  mark_in_effect(loaded, cfg);
  std::vector<ExclusionEffect> rects = load_exclusions(db);
  Statement runways = db.prepare((std::string("SELECT ") + kRunwayColumns + " FROM runways WHERE airport_id = ?1 ORDER BY "
                                                               "record_offset")
                        .c_str());
  AirportStory story;
  // Takes the spelling stored in the database, which may differ in case from what was asked for.
  story.ident = (loaded.empty() ? not_loaded : loaded).front().ident;
  const std::vector<DeleteEffect> deletes = delete_effects(db, &ident);
  for (Definition& d : loaded) {
    story.definitions.push_back(story_definition(std::move(d), runways, deletes));
    // Works on the entry just pushed. Definitions that are not loaded skip this step, so their
    // exclusion lists stay empty.
    add_exclusions_over(story.definitions.back(), rects, cfg);
  }
  const std::vector<DeleteEffect> deletes_not_loaded = delete_effects(db, &ident, false);
  for (Definition& d : not_loaded) story.not_loaded.push_back(story_definition(std::move(d), runways, deletes_not_loaded));
  return story;
}

std::vector<MapAirport> find_map_airports(Database& db) {
  std::vector<CfgExclusionEffect> cfg = load_cfg_exclusions(db);
  std::string sql =
      std::string("SELECT ") + kDefinitionColumns + kDefinitionsFrom + " ORDER BY a.ident," + kHighestFirst;
  Statement s = db.prepare(sql.c_str());
  std::vector<MapAirport> out;
  std::vector<Definition> group;
  // Closes the group of one ident: marks the definition in effect, notes whether more than one
  // file defines the ident and moves the group to the output.
  auto flush = [&] {
    mark_in_effect(group, cfg);
    std::set<std::string_view> files;
    for (const Definition& d : group) files.insert(d.place.path);
    // Moving a definition may leave the path views in `files` without their text. Only the size of
    // the set is used from here on, and that does not read them.
    for (Definition& d : group) out.push_back({std::move(d), files.size() > 1, {}});
    group.clear();
  };
  while (s.step()) {
    Definition d = read_definition(s);
    if (!group.empty() && group.back().ident != d.ident) flush();
    group.push_back(std::move(d));
  }
  // The loop flushes when the ident changes, so the last group is still waiting here. With no rows
  // the group is empty and this adds nothing.
  flush();
  // Maps each airport id to its place in `out`, which no longer grows, so that a single pass over
  // all runways can hand them out without a query for each airport.
  std::unordered_map<std::int64_t, std::size_t> index;
  for (std::size_t i = 0; i < out.size(); ++i) index[out[i].definition.airport_id] = i;
  Statement r = db.prepare(
      (std::string("SELECT airport_id, ") + kRunwayColumns + " FROM runways ORDER BY airport_id, record_offset")
          .c_str());
  while (r.step()) {
    auto it = index.find(r.int64(0));
    // The runway query has no area filter, so runways of airports in inactive areas turn up here
    // and are skipped.
    if (it == index.end()) continue;
    out[it->second].runways.push_back(
        {r.text(1), r.text(2), r.real(3), r.real(4), r.real(5), r.real(6), r.real(7), r.text(8)});
  }
  return out;
}

}  // namespace scenery_index
