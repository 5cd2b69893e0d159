#pragma once
// One progress line for a long run of a zv command: files, bytes and hits on standard error,
// shown only when standard error is a terminal and the run has gone on for about a second,
// redrawn a few times a second and erased at the end, so that nothing of it reaches a pipe, a
// file or the output. --quiet switches it off. The counters may be added to from any thread;
// the line is drawn by the thread that calls Tick.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

namespace zv::tool {

class Progress {
 public:
  using Clock = std::chrono::steady_clock;

  struct Settings {
    bool enabled = false;
    std::FILE* sink = stderr;
    std::chrono::milliseconds delay{1000};     // quiet for this long after the start
    std::chrono::milliseconds interval{250};   // then redrawn at most this often
    std::function<Clock::time_point()> now;    // the clock (tests give their own)
  };

  // Shown on stderr unless quiet or stderr is not a terminal.
  explicit Progress(bool quiet);
  explicit Progress(Settings settings);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // How many files the run has, when known ("3/120 files"); 0 leaves the total out.
  void SetTotalFiles(int64_t files) { total_files_.store(files, std::memory_order_relaxed); }
  void FileDone() { files_.fetch_add(1, std::memory_order_relaxed); }
  void AddBytes(int64_t bytes) { bytes_.fetch_add(bytes, std::memory_order_relaxed); }
  // Shows a hit count from the first call on (commands that do not search never call it).
  void AddHits(int64_t hits) {
    hits_.fetch_add(hits, std::memory_order_relaxed);
    counts_hits_.store(true, std::memory_order_relaxed);
  }

  // Draws the line when it is due. Cheap enough to call once per block of text.
  void Tick();
  // Erases the line if it is shown; the next due Tick draws it again. Call it before writing
  // anything else to stderr (ReportError does).
  void Clear();

  bool Enabled() const { return settings_.enabled; }

  // The line as drawn, without the terminal controls (for tests).
  std::string Text() const;

 private:
  Settings settings_;
  Clock::time_point start_;
  Clock::time_point next_draw_;
  std::atomic<int64_t> total_files_{0}, files_{0}, bytes_{0}, hits_{0};
  std::atomic<bool> counts_hits_{false};
  std::mutex draw_mutex_;
  bool shown_ = false;
};

// Erases the line of the progress that is running, if any (the error reporter calls it).
void ClearProgressLine();

}  // namespace zv::tool
