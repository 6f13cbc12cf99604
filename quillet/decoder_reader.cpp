/*
 * Runs a blocking read loop on a thread that owns the process, and shares one flag with the
 * destructor, which decides by it between joining and detaching.
 */
#include "quillet/decoder_process.h"

CDecoderReader::CDecoderReader(std::unique_ptr<CDecoderProcess> process,
                               std::function<void(std::string)> onChunk,
                               std::function<void()> onEnd)
    : m_finished(std::make_shared<std::atomic<bool>>(false)) {
  m_thread = std::thread([process = std::move(process), onChunk = std::move(onChunk),
                          onEnd = std::move(onEnd), finished = m_finished]() {
    char buffer[4096];
    for (;;) {
      const size_t got = process->Read(buffer, sizeof buffer);
      if (got == 0) break;
      onChunk(std::string(buffer, got));
    }
    onEnd();
    process->Close();
    // Set after Close has waited for the decoder, so the destructor's join never waits on a
    // running one.
    finished->store(true);
  });
}

CDecoderReader::~CDecoderReader() {
  if (!m_thread.joinable()) return;
  if (m_finished->load()) m_thread.join();
  else m_thread.detach();
}
