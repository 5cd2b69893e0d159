// What every zv command does alike: exit statuses (0 found or done, 1 nothing found, 2 any
// error), errors as "zv COMMAND: NAME: reason" on stderr while the other inputs are still
// handled, usage errors with the usage line, --version, "--" before names that look like options.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "tests/integration/run_program.h"
#include "tests/support/scratch_dir.h"

namespace zv::testing {
namespace {

// One command line and what it must give. exit_code is compared exactly, while in_out and in_err
// need only appear somewhere in their own stream.
struct Case {
  const char* what;
  std::string args;
  int exit_code;
  std::string in_out;  // expected in standard output ("" for no check)
  std::string in_err;  // expected in standard error ("" for no check)
};

// RunZvSplit keeps standard output and standard error apart, so a case can check which stream a
// message went to. Each failure prints both streams, and the trace names the case within the long
// list.
void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": zv " + c.args);
    const SplitResult r = RunZvSplit(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
    if (!c.in_out.empty()) {
      EXPECT_NE(r.out.find(c.in_out), std::string::npos) << r.out;
    }
    if (!c.in_err.empty()) {
      EXPECT_NE(r.err.find(c.in_err), std::string::npos) << r.err;
    }
  }
}

const std::string kMissing = "/nonexistent/x.txt";
// Every command must report the missing path with this same reason. Cases prefix it with "zv
// COMMAND" to form the whole error line.
const std::string kNoSuchFile = ": /nonexistent/x.txt: No such file or directory\n";

// One row per command. A missing input among good ones gives 2 while the good ones are still
// printed. A search that finds nothing gives 1, but an error alongside nothing found still gives
// 2. A folder given to stats is read file by file, with each file's path printed.
TEST(ZvExitStatus, FoundNothingFoundAndErrorsPerCommand) {
  const std::string ca01 = Sample("brown-plain/ca01.txt");
  const std::string cb01 = Sample("brown-plain/cb01.txt");
  // Padded with spaces on both sides so it can sit between the command name and the file names.
  const std::string lemmas = " --lemmas " + Sample("lemma-en-irregular-verbs.txt") + " ";
  RunCases({
      {"a search that finds", "concord jury " + ca01, 0, "hits\n", ""},
      {"a search that finds nothing", "concord zzqxv " + ca01, 1, "0 hits\n", ""},
      {"counting nothing", "concord --count zzqxv " + ca01, 1, "total\t0\n", ""},
      {"a missing text among others", "concord --count jury " + kMissing + " " + ca01, 2, "ca01.txt\t",
       "zv concord" + kNoSuchFile},
      {"nothing found and an error", "concord zzqxv " + kMissing + " " + ca01, 2, "0 hits\n", ""},
      {"stats done", "stats " + ca01, 0, "encoding:", ""},
      {"stats with a missing text", "stats " + kMissing + " " + ca01, 2, "ca01.txt\n", "zv stats" + kNoSuchFile},
      {"text with a missing file", "text " + kMissing + " " + ca01, 2, "jury", "zv text" + kNoSuchFile},
      {"detect with a missing file", "detect " + kMissing + " " + ca01, 2, "ca01.txt", "zv detect" + kNoSuchFile},
      {"info with a missing file", "info " + kMissing + " " + ca01, 2, "ca01.txt", "zv info" + kNoSuchFile},
      {"sentences of a missing file", "sentences " + kMissing, 2, "", "zv sentences" + kNoSuchFile},
      {"lemmatise with a missing text", "lemmatise" + lemmas + kMissing + " " + ca01, 2, "\t", "zv lemmatise" + kNoSuchFile},
      {"lemmatise with a missing list", "lemmatise --lemmas " + kMissing + " " + ca01, 2, "",
       "zv lemmatise" + kNoSuchFile},
      {"wordlist with a missing text", "wordlist -q " + kMissing + " " + ca01, 2, "The\t", "zv wordlist" + kNoSuchFile},
      {"collocates with a missing text", "collocates jury " + kMissing + " " + ca01, 2, "", "zv collocates" + kNoSuchFile},
      {"keywords with a missing text", "keywords " + ca01 + " --reference " + kMissing + " " + cb01, 2, "",
       "zv keywords" + kNoSuchFile},
      {"parse with a missing word file", "parse --file " + kMissing, 2, "", "zv parse" + kNoSuchFile},
      {"a folder is read through its files", "stats " + Sample("udhr"), 0, "udhr/ar.txt\n", ""},
  });
}

// Usage errors exit 2 and put the command's usage line on standard error, while --version and
// --help succeed and print on standard output. The final check proves that a usage error writes
// nothing to standard output.
TEST(ZvExitStatus, UsageErrorsExitTwoWithTheUsageLine) {
  const std::string ca01 = Sample("brown-plain/ca01.txt");
  RunCases({
      {"an unknown option", "stats --no-such-option " + ca01, 2, "", "Usage: zv stats [OPTIONS]"},
      {"a required argument missing", "stats", 2, "", "Usage: zv stats"},
      {"no search words", "concord", 2, "", "Usage: zv concord"},
      {"a bad value the command checks", "concord --sort X9 jury " + ca01, 2, "", "Usage: zv concord"},
      {"a bad value of wordlist", "wordlist --ngrams 0 " + ca01, 2, "", "zv wordlist: --ngrams: must be 1 or more"},
      {"an unknown language tag", "wordlist --lang xx-nowhere " + ca01, 2, "", "unknown language tag"},
      {"an unknown command", "bogus " + ca01, 2, "", "zv: 'bogus' is not a zv command\n"},
      {"no command at all", "", 2, "", "concord"},
      {"the version", "--version", 0, "zv 7.", ""},
      {"help", "stats --help", 0, "Usage: zv stats", ""},
  });
  // A usage error prints nothing on standard output.
  EXPECT_EQ(RunZvSplit("stats --no-such-option " + ca01).out, "");
}

TEST(ZvExitStatus, DoubleDashEndsTheOptions) {
  ScratchDir dir;
  dir.Write("-n.txt", "a dash before the name\n");
  // The second argument makes the scratch folder the working folder, so the bare relative names
  // resolve there. "--" makes -n.txt a file name rather than an option.
  const SplitResult r = RunZvSplit("stats --top 1 -- -n.txt", dir.dir());
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("-n.txt\n"), std::string::npos) << r.out;
  // A text named like a command is a text.
  dir.Write("detect", "the detect file\n");
  // A text named like a command after "stats" is read as a file, so its path is followed by its
  // encoding line.
  const SplitResult named = RunZvSplit("stats detect", dir.dir());
  EXPECT_EQ(named.exit_code, 0) << named.err;
  EXPECT_NE(named.out.find("detect\n  encoding"), std::string::npos) << named.out;
}

TEST(ZvExitStatus, PermissionDeniedIsAnErrorWithItsReason) {
  // Root reads every file, so as root the program runs as the user nobody.
  std::string as_user;
  // setpriv switches to user and group 65534 and clears supplementary groups, so the mode-0 file
  // really is unreadable. Without setpriv the test is skipped.
  if (geteuid() == 0) {
    if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "running as root without setpriv";
    as_user = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups ";
    // A build inside a folder that only root may enter (a private temporary folder) cannot be
    // run by nobody at all.
    if (RunShell(as_user + "'" + ZV_PROGRAM + "' --version >/dev/null 2>&1").exit_code != 0)
      GTEST_SKIP() << "the user nobody cannot run " << ZV_PROGRAM;
  }
  ScratchDir dir;
  // Mode 0755 lets the other user enter the scratch folder; only the file itself is locked, with
  // mode 0.
  ASSERT_EQ(chmod(dir.dir().c_str(), 0755), 0);
  dir.Write("locked.txt", "secret words\n");
  ASSERT_EQ(chmod(dir.Path("locked.txt").c_str(), 0), 0);
  // Run through RunShell because the user prefix must come before the program path. 2>&1 puts the
  // reason into the one captured output.
  const ProgramResult r = RunShell(as_user + "'" + ZV_PROGRAM + "' stats '" + dir.Path("locked.txt") + "' 2>&1");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.out.find("locked.txt: Permission denied\n"), std::string::npos) << r.out;
}

TEST(ZvExitStatus, OutputThatCannotBeWrittenIsAnError) {
  // /dev/full can be opened, but every write to it fails with "No space left on device". The
  // command must notice that its own output failed and exit 2.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
  const SplitResult r = RunZvSplit("stats " + Sample("brown-plain/ca01.txt") + " >/dev/full");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("zv stats: cannot write the output: No space left on device"), std::string::npos)
      << r.err;
}

// "-" names standard input, and the shell redirects t.txt into it. stats shows the count
// right-aligned before the upper-cased word, and concord --count names the input "-".
TEST(ZvStandardInput, DashReadsIt) {
  ScratchDir dir;
  dir.Write("t.txt", "the jury said the jury\n");
  const std::string in = " < " + dir.Path("t.txt");
  const struct {
    std::string args, out;
  } kCases[] = {
      {"stats -" + in, "     2  JURY\n"},
      {"concord --count jury -" + in, "-\t2\n"},
      {"text -" + in, "the jury said"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args);
    const SplitResult r = RunZvSplit(c.args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
  }
}

TEST(ZvBinaryFiles, AreSkippedWithANoteAndTheOthersRead) {
  ScratchDir dir;
  // The literal is split after \x7f so that E is not read as another hex digit. The length 20 is
  // given because the literal holds NUL bytes, and those mark the file as binary even though it
  // also contains "jury".
  dir.Write("prog", std::string("\x7f" "ELF\x02\x01\x01\0\0\0 jury jury", 20));
  dir.Write("t.txt", "the jury said\n");
  const std::string both = " " + dir.Path("prog") + " " + dir.Path("t.txt");
  const std::string lemmas = "--lemmas " + Sample("lemma-en-irregular-verbs.txt");
  // Every command must skip the binary file with a note on standard error, still exit 0, and print
  // words from t.txt but nothing from prog.
  for (const std::string& args : {"stats" + both, "text" + both, "concord jury" + both,
                                  "lemmatise -q " + lemmas + both}) {
    SCOPED_TRACE(args);
    const SplitResult r = RunZvSplit(args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("/prog: binary file (a NUL byte in its first block), skipped\n"), std::string::npos)
        << r.err;
    std::string low = r.out;
    // Lower-cased so that the JURY printed by stats and the jury printed by the other commands
    // both match.
    for (char& c : low) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(low.find("jury"), std::string::npos) << r.out;  // from t.txt
    EXPECT_EQ(low.find("elf"), std::string::npos) << r.out;
  }
}

TEST(ZvErrorNames, ControlCharactersAndForeignBytesAreShownEscaped) {
  ScratchDir dir;
  // Names that do not exist: the message shows them in one line, bytes that are not UTF-8 as \xHH.
  const SplitResult r = RunZvSplit("stats \"$(printf '" + dir.dir() + "/two\\nlines.txt')\" \"$(printf '" +
                                  dir.dir() + "/caf\\351.txt')\"");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("/two\\nlines.txt: No such file or directory\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("/caf\\xe9.txt: No such file or directory\n"), std::string::npos) << r.err;
}

TEST(ZvInputs, ANameThatIsNotUtf8IsReadAndShownEscaped) {
  // The name's bytes reach the system as given, named on the command line or met in a folder.
  ScratchDir dir;
  std::filesystem::create_directory(dir / "sub");
  // The file name holds the single byte 0xE9, which alone is not valid UTF-8. The file is reached
  // once by its name in the shell and once by listing its folder, and both ways must count it,
  // show the name escaped and print no error.
  dir.Write("sub/caf\xe9.txt", "the jury said\n");
  const std::string named = "\"$(printf '" + dir.dir() + "/sub/caf\\351.txt')\"";
  for (const std::string& name : {named, dir.Path("sub")}) {
    SCOPED_TRACE(name);
    const SplitResult r = RunZvSplit("concord --count jury " + name);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("/sub/caf\\xe9.txt\t1\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
  }
}

TEST(ZvInputs, Utf16WithoutAByteOrderMarkIsReadAsUtf16ByEveryCommand) {
  ScratchDir dir;
  std::string le, be;
  // Each ASCII byte becomes two bytes: a zero after it for little-endian, a zero before it for
  // big-endian. With no byte order mark, the byte order has to come from the content. The count
  // line per file and stats naming both encodings prove that each file was decoded.
  for (const char c : std::string("Les droits de l'homme. Tous les droits.\n")) {
    le += c, le += '\0';
    be += '\0', be += c;
  }
  dir.Write("le.txt", le);
  dir.Write("be.txt", be);
  const std::string files = " " + dir.Path("le.txt") + " " + dir.Path("be.txt");
  const SplitResult count = RunZvSplit("concord --count droits" + files);
  EXPECT_EQ(count.exit_code, 0) << count.err;
  EXPECT_NE(count.out.find("le.txt\t2\n"), std::string::npos) << count.out;
  EXPECT_NE(count.out.find("be.txt\t2\n"), std::string::npos) << count.out;
  const SplitResult stats = RunZvSplit("stats" + files);
  EXPECT_NE(stats.out.find("UTF-16LE"), std::string::npos) << stats.out;
  EXPECT_NE(stats.out.find("UTF-16BE"), std::string::npos) << stats.out;
  EXPECT_NE(stats.out.find("DROITS"), std::string::npos) << stats.out;
}

}  // namespace
}  // namespace zv::testing
