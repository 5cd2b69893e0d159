#pragma once
// A small corpus tree built for each test, with what a real one holds: texts in several
// extensions, a zip archive (with a folder entry and an archive inside it), a damaged
// archive, macOS "._" files, a hidden file, a FIFO, a hidden folder, folders whose names
// are close to an excluded one, a symbolic link back up the tree, a link to a sibling
// folder, and an unreadable folder.
//
//   root/a.txt b.TXT c.htm notes.bak ._mac.txt .hidden.txt fifo.txt corpus.zip damaged.zip
//   root/old/x.txt  root/older/y.txt  root/sub/deeper/z.txt  root/sub/loop -> root/sub
//   root/.git/k.txt  root/link -> root/older  root/locked/ (no permissions) w.txt

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/archive.h"
#include "platform/utf16.h"
#include "tests/support/scratch_dir.h"

namespace zv::testing {

class WalkTree {
 public:
  WalkTree() {
    namespace fs = std::filesystem;
    for (const char* d : {"old", "older", "sub/deeper", ".git", "locked"})
      fs::create_directories(dir_.Path(d));
    for (const char* f : {"a.txt", "b.TXT", "c.htm", "notes.bak", "._mac.txt", ".hidden.txt",
                          "old/x.txt", "older/y.txt", "sub/deeper/z.txt", ".git/k.txt", "locked/w.txt"})
      dir_.Write(f, std::string("text of ") + f + "\n");
    ::mkfifo(dir_.Path("fifo.txt").c_str(), 0600);
    fs::create_directory_symlink(dir_.Path("sub"), dir_.Path("sub/loop"));
    fs::create_directory_symlink(dir_.Path("older"), dir_.Path("link"));
    platform::WriteZipArchive(Name("corpus.zip"),
                              {{u"a/b.txt", "inside\n"},
                               {u"c.htm", "<p>inside</p>\n"},
                               {u"d.txt", "more\n"},
                               {u"inner.zip", "PK\x05\x06" + std::string(18, '\0')},
                               {u"folder/", ""}},
                              "");
    dir_.Write("damaged.zip", "PK\x03\x04 this is no archive at all");
    ::chmod(dir_.Path("locked").c_str(), 0);
  }
  ~WalkTree() { ::chmod(dir_.Path("locked").c_str(), 0700); }

  std::string Path(const std::string& name = "") const { return name.empty() ? dir_.dir() : dir_.Path(name); }
  UnicodeString Name(const std::string& name = "") const { return Utf8ToUtf16(Path(name)); }
  const ScratchDir& dir() const { return dir_; }

 private:
  ScratchDir dir_;
};

}  // namespace zv::testing
