/*
 * Gathers rows in memory and writes them to one table, 32 at a time through a many-row INSERT and
 * the remainder through a one-row INSERT. The binds fill the row being made, run ends it and
 * writes the batch once it is full, and flush writes what is left. Nothing is written on
 * destruction, so a caller has to end with flush.
 */
#include "little_navmap/batched_insert.h"

#include <stdexcept>

namespace little_navmap {

using scenery_index::Database;
using scenery_index::Statement;

namespace {

// Rows a batch: enough that the statements' own cost is spread thin, few
// enough for SQLite's limit of parameters at the widest table.
constexpr std::size_t kBatchRows = 32;

// "INSERT INTO table (columns) VALUES (?, ...), ..." of `rows` rows.
std::string insert_sql(const char* table, const char* columns, int n, std::size_t rows) {
  // With n = 3 and rows = 2 the text ends in "VALUES (?, ?, ?), (?, ?, ?)". The table and column
  // names go in as given; only the values are parameters.
  std::string row = "(";
  for (int i = 0; i < n; ++i) row += i ? ", ?" : "?";
  row += ")";
  std::string sql = std::string("INSERT INTO ") + table + " (" + columns + ") VALUES ";
  for (std::size_t r = 0; r < rows; ++r) sql += (r ? ", " : "") + row;
  return sql;
}

}  // namespace

BatchedInsert::BatchedInsert(Database& db, const char* table, const char* columns, int n)
    : columns_(n),
      values_(static_cast<std::size_t>(n) * kBatchRows),
      batch_(db.prepare(insert_sql(table, columns, n, kBatchRows))),
      single_(db.prepare(insert_sql(table, columns, n, 1))) {}

BatchedInsert::Value& BatchedInsert::at(int i) {
  if (i < 1 || i > columns_) throw std::out_of_range("no such column of the insert");
  // Rows lie one after another: with 3 columns and 2 rows ended, column 1 is element 6. run keeps
  // rows_ below kBatchRows, so the index stays inside the buffer.
  return values_[rows_ * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(i - 1)];
}

BatchedInsert& BatchedInsert::bind(int i, std::int64_t v) {
  at(i) = v;
  return *this;
}

BatchedInsert& BatchedInsert::bind(int i, double v) {
  at(i) = v;
  return *this;
}

BatchedInsert& BatchedInsert::bind(int i, std::string_view v) {
  // A copy, since the row may be written long after the caller's text is gone.
  at(i) = std::string(v);
  return *this;
}

BatchedInsert& BatchedInsert::bind_blob(int i, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  at(i) = Blob(bytes, bytes + size);
  return *this;
}

BatchedInsert& BatchedInsert::bind_null(int i) {
  at(i) = std::monostate{};
  return *this;
}

void BatchedInsert::run() {
  if (++rows_ == kBatchRows) {
    write(batch_, rows_);
    rows_ = 0;
  }
  // The next row starts with every column NULL.
  const std::size_t first = rows_ * static_cast<std::size_t>(columns_);
  for (std::size_t c = 0; c < static_cast<std::size_t>(columns_); ++c) values_[first + c] = std::monostate{};
}

void BatchedInsert::flush() {
  for (std::size_t r = 0; r < rows_; ++r) {
    // Row r moved to the front, where the single row's statement reads.
    if (r) std::swap_ranges(values_.begin() + static_cast<std::ptrdiff_t>(r * static_cast<std::size_t>(columns_)),
                            values_.begin() + static_cast<std::ptrdiff_t>((r + 1) * static_cast<std::size_t>(columns_)),
                            values_.begin());
    write(single_, 1);
  }
  rows_ = 0;
}

void BatchedInsert::write(Statement& s, std::size_t rows) {
  // Parameters are numbered straight through the rows: with 3 columns, the second row's first
  // column is parameter 4.
  const std::size_t n = rows * static_cast<std::size_t>(columns_);
  for (std::size_t k = 0; k < n; ++k) {
    const int p = static_cast<int>(k + 1);
    const Value& v = values_[k];
    if (const auto* i = std::get_if<std::int64_t>(&v)) s.bind(p, *i);
    else if (const auto* d = std::get_if<double>(&v)) s.bind(p, *d);
    else if (const auto* t = std::get_if<std::string>(&v)) s.bind(p, std::string_view(*t));
    else if (const auto* b = std::get_if<Blob>(&v)) s.bind_blob(p, b->data(), b->size());
    else s.bind_null(p);
  }
  s.step();
  // Made ready for the next batch's binds.
  s.reset();
}

}  // namespace little_navmap
