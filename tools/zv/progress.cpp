/*
 * Draws a one-line count of files, bytes and hits, rewritten in place after an initial delay and
 * then at most once per interval. The counters are atomics read relaxed, and drawing and clearing
 * are serialised by draw_mutex_. An enabled Progress registers itself in g_active so that
 * ClearProgressLine can erase its line before other output. The destructor erases the line.
 */
#include "tools/zv/progress.h"

#include <cinttypes>

#include "platform/files.h"

namespace zv::tool {
namespace {

std::atomic<Progress*> g_active{nullptr};

std::string Bytes(int64_t n) {
  char buf[32];
  // Sizes below 1 MiB are shown as whole kilobytes, truncated: 1500 gives "1 KB" and 500 gives "0
  // KB". Larger sizes are shown in MB with one decimal, then in GB with two, in steps of 1024.
  if (n < 1024 * 1024) std::snprintf(buf, sizeof buf, "%" PRId64 " KB", n / 1024);
  else if (n < int64_t{1} << 30) std::snprintf(buf, sizeof buf, "%.1f MB", static_cast<double>(n) / (1 << 20));
  else std::snprintf(buf, sizeof buf, "%.2f GB", static_cast<double>(n) / (1 << 30));
  return buf;
}

Progress::Settings TerminalSettings(bool quiet) {
  Progress::Settings s;
  s.enabled = !quiet && zv::platform::StandardErrorIsTerminal();
  return s;
}

}  // namespace

Progress::Progress(bool quiet) : Progress(TerminalSettings(quiet)) {}

Progress::Progress(Settings settings) : settings_(std::move(settings)) {
  // A steady clock is used when the settings give no clock.
  if (!settings_.now) settings_.now = [] { return Clock::now(); };
  start_ = settings_.now();
  next_draw_ = start_ + settings_.delay;
  if (settings_.enabled) g_active.store(this);
}

Progress::~Progress() {
  Clear();
  Progress* self = this;
  // Clears g_active only if it still points here, so a Progress registered later is not unhooked.
  g_active.compare_exchange_strong(self, nullptr);
}

std::string Progress::Text() const {
  const int64_t files = files_.load(std::memory_order_relaxed);
  const int64_t total = total_files_.load(std::memory_order_relaxed);
  std::string line = std::to_string(files);
  if (total > 0) line += "/" + std::to_string(total);
  // The singular is used only for exactly one. With a total the total decides ("0/1 file"), and
  // otherwise the count of files done decides.
  line += (total > 0 ? total : files) == 1 ? " file, " : " files, ";
  line += Bytes(bytes_.load(std::memory_order_relaxed));
  if (counts_hits_.load(std::memory_order_relaxed))
    line += ", " + std::to_string(hits_.load(std::memory_order_relaxed)) + " hits";
  return line;
}

void Progress::Tick() {
  if (!settings_.enabled) return;
  const Clock::time_point now = settings_.now();
  // Ticks that come before next_draw_ return without taking the lock.
  if (now < next_draw_) return;
  std::lock_guard<std::mutex> lock(draw_mutex_);
  next_draw_ = now + settings_.interval;
  // Back to the start of the line, the text, then the rest of the line erased.
  std::fprintf(settings_.sink, "\r%s\033[K", Text().c_str());
  std::fflush(settings_.sink);
  shown_ = true;
}

void Progress::Clear() {
  if (!settings_.enabled) return;
  std::lock_guard<std::mutex> lock(draw_mutex_);
  // Nothing is written when no line was drawn, so a run that never drew leaves stderr untouched.
  if (!shown_) return;
  std::fprintf(settings_.sink, "\r\033[K");
  std::fflush(settings_.sink);
  shown_ = false;
}

void ClearProgressLine() {
  if (Progress* p = g_active.load()) p->Clear();
}

}  // namespace zv::tool
