// The database's schema, version 4.  Units are in the column names:
// _deg degrees (latitudes north and longitudes east positive, headings
// true), _m metres, _mhz and _khz frequencies, _bytes, _ns nanoseconds
// since 1970-01-01 UTC.  Record offsets are byte offsets in their file.
//
// Areas and files are what a scan finds; the tables from airports on hold
// what decoding a facility file yields and belong to their file (deleting
// a file deletes its records).  A file's content_level tells how it was
// read into them: kContentLevel by this version; a file of a lower level
// is read again by the next scan, even when it has not changed.
#ifndef SCENERY_INDEX_SCHEMA_SQL_H
#define SCENERY_INDEX_SCHEMA_SQL_H

namespace scenery_index {

inline constexpr int kSchemaVersion = 4;
// 3: navaids.type; airspace boundaries and their outlines.  4: every part
// of an airport the merged airport needs, the merged airports and their
// findings.
// 1: every table below; 2: runway idents with the letters A and B for the
// designator bytes 5 and 6 (1 wrote "B" for byte 5 and the digit for 6);
// 3: every part of an airport the merged airport needs.
inline constexpr int kContentLevel = 3;
// PRAGMA application_id of our databases: "VXLI".
inline constexpr int kApplicationId = 0x56584C49;

// The adjacent raw literals join into a single string at compile time, so the C++ comments between
// them are not part of the SQL, while the "--" ones are. No CREATE has IF NOT EXISTS, so the
// script needs a database without these tables and stops with an error on a second run.
// files.content_level defaults to 0, below kContentLevel, so a row inserted without it counts as
// not yet read. Deleting a file leaves merged_airports and findings rows in place, as no foreign
// key links them to airports. Path and name indices are plain integers too: SQLite does not check
// that their targets exist.
inline constexpr const char* kSchemaSql = R"sql(
CREATE TABLE library (            -- facts about the library this database indexes
  key   TEXT PRIMARY KEY,         -- 'library' (what was scanned), 'windows_root', 'last_scan' (written with a
                                  -- scan's rows: without it no scan has finished), 'checked_with' (a digest of
                                  -- the rules and Exclude= lines the merged airports were last checked with)
  value TEXT NOT NULL
);
CREATE TABLE file_kinds (
  kind INTEGER PRIMARY KEY,
  name TEXT NOT NULL
);
INSERT INTO file_kinds (kind, name) VALUES (0, 'facility'), (1, 'later generation'), (2, 'not a facility file'),
                                          (3, 'damaged'), (4, 'unreadable');
CREATE TABLE areas (
  area_id    INTEGER PRIMARY KEY,
  area_key   TEXT NOT NULL UNIQUE,  -- its folder; for an area not placed, its position and Local
  cfg_number INTEGER NOT NULL,      -- NNN of [Area.NNN]; the position for a folder named on the command line
  title      TEXT NOT NULL,
  local      TEXT NOT NULL,         -- as written in scenery.cfg
  folder     TEXT,                  -- the folder of its BGL files; NULL when not placed
  layer      INTEGER NOT NULL,      -- a higher layer is drawn over a lower one and wins
  position   INTEGER NOT NULL,      -- the area's place in the library: by layer, equal layers in scenery.cfg order
  active     INTEGER NOT NULL,      -- 0 or 1; the files of inactive areas are listed, but not loaded
  required   INTEGER NOT NULL,
  problem    TEXT                   -- why the area could not be read; NULL when it could
);
CREATE TABLE cfg_exclusions (       -- Exclude= lines of scenery.cfg
  area_id      INTEGER NOT NULL REFERENCES areas ON DELETE CASCADE,
  line         INTEGER NOT NULL,    -- line in scenery.cfg
  north_lat_deg REAL NOT NULL,
  west_lon_deg  REAL NOT NULL,
  south_lat_deg REAL NOT NULL,
  east_lon_deg  REAL NOT NULL,
  categories   TEXT NOT NULL        -- comma-separated, lower case; '' hides everything
);
CREATE INDEX cfg_exclusions_area ON cfg_exclusions(area_id);
CREATE TABLE files (
  file_id       INTEGER PRIMARY KEY,
  area_id       INTEGER NOT NULL REFERENCES areas ON DELETE CASCADE,
  path          TEXT NOT NULL UNIQUE, -- full path, UTF-8
  name          TEXT NOT NULL,        -- file name as found; the order of files within an area
  size_bytes    INTEGER NOT NULL,
  mtime_ns      INTEGER NOT NULL,
  kind          INTEGER NOT NULL REFERENCES file_kinds,
  reason        TEXT,                 -- why it is not a sound facility file; NULL for one
  content_level INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX files_area ON files(area_id);
CREATE TABLE airports (
  airport_id    INTEGER PRIMARY KEY,
  file_id       INTEGER NOT NULL REFERENCES files ON DELETE CASCADE,
  record_offset INTEGER NOT NULL,
  ident         TEXT NOT NULL,
  region        TEXT,
  name          TEXT,
  city          TEXT,
  state         TEXT,
  country       TEXT,
  lat_deg       REAL NOT NULL,
  lon_deg       REAL NOT NULL,
  elevation_m   REAL NOT NULL,
  magvar_deg    REAL
);
CREATE INDEX airports_ident ON airports(ident);
CREATE INDEX airports_file ON airports(file_id);
CREATE TABLE runways (
  airport_id       INTEGER NOT NULL REFERENCES airports ON DELETE CASCADE,
  record_offset    INTEGER NOT NULL,
  designator       TEXT NOT NULL,    -- primary end, e.g. '16L'
  secondary        TEXT NOT NULL,    -- e.g. '34R'
  lat_deg          REAL NOT NULL,    -- centre
  lon_deg          REAL NOT NULL,
  elevation_m      REAL,
  heading_deg      REAL NOT NULL,
  length_m         REAL NOT NULL,
  width_m          REAL NOT NULL,
  surface          TEXT,
  number_word      TEXT NOT NULL DEFAULT '',  -- the primary end's number and designator as the decoder writes
  designator_word  TEXT NOT NULL DEFAULT '',  -- them: '16', 'LEFT'
  primary_closed   INTEGER NOT NULL DEFAULT 0,
  secondary_closed INTEGER NOT NULL DEFAULT 0,
  primary_offset_m   REAL NOT NULL DEFAULT 0,  -- offset threshold of each end
  secondary_offset_m REAL NOT NULL DEFAULT 0
);
CREATE INDEX runways_airport ON runways(airport_id);
CREATE TABLE helipads (
  airport_id    INTEGER NOT NULL REFERENCES airports ON DELETE CASCADE,
  record_offset INTEGER NOT NULL,
  type          TEXT,
  lat_deg       REAL NOT NULL,
  lon_deg       REAL NOT NULL,
  elevation_m   REAL,
  heading_deg   REAL,
  length_m      REAL,
  width_m       REAL,
  surface       TEXT
);
CREATE INDEX helipads_airport ON helipads(airport_id);
CREATE TABLE starts (
  airport_id    INTEGER NOT NULL REFERENCES airports ON DELETE CASCADE,
  record_offset INTEGER NOT NULL,
  type          TEXT,               -- runway, water, helipad
  runway        TEXT,               -- designator
  lat_deg       REAL NOT NULL,
  lon_deg       REAL NOT NULL,
  elevation_m   REAL,
  heading_deg   REAL
);
CREATE INDEX starts_airport ON starts(airport_id);
CREATE TABLE coms (
  airport_id    INTEGER NOT NULL REFERENCES airports ON DELETE CASCADE,
  record_offset INTEGER NOT NULL,
  type          TEXT NOT NULL,      -- TOWER, GROUND, ATIS ...
  frequency_mhz REAL NOT NULL,
  name          TEXT
);
CREATE INDEX coms_airport ON coms(airport_id);
CREATE TABLE parking_spots (
  airport_id    INTEGER NOT NULL REFERENCES airports ON DELETE CASCADE,
  record_offset INTEGER NOT NULL,
  name          TEXT NOT NULL,      -- GATE_A, PARKING ...
  number        INTEGER NOT NULL,
  type          TEXT,
  lat_deg       REAL NOT NULL,
  lon_deg       REAL NOT NULL,
  radius_m      REAL,
  heading_deg   REAL,
  airline_codes TEXT,               -- comma-separated
  parking_index INTEGER NOT NULL DEFAULT 0,  -- the taxiway network's index of the spot, which PARKING paths end at
  push_back     TEXT
);
CREATE INDEX parking_spots_airport ON parking_spots(airport_id);
CREATE TABLE taxiway_counts (
  airport_id  INTEGER PRIMARY KEY REFERENCES airports ON DELETE CASCADE,
  points      INTEGER NOT NULL,
  parkings    INTEGER NOT NULL,
  paths       INTEGER NOT NULL,
  names       INTEGER NOT NULL
);
CREATE TABLE navaids (
  navaid_id     INTEGER PRIMARY KEY,
  file_id       INTEGER NOT NULL REFERENCES files ON DELETE CASCADE,
  record_offset INTEGER NOT NULL,
  kind          TEXT NOT NULL,      -- VOR, DME, ILS, NDB, MARKER, WAYPOINT
  ident         TEXT NOT NULL,
  region        TEXT,
  name          TEXT,
  lat_deg       REAL NOT NULL,
  lon_deg       REAL NOT NULL,
  elevation_m   REAL,
  frequency_mhz REAL,               -- VOR, DME, ILS
  frequency_khz REAL,               -- NDB
  range_m       REAL,
  magvar_deg    REAL,
  heading_deg   REAL,               -- ILS localizer course, marker heading
  airport_ident TEXT,               -- ILS: the airport and runway served
  runway        TEXT,
  type          TEXT                -- the decoder's word: HIGH, COMPASS_POINT, OUTER, NAMED ...
);
CREATE INDEX navaids_ident ON navaids(ident);
CREATE INDEX navaids_file ON navaids(file_id);
CREATE TABLE airport_deletes (      -- DeleteAirport records: they hide parts of the same ident in lower layers
  delete_id     INTEGER PRIMARY KEY,
  airport_id    INTEGER NOT NULL REFERENCES airports ON DELETE CASCADE,
  record_offset INTEGER NOT NULL,
  flags         INTEGER NOT NULL,   -- the bits of `deletes` as the record stores them
  deletes       TEXT NOT NULL       -- the parts it deletes whole, comma-separated, of: approaches, aprons,
                                    -- frequencies, helipads, runways, starts, taxiways
);
CREATE INDEX airport_deletes_airport ON airport_deletes(airport_id);
CREATE TABLE airport_delete_items ( -- single runways, starts and frequencies a DeleteAirport record names
  delete_id INTEGER NOT NULL REFERENCES airport_deletes ON DELETE CASCADE,
  kind      TEXT NOT NULL,          -- runway, start, frequency
  value     TEXT NOT NULL           -- designator or frequency in MHz
);
CREATE TABLE exclusions (           -- exclusion rectangles of facility files
  exclusion_id  INTEGER PRIMARY KEY,
  file_id       INTEGER NOT NULL REFERENCES files ON DELETE CASCADE,
  record_offset INTEGER NOT NULL,
  north_lat_deg REAL NOT NULL,
  west_lon_deg  REAL NOT NULL,
  south_lat_deg REAL NOT NULL,
  east_lon_deg  REAL NOT NULL,
  flags         INTEGER NOT NULL,   -- the bits of `categories` as the record stores them
  categories    TEXT NOT NULL       -- comma-separated names of the flags set: all, or scenery_objects categories
);
CREATE INDEX exclusions_file ON exclusions(file_id);
CREATE TABLE scenery_objects (      -- placed objects: what exclusion rectangles hide
  object_id     INTEGER PRIMARY KEY,
  file_id       INTEGER NOT NULL REFERENCES files ON DELETE CASCADE,
  record_offset INTEGER NOT NULL,
  category      TEXT NOT NULL,      -- beacon, effect, generic_building, library, taxiway_sign, trigger, windsock
  name          TEXT,               -- a library object's name, an effect's name
  lat_deg       REAL NOT NULL,
  lon_deg       REAL NOT NULL,
  heading_deg   REAL
);
CREATE INDEX scenery_objects_file ON scenery_objects(file_id);
CREATE TABLE boundaries (          -- airspace boundaries
  boundary_id       INTEGER PRIMARY KEY,
  file_id           INTEGER NOT NULL REFERENCES files ON DELETE CASCADE,
  record_offset     INTEGER NOT NULL,
  type              TEXT,           -- the decoder's word: CLASS_C, RESTRICTED ...
  name              TEXT,
  min_altitude_type TEXT,           -- MEAN_SEA_LEVEL, ABOVE_GROUND_LEVEL, UNLIMITED, UNKNOWN
  max_altitude_type TEXT,
  min_altitude_m    REAL NOT NULL,
  max_altitude_m    REAL NOT NULL
);
CREATE INDEX boundaries_file ON boundaries(file_id);
CREATE TABLE boundary_steps (      -- a boundary's outline, step by step
  boundary_id INTEGER NOT NULL REFERENCES boundaries ON DELETE CASCADE,
  step        INTEGER NOT NULL,     -- its place in the outline, from 0
  kind        TEXT NOT NULL,        -- start, line, origin, arc_clockwise, arc_counter_clockwise, circle
  lat_deg     REAL NOT NULL,        -- a circle's: 0
  lon_deg     REAL NOT NULL,
  radius_m    REAL                  -- a circle's, around the last origin
);
CREATE INDEX boundary_steps_boundary ON boundary_steps(boundary_id, step);
-- Positions, for what a rectangle (an exclusion, an Exclude= line) covers.
CREATE INDEX airports_position ON airports(lat_deg, lon_deg);
CREATE INDEX runways_position ON runways(lat_deg, lon_deg);
CREATE INDEX navaids_position ON navaids(lat_deg, lon_deg);
CREATE INDEX scenery_objects_position ON scenery_objects(lat_deg, lon_deg);
CREATE VIEW airport_definitions AS  -- every airport with the file, area and layer that define it
  SELECT a.airport_id, a.ident, a.name, a.lat_deg, a.lon_deg, a.elevation_m, a.record_offset,
         f.file_id, f.path, ar.area_id, ar.title AS area_title, ar.layer, ar.active
  FROM airports a JOIN files f USING (file_id) JOIN areas ar USING (area_id);
)sql"
// The rest of an airport definition, for the merged airport: the taxiway
// network in index form (the rows of one airport in their file's order, by
// rowid), aprons, approaches and the airport's own marks.
R"sql(
CREATE TABLE taxiway_points (
  airport_id    INTEGER NOT NULL REFERENCES airports ON DELETE CASCADE,
  record_offset INTEGER NOT NULL,
  point_index   INTEGER NOT NULL,   -- as written: a repeated index stays repeated
  type          TEXT NOT NULL,      -- NORMAL, HOLD_SHORT, ILS_HOLD_SHORT
  orientation   TEXT,               -- FORWARD, REVERSE
  lat_deg       REAL NOT NULL,
  lon_deg       REAL NOT NULL
);
CREATE INDEX taxiway_points_airport ON taxiway_points(airport_id);
CREATE TABLE taxiway_paths (
  airport_id    INTEGER NOT NULL REFERENCES airports ON DELETE CASCADE,
  record_offset INTEGER NOT NULL,
  type          TEXT NOT NULL,      -- TAXI, RUNWAY, PARKING, PATH, CLOSED
  start_index   INTEGER NOT NULL,   -- a point's index
  end_index     INTEGER NOT NULL,   -- a point's index; a parking's for a PARKING path
  width_m       REAL NOT NULL,
  surface       TEXT,
  runway_number TEXT,               -- a RUNWAY path's runway: '16', 'LEFT'
  runway_designator TEXT,
  name_index    INTEGER NOT NULL    -- the other paths' taxi_names index; -1 for none
);
CREATE INDEX taxiway_paths_airport ON taxiway_paths(airport_id);
CREATE TABLE taxi_names (
  airport_id    INTEGER NOT NULL REFERENCES airports ON DELETE CASCADE,
  record_offset INTEGER NOT NULL,
  name_index    INTEGER NOT NULL,
  name          TEXT NOT NULL
);
CREATE INDEX taxi_names_airport ON taxi_names(airport_id);
CREATE TABLE apron_vertices (       -- each apron's polygon, vertex by vertex
  airport_id    INTEGER NOT NULL REFERENCES airports ON DELETE CASCADE,
  record_offset INTEGER NOT NULL,   -- of the apron
  apron         INTEGER NOT NULL,   -- the apron's place in its airport, from 0
  lat_deg       REAL NOT NULL,
  lon_deg       REAL NOT NULL
);
CREATE INDEX apron_vertices_airport ON apron_vertices(airport_id);
CREATE TABLE approaches (
  airport_id    INTEGER NOT NULL REFERENCES airports ON DELETE CASCADE,
  record_offset INTEGER NOT NULL,
  type          TEXT NOT NULL,      -- ILS, VOR, GPS ...
  runway        TEXT NOT NULL       -- the runway end it leads to, '16L'
);
CREATE INDEX approaches_airport ON approaches(airport_id);
CREATE TABLE airport_marks (        -- the tower, the ILS and the taxiway signs an airport record holds
  airport_id    INTEGER NOT NULL REFERENCES airports ON DELETE CASCADE,
  record_offset INTEGER NOT NULL,
  kind          TEXT NOT NULL,      -- tower, ils, sign
  ident         TEXT,               -- an ILS's ident
  label         TEXT,               -- a sign's text
  runway        TEXT,               -- an ILS's runway ('16L') and
  runway_end    TEXT,               -- the end it serves: PRIMARY, SECONDARY
  lat_deg       REAL NOT NULL,
  lon_deg       REAL NOT NULL,
  elevation_m   REAL,
  heading_deg   REAL,               -- an ILS's course, a sign's heading
  width_deg     REAL,               -- an ILS's course width
  frequency_mhz REAL,
  range_m       REAL,
  magvar_deg    REAL,
  name          TEXT
);
CREATE INDEX airport_marks_airport ON airport_marks(airport_id);
)sql"
// The airport checks over the merged airports of the active areas: what
// each was built from, and what the checks found.
R"sql(
CREATE TABLE merged_airports (      -- every ident of the active areas, as last checked
  ident     TEXT PRIMARY KEY,
  inputs    TEXT NOT NULL,          -- a digest of its definitions' files, areas and records: a scan checks again
                                    -- the idents whose inputs changed
  errors    INTEGER NOT NULL,
  warnings  INTEGER NOT NULL,
  notes     INTEGER NOT NULL
);
CREATE TABLE findings (
  finding_id INTEGER PRIMARY KEY,
  ident      TEXT NOT NULL REFERENCES merged_airports ON DELETE CASCADE,
  rule       TEXT NOT NULL,         -- the rule's id
  severity   TEXT NOT NULL,         -- error, warning, note
  text       TEXT NOT NULL,         -- indices in it are the merged airport's
  lat_deg    REAL NOT NULL,         -- where it is
  lon_deg    REAL NOT NULL
);
CREATE INDEX findings_ident ON findings(ident);
CREATE TABLE finding_elements (     -- the elements a finding names, each with its source
  finding_id    INTEGER NOT NULL REFERENCES findings ON DELETE CASCADE,
  kind          TEXT NOT NULL,      -- parking, taxiway point, taxiway path, runway, start, com, ils ...
  merged_index  INTEGER NOT NULL,   -- its index in the merged airport (-1: none)
  element_index INTEGER NOT NULL,   -- its index in its own definition, as its file writes it (-1: none)
  record_offset INTEGER NOT NULL,
  path          TEXT                -- the file it comes from; NULL when not known
);
CREATE INDEX finding_elements_finding ON finding_elements(finding_id);
)sql";

}  // namespace scenery_index

#endif
