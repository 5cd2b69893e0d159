// The folder walk over a tree of 100,000 files (half of them *.txt, in 100 folders of two
// levels) beside `find -name` on the same tree, with and without the size and date that the
// walk records for each file; and listing a zip archive of 10,000 entries (no entry is
// extracted) beside `unzip -l` and beside extracting every entry. The tree and the archive
// are built once under the temporary folder and kept for later runs.

#include <benchmark/benchmark.h>

#include <stdio.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/archive.h"
#include "platform/files.h"
#include "platform/utf16.h"
#include "runtime/files/folder_walk.h"
#include "runtime/files/folder_walk_lists.h"

namespace {

namespace fs = std::filesystem;
using zv::UnicodeString;

// 10 top folders of 10 subfolders with 1000 files each: 100,000 files in 100 folders.
constexpr int kTopFolders = 10, kSubFolders = 10, kFilesPerFolder = 1000;
constexpr int kZipEntries = 10000;

// Built once per process; the "complete" marker is written last, so a tree left half built by an
// interrupted run has no marker and is wiped and rebuilt.
const std::string& Tree() {
  static const std::string root = [] {
    const fs::path dir = fs::temp_directory_path() / "zv_folder_walk_bench";
    if (!fs::exists(dir / "complete")) {
      fs::remove_all(dir);
      for (int t = 0; t < kTopFolders; ++t)
        for (int s = 0; s < kSubFolders; ++s) {
          const fs::path sub = dir / ("top" + std::to_string(t)) / ("sub" + std::to_string(s));
          fs::create_directories(sub);
          for (int f = 0; f < kFilesPerFolder; ++f)
            std::ofstream(sub / ("f" + std::to_string(f) + (f % 2 ? ".txt" : ".dat"))) << f;
        }
      std::ofstream(dir / "complete") << "1";
    }
    return dir.string();
  }();
  return root;
}

// Written only when nothing exists at the path; an existing archive is reused as it is.
const std::string& Archive() {
  static const std::string path = [] {
    const fs::path zip = fs::temp_directory_path() / "zv_folder_walk_bench_10k.zip";
    if (!fs::exists(zip)) {
      std::vector<std::pair<UnicodeString, std::string>> entries;
      for (int i = 0; i < kZipEntries; ++i)
        entries.emplace_back(zv::Utf8ToUtf16("texts/t" + std::to_string(i) + ".txt"),
                             "text number " + std::to_string(i) + std::string(200, 'x') + "\n");
      zv::platform::WriteZipArchive(zv::Utf8ToUtf16(zip.string()), entries, "");
    }
    return zip.string();
  }();
  return path;
}

// Counts newline bytes in a shell command's output, read in 64 KiB blocks; it answers -1 only when
// popen fails, and the exit status is not checked.
int64_t LinesOf(const std::string& command) {
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return -1;
  int64_t lines = 0;
  char buf[1 << 16];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0)
    for (size_t i = 0; i < n; ++i) lines += buf[i] == '\n';
  pclose(p);
  return lines;
}

// Routes the walk's callbacks; walk must point at the walk that calls them.
struct Counter {
  zv::TPeruseDir* walk;
  int64_t files = 0;
  void OnDir(const UnicodeString& dir) {
    walk->HandleAllFilesIn(dir, nullptr);
  }
  // Counts and accepts every file passed to it.
  bool Accept(const zv::TMySearchRec&, bool) {
    ++files;
    return true;
  }
};

void BM_Walk_TPeruseDir(benchmark::State& state) {
  const UnicodeString root = zv::Utf8ToUtf16(Tree());
  int64_t files = 0;
  for (auto _ : state) {
    zv::TPeruseDir walk(u"*.txt", u"*", u"*", u"", u"", true, false, false, false, false);
    Counter counter{&walk};
    walk.fOnFoundDir = zv::BindMember<&Counter::OnDir>(&counter);
    walk.fOnCheckFileAcceptableEvent = zv::BindMember<&Counter::Accept>(&counter);
    // The root's own files are handled here; files below it are counted only through OnDir, bound
    // to fOnFoundDir for ProcessAllSubDirectories.
    walk.HandleAllFilesIn(root, nullptr);
    walk.ProcessAllSubDirectories(root);
    files = counter.files;
  }
  state.counters["files"] = static_cast<double>(files);
  // Items are all 100,000 files on disk rather than the matches, so the three walk benchmarks
  // report items per second on one basis.
  state.SetItemsProcessed(state.iterations() * kTopFolders * kSubFolders * kFilesPerFolder);
}
BENCHMARK(BM_Walk_TPeruseDir)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a user would run: names only.
void BM_Walk_FindName(benchmark::State& state) {
  const std::string command = "find '" + Tree() + "' -name '*.txt'";
  int64_t files = 0;
  for (auto _ : state) files = LinesOf(command);
  state.counters["files"] = static_cast<double>(files);
  state.SetItemsProcessed(state.iterations() * kTopFolders * kSubFolders * kFilesPerFolder);
}
BENCHMARK(BM_Walk_FindName)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with each file's size and date, as the walk records them.
void BM_Walk_FindNameSizeDate(benchmark::State& state) {
  // The doubled backslash reaches find as \n; each line carries size, modification time and path,
  // so find must read each file's metadata.
  const std::string command = "find '" + Tree() + "' -name '*.txt' -printf '%s %T@ %p\\n'";
  int64_t files = 0;
  for (auto _ : state) files = LinesOf(command);
  state.counters["files"] = static_cast<double>(files);
  state.SetItemsProcessed(state.iterations() * kTopFolders * kSubFolders * kFilesPerFolder);
}
BENCHMARK(BM_Walk_FindNameSizeDate)->Unit(benchmark::kMillisecond)->UseRealTime();

// AddAZip takes the archive's folder and file name apart; only the last iteration's Count is
// reported.
void BM_Zip10k_ListWithAddAZip(benchmark::State& state) {
  const fs::path zip = Archive();
  const UnicodeString dir = zv::Utf8ToUtf16(zip.parent_path().string());
  const UnicodeString name = zv::Utf8ToUtf16(zip.filename().string());
  int32_t listed = 0;
  for (auto _ : state) {
    zv::TPeruseDir walk(u"*.txt", u"*", u"*.txt", u"", u"", true, true, false, false, false);
    zv::TMySearchRecList list;
    walk.AddAZip(&list, dir, name);
    listed = list.Count();
  }
  state.counters["entries"] = listed;
  state.SetItemsProcessed(state.iterations() * kZipEntries);
}
BENCHMARK(BM_Zip10k_ListWithAddAZip)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Zip10k_UnzipL(benchmark::State& state) {
  // The count covers every output line, unzip's headers and totals included, so it exceeds the
  // entry count.
  const std::string command = "unzip -l '" + Archive() + "'";
  int64_t lines = 0;
  for (auto _ : state) lines = LinesOf(command);
  state.counters["lines"] = static_cast<double>(lines);
  state.SetItemsProcessed(state.iterations() * kZipEntries);
}
BENCHMARK(BM_Zip10k_UnzipL)->Unit(benchmark::kMillisecond)->UseRealTime();

// What listing avoids: inflating every entry.
void BM_Zip10k_ExtractEvery(benchmark::State& state) {
  const UnicodeString zip = zv::Utf8ToUtf16(Archive());
  int64_t bytes = 0;
  for (auto _ : state) {
    // Opens the archive anew each iteration and extracts every entry by index, summing the sizes.
    zv::platform::ZipArchive archive(zip);
    bytes = 0;
    for (int i = 0; i < archive.Count(); ++i) bytes += static_cast<int64_t>(archive.Extract(i).size());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * kZipEntries);
}
BENCHMARK(BM_Zip10k_ExtractEvery)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
