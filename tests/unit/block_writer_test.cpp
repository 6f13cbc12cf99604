// The output's full buffers are written by a thread of their own: in
// order, whole, and with the first failed write reported at close.
#include "vexor/io/block_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "vexor/io/output.h"
#include "tests/support/vexor_runner.h"

namespace {

// Lines of changing length, so that the buffers end everywhere: the
// first MiB written without the thread, the rest through the ring of
// blocks several times.
TEST(BlockWriter, ManyBuffersArriveInOrder) {
  TempFolder dir;
  const std::string path = dir.file("order.txt");
  std::string want;
  {
    Output out;
    ASSERT_TRUE(out.open(path.c_str()));
    for (int i = 0; want.size() < 12u << 20; ++i) {
      const std::string text(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
      out.print<"<Line n=\"%d\" text=\"%s\" />\n">(i, text);
      want += "<Line n=\"" + std::to_string(i) + "\" text=\"" + text + "\" />\r\n";
    }
    ASSERT_EQ(out.close(), 0);
  }
  std::string got = dir.read("order.txt");
  ASSERT_EQ(got.size(), want.size());
  EXPECT_TRUE(got == want);
}

// A write fails before the thread is started, or on the thread; either
// way close() reports it and the decoder never waits for ever.
TEST(BlockWriter, FirstFailedWriteIsKeptAndTheRestDropped) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  Output out;
  ASSERT_TRUE(out.open("/dev/full"));
  const std::string line(1000, 'x');
  for (int i = 0; i < 20000; ++i) out.print<"%s\n">(line);
  EXPECT_EQ(out.close(), ENOSPC);

  std::FILE* f = std::fopen("/dev/full", "wb");
  ASSERT_NE(f, nullptr);
  std::setvbuf(f, nullptr, _IONBF, 0);
  std::unique_ptr<BlockWriter> writer = BlockWriter::start(f, 4096);
  ASSERT_NE(writer, nullptr);
  char* block = writer->first_block();
  for (int i = 0; i < 5000; ++i) {  // far more than the ring holds
    std::memset(block, 'y', 4096);
    block = writer->hand_over(4096);
  }
  EXPECT_EQ(writer->finish(), ENOSPC);
  writer.reset();
  std::fclose(f);
}

// Small blocks of every length up to full, handed over faster than they
// are written, so that the decoder waits for room many times; and a
// writer finished before anything was handed over.
TEST(BlockWriter, RingOfSmallBlocks) {
  TempFolder dir;
  const std::string path = dir.file("ring.txt");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::setvbuf(f, nullptr, _IONBF, 0);
  std::string want;
  std::unique_ptr<BlockWriter> writer = BlockWriter::start(f, 16);
  ASSERT_NE(writer, nullptr);
  char* block = writer->first_block();
  for (int i = 0; i < 20000; ++i) {
    std::size_t used = static_cast<std::size_t>(i % 17);
    for (std::size_t k = 0; k < used; ++k) block[k] = static_cast<char>('A' + (i + static_cast<int>(k)) % 26);
    want.append(block, used);
    block = writer->hand_over(used);
  }
  EXPECT_EQ(writer->finish(), 0);
  writer.reset();
  std::fclose(f);
  EXPECT_TRUE(dir.read("ring.txt") == want);

  f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  writer = BlockWriter::start(f, 16);
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(writer->finish(), 0);
  writer.reset();
  std::fclose(f);
  EXPECT_EQ(dir.read("ring.txt"), "");
}

}  // namespace
