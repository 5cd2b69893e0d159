/*
 * Checks the suite's in-memory ini file: how it reads and writes yes/no values, how it backs
 * itself up, and that it refuses a FIFO. Also checks how initials are taken from a user name. The
 * IniTest fixture gives each test its own scratch folder; tests write raw files there, open them
 * through TMyMemIniFile, and check the answers or the bytes left on disk.
 */
#include "runtime/definitions/suite_ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/utf16.h"
#include "runtime/definitions/user_name.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/special_files.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

class IniTest : public ::testing::Test {
 protected:
  UnicodeString Path(const char* name) const { return scratch_.UPath(name); }
  static std::string Read(const fs::path& p) { return testing::ReadFileBytes(p); }

  testing::ScratchDir scratch_;
  // Binds after scratch_ is built, because scratch_ is declared first; swapping the two
  // declarations would bind to an unconstructed folder.
  const fs::path& dir_ = scratch_.Folder();
};

TEST_F(IniTest, ReadBoolOnTheSuitesConvention) {
  {
    std::ofstream out(dir_ / "flags.ini", std::ios::binary);
    out << "[S]\r\nlower_yes=yes\r\ncap_yes=Yes\r\ny=Y\r\nlower_no=no\r\nNO=NO\r\nempty=\r\n"
           "one=1\r\n";
  }
  TMyMemIniFile ini(Path("flags.ini"));
  struct Case {
    const char16_t* ident;
    bool def;
    bool expected;
  };
  // Traced from the table: a value starting with capital Y reads true and one starting with
  // capital N reads false. Any other value present, even "yes", "no", "1" or empty, reads as the
  // opposite of the default. A missing key gives the default.
  const Case cases[] = {
      {u"lower_yes", true, false}, {u"cap_yes", true, true}, {u"y", true, true},
      {u"lower_no", false, true},  {u"NO", false, false},    {u"NO", true, false},
      {u"cap_yes", false, true},   {u"empty", true, false},  {u"empty", false, true},
      {u"one", true, false},       {u"missing", true, true}, {u"missing", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.ident) + (c.def ? " default true" : " default false"));
    EXPECT_EQ(ini.ReadBool(u"S", c.ident, c.def), c.expected);
    // Callers holding the platform class get the same answers.
    const platform::TMemIniFile& base = ini;
    EXPECT_EQ(base.ReadBool(u"S", c.ident, c.def), c.expected);
  }
}

TEST_F(IniTest, WriteBoolWritesYesAndNoInUtf16) {
  {
    TMyMemIniFile ini(Path("new.ini"));
    ini.WriteBool(u"Options", u"On", true);
    ini.WriteBool(u"Options", u"Off", false);
    EXPECT_EQ(ini.ReadString(u"Options", u"On", u""), u"YES");
    EXPECT_EQ(ini.ReadString(u"Options", u"Off", u""), u"NO");
    // UpdateFile writes the file, and the closing brace ends the object before the bytes are read.
    ini.UpdateFile();
  }
  const std::string bytes = Read(dir_ / "new.ini");
  ASSERT_GE(bytes.size(), 2u);
  // FF FE is the UTF-16 little-endian byte order mark.
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  TMyMemIniFile again(Path("new.ini"));
  EXPECT_TRUE(again.ReadBool(u"Options", u"On", false));
  EXPECT_FALSE(again.ReadBool(u"Options", u"Off", true));
}

TEST_F(IniTest, SaveABackupReplacesTheExtension) {
  {
    std::ofstream(dir_ / "tool.ini") << "[A]\nk=v\n";
    std::ofstream(dir_ / "tool.BAK") << "older backup";
    std::ofstream(dir_ / "noext") << "[A]\n";
  }
  TMyMemIniFile ini(Path("tool.ini"));
  // The backup keeps the ini file's name with the extension replaced by .BAK, overwriting an older
  // backup; a name with no extension gets .BAK appended.
  EXPECT_TRUE(ini.SaveABackup());
  EXPECT_EQ(Read(dir_ / "tool.BAK"), "[A]\nk=v\n");
  TMyMemIniFile bare(Path("noext"));
  EXPECT_TRUE(bare.SaveABackup());
  EXPECT_EQ(Read(dir_ / "noext.BAK"), "[A]\n");
  // A missing file, or no name at all, gives false and leaves no backup behind.
  TMyMemIniFile missing(Path("missing.ini"));
  EXPECT_FALSE(missing.SaveABackup());
  EXPECT_FALSE(fs::exists(dir_ / "missing.BAK"));
  TMyMemIniFile unnamed(u"");
  EXPECT_FALSE(unnamed.SaveABackup());
}

TEST_F(IniTest, SaveABackupAnswersFalseWhenTheCopyFails) {
  std::ofstream(dir_ / "tool.ini") << "[A]\n";
  // A folder where the backup should go cannot be replaced by a copy.
  fs::create_directory(dir_ / "tool.BAK");
  TMyMemIniFile ini(Path("tool.ini"));
  EXPECT_FALSE(ini.SaveABackup());
  EXPECT_TRUE(fs::is_directory(dir_ / "tool.BAK"));
}

// Reading a FIFO as the suite's ini file waited for a writer that never came.
TEST_F(IniTest, AFifoIsRefusedWithoutWaiting) {
  const std::string fifo = (dir_ / "suite.ini").string();
  ASSERT_TRUE(zv::testing::MakeFifo(fifo));
  // The constructor must throw within five seconds, and the FIFO must still exist afterwards.
  EXPECT_EQ(zv::testing::RunWithin(5, [&] { TMyMemIniFile ini(Utf8ToUtf16(fifo)); }),
            zv::testing::Outcome::kThrew);
  EXPECT_TRUE(zv::testing::IsFifo(fifo));
}

TEST(UserName, InitialsAreTheFirstTwoCapitals) {
  struct Case {
    const char16_t* name;
    const char16_t* initials;
  };
  // Initials are the first two capital letters, wherever they fall: "john Smith" gives only S,
  // lowercase names give nothing, and É counts as a capital.
  const Case cases[] = {
      {u"Ann Lee", u"AL"}, {u"ann lee", u""},   {u"ANN", u"AN"},
      {u"john Smith", u"S"}, {u"\u00c9mile Zola", u"\u00c9Z"}, {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.name));
    EXPECT_EQ(InitialsOfName(c.name), c.initials);
  }
  const UnicodeString user = Registry_Current_User();
  EXPECT_FALSE(user.empty());
  EXPECT_EQ(Registry_Current_User_Initials(), InitialsOfName(user));
}

}  // namespace
}  // namespace zv
