// What the writers of the planner's rows share: its units, and binding
// values the way its columns want them (an empty text or a missing value
// as NULL).
#ifndef LITTLE_NAVMAP_ROWS_H
#define LITTLE_NAVMAP_ROWS_H

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "little_navmap/batched_insert.h"
#include "scenery_index/database.h"

namespace little_navmap {

inline constexpr double kFeetPerMetre = 3.2808399;
inline constexpr double kMetresPerNm = 1852.0;

// Rounded to whole units; a value beyond any the format holds is 0.
inline std::int64_t whole(double v) {
  return std::isfinite(v) && std::fabs(v) < 1e15 ? static_cast<std::int64_t>(std::llround(v)) : 0;
}
inline std::int64_t feet(double metres) { return whole(metres * kFeetPerMetre); }
inline std::int64_t nm(double metres) { return whole(metres / kMetresPerNm); }
inline std::int64_t khz(double mhz) { return whole(mhz * 1000.0); }

// For a Statement or a BatchedInsert.
template <typename Row>
void bind_opt(Row& s, int i, const std::optional<std::string>& v) {
  if (v) s.bind(i, std::string_view(*v));
  else s.bind_null(i);
}

template <typename Row>
void bind_opt(Row& s, int i, std::optional<std::int64_t> v) {
  if (v) s.bind(i, *v);
  else s.bind_null(i);
}

template <typename Row>
void bind_text(Row& s, int i, const std::string& v) {
  if (v.empty()) s.bind_null(i);
  else s.bind(i, std::string_view(v));
}

// Runs an insert and makes it ready for the next row.
inline void run(scenery_index::Statement& s) {
  s.step();
  s.reset();
}
inline void run(BatchedInsert& s) { s.run(); }

// "INSERT INTO table (columns) VALUES (?1, ... ?n)", prepared.
inline scenery_index::Statement insert(scenery_index::Database& db, const char* table, const char* columns, int n) {
  std::string sql = std::string("INSERT INTO ") + table + " (" + columns + ") VALUES (";
  for (int i = 1; i <= n; ++i) sql += (i > 1 ? ", ?" : "?") + std::to_string(i);
  return db.prepare(sql + ")");
}

}  // namespace little_navmap

#endif
