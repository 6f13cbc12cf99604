// Rows written in batches: the same rows, rowids and NULLs as rows written
// one by one, whatever the count; a batch that fails leaves nothing behind
// for the next one.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scenery_index/database.h"
#include "scenery_index/row_batch.h"
#include "tests/support/temp_folder.h"

namespace scenery_index {
namespace {

constexpr const char* kTable = "CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER NOT NULL, x REAL, s TEXT)";

class RowBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    db_ = Database::create_foreign(folder_ / "rows.sqlite", error);
    ASSERT_TRUE(db_) << error;
    db_->exec("PRAGMA synchronous = OFF");  // a thousand one-row commits
    db_->exec(kTable);
    db_->exec("CREATE TABLE one_by_one (id INTEGER PRIMARY KEY, n INTEGER NOT NULL, x REAL, s TEXT)");
  }

  // Row k: n = k, x = k / 4 except every third row (NULL: not bound), s a
  // text of k's length except every fifth row (bound as NULL).
  template <class Row>
  static void bind_row(Row& row, int k) {
    row.bind(1, std::int64_t{k});
    if (k % 3 != 0) row.bind(2, k / 4.0);
    if (k % 5 == 0) row.bind_null(3);
    else row.bind(3, std::string(static_cast<std::size_t>(k % 40), static_cast<char>('a' + k % 26)));
  }

  std::string dump(const char* table) {
    Statement s = db_->prepare(std::string("SELECT id, n, quote(x), quote(s) FROM ") + table + " ORDER BY id");
    std::string out;
    while (s.step())
      out += std::to_string(s.int64(0)) + " " + std::to_string(s.int64(1)) + " " + s.text(2) + " " + s.text(3) + "\n";
    return out;
  }

  TempFolder folder_;
  std::unique_ptr<Database> db_;
};

TEST_F(RowBatchTest, WritesTheRowsOneByOneWouldWrite) {
  // Below, at and past a full batch, and across several flushes.
  for (int count : {0, 1, 2, 31, 32, 33, 63, 64, 65, 100, 1000}) {
    SCOPED_TRACE(count);
    db_->exec("DELETE FROM t; DELETE FROM one_by_one");
    RowBatch batch(*db_, "t (n, x, s)", 3);
    Statement single = db_->prepare("INSERT INTO one_by_one (n, x, s) VALUES (?1, ?2, ?3)");
    for (int k = 0; k < count; ++k) {
      bind_row(batch, k);
      batch.end_row();
      bind_row(single, k);
      single.step();
      single.reset();
      // Flushed now and then, as at the end of a file.
      if (k % 97 == 96) batch.flush();
    }
    batch.flush();
    EXPECT_EQ(dump("t"), dump("one_by_one"));
  }
}

TEST_F(RowBatchTest, AFailedBatchDropsItsRowsAndTheNextOneIsWhole) {
  RowBatch batch(*db_, "t (n, x, s)", 3);
  for (int k = 1; k < 6; ++k) {
    bind_row(batch, k);
    batch.end_row();
  }
  batch.bind(3, std::string_view("no n"));  // n is NOT NULL
  batch.end_row();
  // Six rows go as four, then two, which stop at the one that fails (in a
  // scan, its transaction undoes the rows before).
  EXPECT_THROW(batch.flush(), DatabaseError);
  EXPECT_EQ(dump("t"), "1 1 0.25 'b'\n2 2 0.5 'cc'\n3 3 NULL 'ddd'\n4 4 1.0 'eeee'\n5 5 1.25 NULL\n");
  // Nothing of the failed rows is written later, and no text of theirs is
  // left bound where the next rows leave a column NULL.
  db_->exec("DELETE FROM t");
  for (int k = 0; k < 6; ++k) {
    batch.bind(1, std::int64_t{k});
    batch.end_row();
  }
  batch.flush();
  std::string expected;
  for (int k = 0; k < 6; ++k) expected += std::to_string(k + 1) + " " + std::to_string(k) + " NULL NULL\n";
  EXPECT_EQ(dump("t"), expected);
}

TEST_F(RowBatchTest, RowsGatheredApartNameTheirParentsByIndex) {
  // Gathered with no database, the first column naming a parent by its
  // place; written with the parents' ids, one at a time or in batches.
  db_->exec("CREATE TABLE parents (id INTEGER PRIMARY KEY, k INTEGER)");
  RowValues parents(1), children(3);
  const std::int64_t file[] = {7};
  Statement single = db_->prepare("INSERT INTO one_by_one (n, x, s) VALUES (?1, ?2, ?3)");
  for (int k = 0; k < 70; ++k) {
    if (k % 10 == 0) {
      parents.bind(1, std::int64_t{0});
      parents.end_row();
    }
    bind_row(children, k);
    children.bind(1, std::int64_t{k / 10});
    children.end_row();
    bind_row(single, k);
    single.bind(1, std::int64_t{(k / 10 + 1) * 100});
    single.step();
    single.reset();
  }
  std::vector<std::int64_t> ids;
  db_->exec("INSERT INTO parents (k) VALUES (0)");  // ids from 2 on
  RowBatch(*db_, "parents (k)", 1).write_each(parents, file, ids);
  ASSERT_EQ(ids.size(), 7u);
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], static_cast<std::int64_t>(i) + 2);
  // The children take their parents' ids as n, here made 100, 200, ...
  for (std::int64_t& id : ids) id = (id - 1) * 100;
  RowBatch(*db_, "t (n, x, s)", 3).write(children, ids);
  EXPECT_EQ(dump("t"), dump("one_by_one"));
  Statement s = db_->prepare("SELECT group_concat(k) FROM parents");
  ASSERT_TRUE(s.step());
  EXPECT_EQ(s.text(0), "0,7,7,7,7,7,7,7");
}

}  // namespace
}  // namespace scenery_index
