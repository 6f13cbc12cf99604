// Running a decoder with both output streams on one pipe.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "quillet/decoder_process.h"
#include "quillet/output_lines.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class DecoderProcess : public testing::Test {
 protected:

  std::string script(const std::string& text) {
    const fs::path path = dir / "script in dir.bgl";
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // Runs the request to its end and returns the list lines.
  std::vector<std::string> run(const DecoderRequest& request) {
    auto process = std::make_unique<CDecoderProcess>();
    std::string error;
    EXPECT_TRUE(process->SpawnWithPipe(request, error)) << error;
    std::vector<std::string> lines;
    COutputLines splitter;
    char buffer[7];  // small reads: lines arrive in pieces
    for (;;) {
      const size_t got = process->Read(buffer, sizeof buffer);
      if (got == 0) break;
      splitter.Feed(buffer, got, lines);
    }
    splitter.Finish();
    process->Close();
    return lines;
  }

  TempFolder folder{"quillet-process"};
  const fs::path dir = folder.root();
};

TEST_F(DecoderProcess, StdoutAndStderrArriveInOrderOnOnePipe) {
  DecoderRequest r;
  r.decoderPath = QUILLET_FAKE_DECODER;
  r.inputName = script("out first\nerr second\ncrlf third\nerr fourth\nraw no line feed");
  r.outputPath = (dir / "out.xml").string();
  const std::vector<std::string> expected{"first", "second", "third", "fourth"};
  EXPECT_EQ(run(r), expected);
}

TEST_F(DecoderProcess, NamesReachTheDecoderAsSingleArguments) {
  DecoderRequest r;
  r.decoderPath = QUILLET_FAKE_DECODER;
  r.inputName = script("args");
#ifdef _WIN32
  // Nothing between the quotes is taken apart: no blanks, switches,
  // variables or command separators.
  const std::string given = "out \"x\" -t %PATH% & ^z.xml", written = "out x -t %PATH% & ^z.xml";
#else
  const std::string given = "out \"x\" -t $(y) `z` \\.xml", written = "out x -t $(y) `z` \\.xml";
#endif
  r.outputPath = (dir / given).string();
  r.feet = r.partial = true;
  r.latitude = 1.0;
  r.longitude = -2.0;
  r.radius = 3;
  auto bracketed = [](std::string text) { return text.insert(0, 1, '[') + ']'; };
  const std::vector<std::string> expected{bracketed(r.inputName),
                                          bracketed((dir / written).string()),
                                          "[-f]",
                                          "[-r3]",
                                          "[-n1.000]",
                                          "[-eW2.000]"};
  EXPECT_EQ(run(r), expected);
  EXPECT_TRUE(fs::exists(dir / written));
}

TEST_F(DecoderProcess, AMissingDecoderCannotBeStarted) {
  DecoderRequest r;
  r.decoderPath = (dir / "no-such-decoder").string();
  CDecoderProcess process;
  std::string error;
  EXPECT_FALSE(process.SpawnWithPipe(r, error));
  EXPECT_FALSE(error.empty());
  char c;
  EXPECT_EQ(process.Read(&c, 1), 0u);
}

TEST_F(DecoderProcess, ReaderThreadDeliversChunksThenTheEnd) {
  DecoderRequest r;
  r.decoderPath = QUILLET_FAKE_DECODER;
  r.inputName = script("out a\nwide 10000\nout b\n");
  auto process = std::make_unique<CDecoderProcess>();
  std::string error;
  ASSERT_TRUE(process->SpawnWithPipe(r, error)) << error;

  std::mutex mutex;
  std::condition_variable ended;
  std::string received;
  bool done = false;
  {
    CDecoderReader reader(
        std::move(process),
        [&](std::string chunk) {
          std::lock_guard<std::mutex> lock(mutex);
          EXPECT_FALSE(done);
          received += chunk;
        },
        [&] {
          std::lock_guard<std::mutex> lock(mutex);
          done = true;
          ended.notify_all();
        });
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(ended.wait_for(lock, std::chrono::seconds(20), [&] { return done; }));
  }
#ifdef _WIN32
  const std::string eol = "\r\n";  // the stand-in's standard output is in text mode
#else
  const std::string eol = "\n";
#endif
  EXPECT_TRUE(received == "a" + eol + std::string(10000, 'W') + eol + "b" + eol) << received.size();
}

#ifdef _WIN32
// While a decoder is being started, the end of its pipe that it is to
// inherit is inheritable; a decoder started at that moment must not take
// it along too, or that pipe would not end before the second decoder
// does.  Here the other pipe is held open while the second decoder starts.
TEST_F(DecoderProcess, ADecoderStartedMeanwhileKeepsNoOtherPipeOpen) {
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE otherRead = nullptr;
  HANDLE otherWrite = nullptr;
  ASSERT_TRUE(CreatePipe(&otherRead, &otherWrite, &inheritable, 0));
  const fs::path go = dir / "go";
  DecoderRequest r;
  r.decoderPath = QUILLET_FAKE_DECODER;
  r.inputName = script("out started\nwait " + go.string() + "\nout done\n");
  CDecoderProcess process;
  std::string error;
  ASSERT_TRUE(process.SpawnWithPipe(r, error)) << error;
  std::string received;
  char buffer[64];
  while (received.find('\n') == std::string::npos) {
    const size_t got = process.Read(buffer, sizeof buffer);
    if (got == 0) break;
    received.append(buffer, got);
  }
  EXPECT_EQ(received.substr(0, 7), "started");

  // With its only write end closed, the other pipe ends at once, while
  // the decoder still waits.
  CloseHandle(otherWrite);
  bool ended = false;
  for (int i = 0; i < 300 && !ended; ++i) {
    DWORD available = 0;
    if (!PeekNamedPipe(otherRead, nullptr, 0, nullptr, &available, nullptr))
      ended = GetLastError() == ERROR_BROKEN_PIPE;
    else
      Sleep(10);
  }
  EXPECT_TRUE(ended) << "the second decoder holds the other pipe open";
  CloseHandle(otherRead);

  std::ofstream(go) << "go";
  for (;;) {
    const size_t got = process.Read(buffer, sizeof buffer);
    if (got == 0) break;
    received.append(buffer, got);
  }
  process.Close();
  EXPECT_EQ(received, "started\r\ndone\r\n");
}
#endif

}  // namespace
