// The rows of one exported airport: the airport with its counts, flags,
// rectangle and longest runway, its runways with both ends, starts,
// helipads, frequencies, parking, taxi paths, aprons and the files that
// define it.  The inserts are prepared once for the whole export, and
// write their rows a batch at a time.
#ifndef LITTLE_NAVMAP_AIRPORT_ROWS_H
#define LITTLE_NAVMAP_AIRPORT_ROWS_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "little_navmap/airports.h"
#include "little_navmap/magdec.h"
#include "little_navmap/taxi_path_file.h"
#include "scenery_index/database.h"

namespace little_navmap {

// What the airport rows take of the file of a definition.
struct FileFacts {
  std::string name, local;
  bool addon = false;
};

// By airport ident and the planner's runway end name ("16L").
using EndKey = std::pair<std::string, std::string>;

class AirportRows {
 public:
  // `files`: the exported files by the index's id; `ils_of_end`: the ILS
  // ident of each runway end an ILS names; `paths`: where the taxi paths
  // are written.
  AirportRows(scenery_index::Database& out, const DeclinationGrid& grid,
              const std::unordered_map<std::int64_t, FileFacts>& files, std::map<EndKey, std::string> ils_of_end,
              TaxiPathFile& paths);
  ~AirportRows();
  AirportRows(const AirportRows&) = delete;
  AirportRows& operator=(const AirportRows&) = delete;

  // Writes the airport as `id`, its file being `file`; its taxi paths are
  // taken.
  void write(ExportAirport& a, const FileFacts& file, std::int64_t id);

  // Writes the rows still kept for their batch: the last step, before
  // the file is read or committed.
  void flush();

  // The ids of the runway ends written, for the ILS.
  const std::map<EndKey, std::int64_t>& end_ids() const { return end_ids_; }
  std::int64_t runways() const { return next_runway_ - 1; }

 private:
  struct Inserts;
  struct Facts;
  void write_runways(const ExportAirport& a, std::int64_t id, Facts& f);
  void write_starts_and_helipads(const ExportAirport& a, std::int64_t id, Facts& f);
  void write_coms(const ExportAirport& a, std::int64_t id);
  void write_parking(const ExportAirport& a, std::int64_t id, Facts& f);
  void write_taxi_paths(ExportAirport& a, std::int64_t id, Facts& f);
  void write_aprons(const ExportAirport& a, std::int64_t id, Facts& f);
  void write_airport_row(const ExportAirport& a, const FileFacts& file, std::int64_t id, const Facts& f);
  void write_airport_files(const ExportAirport& a);

  const DeclinationGrid& grid_;
  const std::unordered_map<std::int64_t, FileFacts>& files_;
  std::map<EndKey, std::string> ils_of_end_;
  std::map<EndKey, std::int64_t> end_ids_;
  TaxiPathFile& paths_;
  std::unique_ptr<Inserts> s_;
  std::int64_t next_end_ = 1, next_runway_ = 1, next_start_ = 1, next_helipad_ = 1, next_com_ = 1,
               next_parking_ = 1, next_taxi_path_ = 1, next_apron_ = 1, next_airport_file_ = 1;
};

}  // namespace little_navmap

#endif
