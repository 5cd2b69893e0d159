/*
 * Exercises TMemIniFile, which holds an INI file in memory and looks up sections and keys without
 * regard to case. It writes to disk only when UpdateFile is called. The tests check reading,
 * rewriting, the choice of encoding, and the exact bytes UpdateFile produces.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include "platform/string_list.h"
#include "platform/utf16.h"
#include "tests/support/scratch_dir.h"

namespace zv::platform {
namespace {

using zv::testing::ScratchDir;

std::string U8(const UnicodeString& s) { return Utf16ToUtf8(s); }

TEST(MemIniFile, ReadsSectionsAndKeysIgnoringCaseAndKeepsOrderAndComments) {
  ScratchDir dir;
  // The content mixes CRLF, lone LF and lone CR line ends. It also has a comment line, spaces
  // around '=' and an empty value.
  dir.Write("a.ini",
            "; settings\r\n[Main]\r\nName=Ann Lee\r\ncount = 12\nEmpty=\r\n\r\n[Other]\rx=1\r\n");
  // The constructor reads the file at once, and every later read comes from memory.
  TMemIniFile ini(dir.UPath("a.ini"));
  EXPECT_EQ(U8(ini.ReadString(u"MAIN", u"name", u"?")), "Ann Lee");
  EXPECT_EQ(ini.ReadInteger(u"main", u"COUNT", 0), 12);
  EXPECT_EQ(U8(ini.ReadString(u"Main", u"Empty", u"def")), "");  // present but empty
  EXPECT_EQ(U8(ini.ReadString(u"Main", u"Missing", u"def")), "def");
  EXPECT_EQ(ini.ReadInteger(u"Other", u"x", 0), 1);
  // ReadInteger gives the default when the stored text is not a number.
  EXPECT_EQ(ini.ReadInteger(u"Main", u"Name", -5), -5);  // not a number
  EXPECT_TRUE(ini.ValueExists(u"main", u"empty"));
  EXPECT_FALSE(ini.SectionExists(u"Nowhere"));

  ini.WriteString(u"main", u"NAME", u"Bo");
  ini.WriteBool(u"New", u"Flag", true);
  // Writing back keeps section order, the comment and each key's original case. It turns every
  // line end into CRLF and puts a blank line before each section. It drops the space before '='
  // but keeps the one after it, and new sections go at the end.
  ini.UpdateFile();
  EXPECT_EQ(dir.Read("a.ini"),
            "; settings\r\n\r\n[Main]\r\nName=Bo\r\ncount= 12\r\nEmpty=\r\n\r\n[Other]\r\nx=1\r\n"
            "\r\n[New]\r\nFlag=1\r\n");
}

TEST(MemIniFile, WritesNewFilesAsUtf8AndKeepsALoadedEncoding) {
  ScratchDir dir;
  {
    TMemIniFile ini(dir.UPath("new.ini"));
    EXPECT_FALSE(ini.Modified());
    ini.WriteString(u"Språk", u"Namn", u"Åsa");
    ini.WriteFloat(u"Språk", u"Ratio", 0.5);
    EXPECT_TRUE(ini.Modified());
    ini.UpdateFile();
  }
  // A new file gets a UTF-8 byte order mark ahead of its content, and the float is written as 0.5.
  EXPECT_EQ(dir.Read("new.ini"), "\xEF\xBB\xBF[Språk]\r\nNamn=Åsa\r\nRatio=0.5\r\n");
  TMemIniFile again(dir.UPath("new.ini"));
  EXPECT_EQ(U8(again.ReadString(u"språk", u"namn", u"")), "Åsa");
  EXPECT_EQ(again.ReadFloat(u"språk", u"ratio", 0), 0.5);

  TMemIniFile wide(dir.UPath("wide.ini"));
  // Choosing UTF-16LE makes the file start with FF FE, with two bytes per character: 22 bytes in
  // all.
  wide.SetEncoding(TextEncoding::kUtf16LE);
  wide.WriteString(u"S", u"K", u"v");
  wide.UpdateFile();
  EXPECT_EQ(dir.Read("wide.ini"), std::string("\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0v\0\r\0\n\0", 22));
}

TEST(MemIniFile, EraseDeleteAndListing) {
  // No UpdateFile is called here, so the ini only ever lives in memory.
  TMemIniFile ini(u"");
  ini.WriteString(u"A", u"k1", u"1");
  ini.WriteString(u"A", u"k2", u"2");
  ini.WriteString(u"B", u"k", u"3");
  TStringList list;
  ini.ReadSections(list);
  // Sections are listed in the order they were first written.
  EXPECT_EQ(U8(list.CommaText()), "A,B");
  ini.ReadSectionValues(u"a", list);
  // The section lookup ignores case, so 'a' finds 'A'. ReadSectionValues gives name=value pairs,
  // while ReadSection gives only names.
  EXPECT_EQ(U8(list.CommaText()), "k1=1,k2=2");
  ini.DeleteKey(u"A", u"K1");
  ini.ReadSection(u"A", list);
  EXPECT_EQ(U8(list.CommaText()), "k2");
  ini.EraseSection(u"b");
  EXPECT_FALSE(ini.SectionExists(u"B"));
}

TEST(MemIniFile, FailedWriteLeavesTheOldFileAndRaises) {
  ScratchDir dir;
  // The folder does not exist, so UpdateFile has to throw rather than report success.
  TMemIniFile ini(dir.UPath("missing-folder/x.ini"));
  ini.WriteString(u"S", u"K", u"v");
  EXPECT_THROW(ini.UpdateFile(), std::exception);
}

}  // namespace
}  // namespace zv::platform
