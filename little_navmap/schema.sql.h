// The planner's scenery database as this export writes it: the tables the
// planner reads for airports, navaids and airspaces, with their columns in
// the planner's order and its constraints (NOT NULL columns have no
// default: every one is written).  Units are the planner's: feet, degrees
// true (east positive), `lonx` longitude, `laty` latitude; COM, VOR and ILS
// frequencies in kHz, NDB frequencies in kHz x 100.
#ifndef LITTLE_NAVMAP_SCHEMA_SQL_H
#define LITTLE_NAVMAP_SCHEMA_SQL_H

namespace little_navmap {

// The planner opens a database of major version 14 with a minor above 24;
// 29 is the one its current writer makes.
inline constexpr int kDbVersionMajor = 14;
// Nothing in the code ties the two version numbers to the table definitions, so a change to either
// calls for a look at the other. The schema text creates the metadata table empty. Its
// db_version_major and db_version_minor are NOT NULL without a default, so an insert that leaves
// one of them out fails. By the rule above, 14 with a minor of 25 is opened and 14 with 24 is not,
// so 29 leaves room below it while a new major number would leave the accepted range altogether.
inline constexpr int kDbVersionMinor = 29;

// One text of many statements, so it has to go through sqlite3_exec, as the side file does; a
// prepare would compile just the first. There is no IF NOT EXISTS: a second run on the same
// database fails, which is why the side file is deleted before it is made. SQLite does not enforce
// the varchar lengths, and no foreign keys are declared, so ids that point to other tables go
// unchecked. TaxiPathFile names the taxi_path columns in its insert, so renaming one breaks it.
// Frequencies differ by table: 118.3 MHz is stored as 118300 in com, 350 kHz as 35000 in ndb.
inline constexpr const char* kSchemaSql = R"sql(
CREATE TABLE metadata (
  db_version_major INTEGER NOT NULL,
  db_version_minor INTEGER NOT NULL,
  last_load_timestamp varchar(100),
  has_sid_star INTEGER,
  airac_cycle varchar(10),
  valid_through varchar(10),
  data_source varchar(10),
  compiler_version varchar(1000),
  properties varchar(2000)
);
CREATE TABLE magdecl (
  magdecl_id INTEGER PRIMARY KEY,
  reference_time INTEGER NOT NULL,
  mag_var BLOB
);
CREATE TABLE scenery_area (
  scenery_area_id INTEGER PRIMARY KEY,
  number INTEGER NOT NULL,
  layer INTEGER NOT NULL,
  title varchar(250) NOT NULL,
  remote_path varchar(250),
  local_path varchar(250),
  active INTEGER NOT NULL,
  required INTEGER NOT NULL,
  exclude varchar(50)
);
CREATE TABLE bgl_file (
  bgl_file_id INTEGER PRIMARY KEY,
  scenery_area_id INTEGER NOT NULL,
  bgl_create_time INTEGER NOT NULL,
  file_modification_time INTEGER NOT NULL,
  filepath varchar(1000) COLLATE NOCASE,
  filename varchar(250),
  size INTEGER NOT NULL,
  comment varchar(1000)
);
CREATE TABLE airport (
  airport_id INTEGER PRIMARY KEY,
  file_id INTEGER NOT NULL,
  ident varchar(10) NOT NULL,
  icao varchar(10),
  iata varchar(10),
  faa varchar(10),
  local varchar(10),
  name varchar(50),
  city varchar(50),
  state varchar(50),
  country varchar(50),
  region varchar(4),
  flatten INTEGER,
  type INTEGER,
  fuel_flags INTEGER NOT NULL,
  has_avgas INTEGER NOT NULL,
  has_jetfuel INTEGER NOT NULL,
  has_tower_object INTEGER NOT NULL,
  tower_frequency INTEGER,
  atis_frequency INTEGER,
  awos_frequency INTEGER,
  asos_frequency INTEGER,
  unicom_frequency INTEGER,
  is_closed INTEGER NOT NULL,
  is_military INTEGER NOT NULL,
  is_addon INTEGER NOT NULL,
  num_com INTEGER NOT NULL,
  num_parking_gate INTEGER NOT NULL,
  num_parking_ga_ramp INTEGER NOT NULL,
  num_parking_cargo INTEGER NOT NULL,
  num_parking_mil_cargo INTEGER NOT NULL,
  num_parking_mil_combat INTEGER NOT NULL,
  num_approach INTEGER NOT NULL,
  num_runway_hard INTEGER NOT NULL,
  num_runway_soft INTEGER NOT NULL,
  num_runway_water INTEGER NOT NULL,
  num_runway_light INTEGER NOT NULL,
  num_runway_end_closed INTEGER NOT NULL,
  num_runway_end_vasi INTEGER NOT NULL,
  num_runway_end_als INTEGER NOT NULL,
  num_runway_end_ils INTEGER,
  num_apron INTEGER NOT NULL,
  num_taxi_path INTEGER NOT NULL,
  num_helipad INTEGER NOT NULL,
  num_jetway INTEGER NOT NULL,
  num_starts INTEGER NOT NULL,
  longest_runway_length INTEGER NOT NULL,
  longest_runway_width INTEGER NOT NULL,
  longest_runway_heading double NOT NULL,
  longest_runway_surface varchar(15),
  num_runways INTEGER NOT NULL,
  largest_parking_ramp varchar(20),
  largest_parking_gate varchar(20),
  rating INTEGER NOT NULL,
  is_3d INTEGER NOT NULL,
  scenery_local_path varchar(250),
  bgl_filename varchar(300),
  left_lonx double NOT NULL,
  top_laty double NOT NULL,
  right_lonx double NOT NULL,
  bottom_laty double NOT NULL,
  mag_var double NOT NULL,
  tower_altitude INTEGER,
  tower_lonx double,
  tower_laty double,
  transition_altitude double,
  transition_level double,
  altitude INTEGER NOT NULL,
  lonx double NOT NULL,
  laty double NOT NULL
);
CREATE TABLE airport_file (
  airport_file_id INTEGER PRIMARY KEY,
  file_id INTEGER NOT NULL,
  ident varchar(4) NOT NULL
);
CREATE TABLE runway (
  runway_id INTEGER PRIMARY KEY,
  airport_id INTEGER NOT NULL,
  primary_end_id INTEGER NOT NULL,
  secondary_end_id INTEGER NOT NULL,
  surface varchar(15),
  smoothness double,
  shoulder varchar(15),
  length double NOT NULL,
  width double NOT NULL,
  heading double NOT NULL,
  pattern_altitude INTEGER NOT NULL,
  marking_flags INTEGER NOT NULL,
  edge_light varchar(15),
  center_light varchar(15),
  has_center_red INTEGER NOT NULL,
  primary_lonx double NOT NULL,
  primary_laty double NOT NULL,
  secondary_lonx double NOT NULL,
  secondary_laty double NOT NULL,
  altitude INTEGER NOT NULL,
  lonx double NOT NULL,
  laty double NOT NULL
);
CREATE TABLE runway_end (
  runway_end_id INTEGER PRIMARY KEY,
  name varchar(10) NOT NULL,
  end_type varchar(1) NOT NULL,
  offset_threshold double NOT NULL,
  blast_pad double NOT NULL,
  overrun double NOT NULL,
  left_vasi_type varchar(15),
  left_vasi_pitch double,
  right_vasi_type varchar(15),
  right_vasi_pitch double,
  has_closed_markings INTEGER NOT NULL,
  has_stol_markings INTEGER NOT NULL,
  is_takeoff INTEGER NOT NULL,
  is_landing INTEGER NOT NULL,
  is_pattern varchar(10) NOT NULL,
  app_light_system_type varchar(15),
  has_end_lights INTEGER NOT NULL,
  has_reils INTEGER NOT NULL,
  has_touchdown_lights INTEGER NOT NULL,
  num_strobes INTEGER,
  ils_ident varchar(10),
  heading double NOT NULL,
  altitude INTEGER,
  lonx double NOT NULL,
  laty double NOT NULL
);
CREATE TABLE start (
  start_id INTEGER PRIMARY KEY,
  airport_id INTEGER NOT NULL,
  runway_end_id INTEGER,
  runway_name varchar(10),
  type varchar(10),
  heading double NOT NULL,
  number INTEGER,
  altitude INTEGER NOT NULL,
  lonx double NOT NULL,
  laty double NOT NULL
);
CREATE TABLE helipad (
  helipad_id INTEGER PRIMARY KEY,
  airport_id INTEGER NOT NULL,
  start_id INTEGER,
  surface varchar(15),
  type varchar(10),
  length double NOT NULL,
  width double NOT NULL,
  heading double NOT NULL,
  is_transparent INTEGER NOT NULL,
  is_closed INTEGER NOT NULL,
  altitude INTEGER NOT NULL,
  lonx double NOT NULL,
  laty double NOT NULL
);
CREATE TABLE com (
  com_id INTEGER PRIMARY KEY,
  airport_id INTEGER NOT NULL,
  type varchar(30),
  frequency INTEGER NOT NULL,
  name varchar(50)
);
CREATE TABLE parking (
  parking_id INTEGER PRIMARY KEY,
  airport_id INTEGER NOT NULL,
  type varchar(20),
  pushback varchar(5),
  name varchar(15),
  number INTEGER NOT NULL,
  suffix varchar(5),
  airline_codes TEXT,
  radius double,
  heading double,
  has_jetway INTEGER NOT NULL,
  lonx double NOT NULL,
  laty double NOT NULL
);
CREATE TABLE taxi_path (
  taxi_path_id INTEGER PRIMARY KEY,
  airport_id INTEGER NOT NULL,
  type varchar(15),
  surface varchar(15),
  width double NOT NULL,
  name varchar(20),
  is_draw_surface INTEGER NOT NULL,
  is_draw_detail INTEGER NOT NULL,
  start_type varchar(15),
  start_dir varchar(15),
  start_lonx double NOT NULL,
  start_laty double NOT NULL,
  end_type varchar(15),
  end_dir varchar(15),
  end_lonx double NOT NULL,
  end_laty double NOT NULL
);
CREATE TABLE apron (
  apron_id INTEGER PRIMARY KEY,
  airport_id INTEGER NOT NULL,
  surface varchar(15),
  is_draw_surface INTEGER NOT NULL,
  is_draw_detail INTEGER NOT NULL,
  vertices BLOB,
  vertices2 BLOB,
  triangles BLOB,
  geometry BLOB
);
CREATE TABLE vor (
  vor_id INTEGER PRIMARY KEY,
  file_id INTEGER NOT NULL,
  ident varchar(5),
  name varchar(50),
  region varchar(2),
  airport_id INTEGER,
  airport_ident varchar(4),
  type varchar(15),
  frequency INTEGER,
  channel varchar(5),
  range INTEGER,
  mag_var double,
  dme_only INTEGER NOT NULL,
  dme_altitude INTEGER,
  dme_lonx double,
  dme_laty double,
  altitude INTEGER,
  lonx double NOT NULL,
  laty double NOT NULL
);
CREATE TABLE ndb (
  ndb_id INTEGER PRIMARY KEY,
  file_id INTEGER NOT NULL,
  ident varchar(5),
  name varchar(50),
  region varchar(2),
  airport_id INTEGER,
  airport_ident varchar(4),
  type varchar(15),
  frequency INTEGER NOT NULL,
  range INTEGER,
  mag_var double NOT NULL,
  altitude INTEGER,
  lonx double NOT NULL,
  laty double NOT NULL
);
CREATE TABLE marker (
  marker_id INTEGER PRIMARY KEY,
  file_id INTEGER NOT NULL,
  ident varchar(5),
  region varchar(2),
  type varchar(15),
  heading double NOT NULL,
  altitude INTEGER NOT NULL,
  lonx double NOT NULL,
  laty double NOT NULL
);
CREATE TABLE waypoint (
  waypoint_id INTEGER PRIMARY KEY,
  file_id INTEGER NOT NULL,
  nav_id INTEGER,
  ident varchar(5) NOT NULL,
  name varchar(50),
  region varchar(2),
  airport_id INTEGER,
  airport_ident varchar(4),
  artificial INTEGER,
  type varchar(15),
  arinc_type varchar(4),
  num_victor_airway INTEGER NOT NULL,
  num_jet_airway INTEGER NOT NULL,
  mag_var double NOT NULL,
  lonx double NOT NULL,
  laty double NOT NULL
);
CREATE TABLE ils (
  ils_id INTEGER PRIMARY KEY,
  ident varchar(5),
  name varchar(50),
  region varchar(2),
  type varchar(1),
  perf_indicator varchar(10),
  provider varchar(10),
  frequency INTEGER,
  range INTEGER,
  mag_var double NOT NULL,
  has_backcourse INTEGER NOT NULL,
  dme_range INTEGER,
  dme_altitude INTEGER,
  dme_lonx double,
  dme_laty double,
  gs_range INTEGER,
  gs_pitch double,
  gs_altitude INTEGER,
  gs_lonx double,
  gs_laty double,
  loc_runway_end_id INTEGER,
  loc_airport_ident varchar(4),
  loc_runway_name varchar(10),
  loc_heading double,
  loc_width double,
  end1_lonx double,
  end1_laty double,
  end_mid_lonx double,
  end_mid_laty double,
  end2_lonx double,
  end2_laty double,
  altitude INTEGER NOT NULL,
  lonx double NOT NULL,
  laty double NOT NULL
);
CREATE TABLE boundary (
  boundary_id INTEGER PRIMARY KEY,
  file_id INTEGER NOT NULL,
  type varchar(15),
  name varchar(250),
  description varchar(250),
  restrictive_designation varchar(20),
  restrictive_type varchar(20),
  multiple_code varchar(5),
  time_code varchar(5),
  com_type varchar(30),
  com_frequency INTEGER,
  com_name varchar(50),
  min_altitude_type varchar(15),
  max_altitude_type varchar(15),
  min_altitude INTEGER,
  max_altitude INTEGER,
  max_lonx double NOT NULL,
  max_laty double NOT NULL,
  min_lonx double NOT NULL,
  min_laty double NOT NULL,
  geometry BLOB
);
)sql";

// The indexes the planner's lookups use, made once the rows are in: one
// sort is quicker than keeping them up to date row by row.
inline constexpr const char* kIndexSql = R"sql(
CREATE INDEX airport_ident ON airport(ident);
CREATE INDEX runway_airport ON runway(airport_id);
CREATE INDEX start_airport ON start(airport_id);
CREATE INDEX helipad_airport ON helipad(airport_id);
CREATE INDEX com_airport ON com(airport_id);
CREATE INDEX parking_airport ON parking(airport_id);
CREATE INDEX taxi_path_airport ON taxi_path(airport_id);
CREATE INDEX apron_airport ON apron(airport_id);
CREATE INDEX airport_file_ident ON airport_file(ident);
)sql";

}  // namespace little_navmap

#endif
