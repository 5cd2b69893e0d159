/*
 * Tests how results files are recognised by their header. The current header is 57 bytes: four
 * little-endian 32-bit numbers (tool signature, info size, height, width), then a length-counted
 * 40-character type text. The oldest header is 41 bytes holding only a counted text, and batch zip
 * archives are identified by their comment. Each check takes a TZVStored_File_rec, opens the named
 * file and writes the list type it found into ListType, or lt_none_in_use when it finds none. The
 * fixture writes scratch files with trailing bytes and presets ListType to lt_sorting so that a
 * missed reset shows.
 */
#include "runtime/definitions/results_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/archive.h"
#include "platform/exception.h"
#include "platform/streams.h"
#include "platform/utf16.h"
#include "tests/support/scratch_dir.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Little-endian bytes of a header: signature, the three other numbers, the counted text.
std::string Header(int32_t signature, std::string_view text, size_t length_byte = SIZE_MAX) {
  std::string bytes;
  // Writes the value least significant byte first, whatever the host byte order.
  auto put32 = [&bytes](int32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  put32(signature);
  put32(1234);
  put32(600);
  put32(800);
  // length_byte overrides the counted length, so a length past the 40-character field can be
  // tested.
  bytes.push_back(static_cast<char>(length_byte == SIZE_MAX ? text.size() : length_byte));
  std::string chars(text);
  // The text field is always 40 zero-padded bytes, so the header is 16 + 1 + 40 = 57 bytes.
  chars.resize(40, '\0');
  return bytes + chars;
}

// The oldest generation: a length byte and the text, padded to the 41-byte header.
std::string OldHeader(std::string_view text, bool zero_after_length = false) {
  // The first byte counts the text; zero_after_length puts a zero between the count and the text,
  // shifting the text by one byte.
  std::string bytes(1, static_cast<char>(text.size()));
  if (zero_after_length) bytes.push_back('\0');
  bytes += text;
  bytes.resize(41, '\0');
  return bytes;
}

class ResultsFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_tool_ = current_tool_var; }
  void TearDown() override { current_tool_var = saved_tool_; }

  // Writes `bytes` (plus `tail` extra bytes) to a file and answers a record naming it.
  TZVStored_File_rec File(const std::string& name, const std::string& bytes, size_t tail = 10) {
    const fs::path p = dir_ / name;
    std::ofstream out(p, std::ios::binary);
    // The tail bytes after the header let tests tell "exactly a header" apart from "header plus
    // content".
    out << bytes << std::string(tail, 'x');
    out.close();
    TZVStored_File_rec rec;
    rec.filename = Utf8ToUtf16(p.string());
    rec.ListType = lt_sorting;  // every check must reset it
    return rec;
  }

  testing::ScratchDir scratch_;
  const fs::path& dir_ = scratch_.Folder();
  tool_type saved_tool_ = tt_Zentrova;
};

// The text must match a list type's stored name exactly, case and leading blank included. Each
// expected value is a list-type number, and 25 is lt_none_in_use.
TEST(CheckSignature, DiskFileType) {
  struct Case {
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {"Word List32", 0},
      {"word list32", 25},  // case-sensitive
      {" Text List32", 22},
      {"Text List32", 25},
      {"Salienta Database (v. 2)32", 2},
      {"lt_bol7", 41},
      {"lt_bol8", 25},  // lt_sorting's text is never tried
      {"", 25},         // lt_none_in_use's own empty text
      {"Word List", 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Zero-initialised so that only the text differs between rows.
    TCheckSignature sig{};
    sig.type_of_data.Set(c.text);
    EXPECT_EQ(DiskFileType(sig), c.expected);
  }
}

// A length of 41 or more cannot fit the 40-character field, so it is rejected even though every
// character is filled.
TEST(CheckSignature, LengthByteBeyondTheTextIsNotRecognised) {
  TCheckSignature sig{};
  std::memset(sig.type_of_data.chars, 'A', sizeof sig.type_of_data.chars);
  sig.type_of_data.length = 41;
  EXPECT_EQ(DiskFileType(sig), lt_none_in_use);
  sig.type_of_data.length = 255;
  EXPECT_EQ(DiskFileType(sig), lt_none_in_use);
}

// The expected bytes give the layout: signature 36 for tt_Linesight, infosize as 04 03 02 01,
// height 600 as 58 02, width -1 as four FF bytes, then length 13 and "Concordance32" padded with
// zeros to 40.
TEST(CheckSignature, WrittenHeaderHasTheExactLayoutAndReadsBack) {
  platform::TMemoryStream stream;
  TCheckSignature sig{};
  sig.infosize = 0x01020304;
  sig.save_height = 600;
  sig.save_width = -1;
  ASSERT_TRUE(DiskSignatureISOKForToolAndList(sig, tt_Linesight, lt_concordance_list, stream,
                                              writing));
  // Writing fills in the signature number and the type text from the tool and list type, so sig
  // sets only the other three fields.
  ASSERT_EQ(stream.Size(), 57);
  const std::string bytes(static_cast<const char*>(stream.Memory()), 57);
  const std::string expected = std::string("\x24\0\0\0\x04\x03\x02\x01\x58\x02\0\0\xff\xff\xff\xff", 16) +
                               "\x0d" "Concordance32" + std::string(27, '\0');
  EXPECT_EQ(bytes, expected);

  stream.SetPosition(0);
  TCheckSignature back{};
  EXPECT_TRUE(DiskSignatureISOKForToolAndList(back, tt_Linesight, lt_concordance_list, stream,
                                              reading));
  EXPECT_EQ(back.save_height, 600);
  // Another tool's signature number, another list type, or a short stream fail.
  stream.SetPosition(0);
  EXPECT_FALSE(DiskSignatureISOKForToolAndList(back, tt_Tallyo, lt_concordance_list, stream,
                                               reading));
  stream.SetPosition(0);
  EXPECT_FALSE(DiskSignatureISOKForToolAndList(back, tt_Linesight, lt_concordance_plot_list,
                                               stream, reading));
  // A stream one byte shorter than the header is enough to fail.
  stream.SetSize(56);
  stream.SetPosition(0);
  EXPECT_FALSE(DiskSignatureISOKForToolAndList(back, tt_Linesight, lt_concordance_list, stream,
                                               reading));
}

// A current file must be longer than its 57-byte header: with nothing after the header it is
// rejected and ListType is reset.
TEST_F(ResultsFilesTest, CurrentFileNeedsMoreThanTheHeader) {
  const std::string header = Header(37, "Word List32");
  TZVStored_File_rec exact = File("exact.lst", header, 0);
  EXPECT_FALSE(IsAZentrova32BitFileForTool(exact, tt_Tallyo));
  EXPECT_EQ(exact.ListType, lt_none_in_use);
  TZVStored_File_rec longer = File("longer.lst", header, 1);
  EXPECT_TRUE(IsAZentrova32BitFileForTool(longer, tt_Tallyo));
  EXPECT_EQ(longer.ListType, lt_word_list);
}

// Signature 37 is accepted by six tool indexes, and every rejection resets ListType.
TEST_F(ResultsFilesTest, CurrentFileForEachTool) {
  TZVStored_File_rec rec = File("words.lst", Header(37, "Word List32"));
  for (int tool = 0; tool < kToolTypeCount; ++tool) {
    SCOPED_TRACE(tool);
    const bool expected = tool == 0 || tool == 2 || tool == 4 || tool == 6 || tool == 7 ||
                          tool == 14;
    EXPECT_EQ(IsAZentrova32BitFileForTool(rec, static_cast<tool_type>(tool)), expected);
    EXPECT_EQ(rec.ListType, expected ? lt_word_list : lt_none_in_use);
  }
  // For signature 37 WhichToolsZentrova32BitFile answers tt_Tallyo, index 0.
  EXPECT_EQ(WhichToolsZentrova32BitFile(rec), tt_Tallyo);
  EXPECT_EQ(rec.ListType, lt_word_list);

  // IsAZentrova32BitFile uses current_tool_var, so the same file fails for tt_Linesight and passes
  // for tt_Zentrova.
  current_tool_var = tt_Linesight;
  EXPECT_FALSE(IsAZentrova32BitFile(rec));
  current_tool_var = tt_Zentrova;
  EXPECT_TRUE(IsAZentrova32BitFile(rec));
}

// A matching signature is enough to make a results file; an unrecognised type text only leaves
// ListType at lt_none_in_use.
TEST_F(ResultsFilesTest, CurrentSignatureWithUnknownTextIsStillAResultsFile) {
  TZVStored_File_rec rec = File("odd.dat", Header(37, "Something Else32"));
  EXPECT_TRUE(IsAZentrova32BitFileForTool(rec, tt_Tallyo));
  EXPECT_EQ(rec.ListType, lt_none_in_use);
  TZVStored_File_rec sorting = File("sort.dat", Header(37, "lt_bol8"));
  EXPECT_TRUE(IsAZentrova32BitFileForTool(sorting, tt_Tallyo));
  EXPECT_EQ(sorting.ListType, lt_none_in_use);
}

TEST_F(ResultsFilesTest, WhichTool) {
  struct Case {
    int32_t signature;
    int tool;
  };
  // Signatures that belong to no tool (789, 35, -1) answer index 21, tt_none, and leave ListType
  // unset.
  const Case cases[] = {{37, 0}, {36, 1}, {38, 11}, {789, 21}, {35, 21}, {-1, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signature);
    TZVStored_File_rec rec = File("which.dat", Header(c.signature, "Concordance32"));
    EXPECT_EQ(WhichToolsZentrova32BitFile(rec), c.tool);
    EXPECT_EQ(rec.ListType, c.tool == 21 ? lt_none_in_use : lt_concordance_list);
  }
}

// WasAZentrova32BitFile sets ListType for any signature from 35 up to the current tool's number
// and answers true only below that number.
TEST_F(ResultsFilesTest, EarlierGeneration) {
  struct Case {
    int current_tool;
    int32_t signature;
    bool answer;
    int list_type;
  };
  const Case cases[] = {
      {4, 36, true, 10},   // older than the controller's 37
      {4, 35, true, 10},   // the oldest 32-bit number
      {4, 34, false, 25},  // not a 32-bit file at all
      {4, 37, false, 10},  // current: type set, answer false
      {4, 38, false, 25},  // newer
      {1, 36, false, 10},  // current for the concordancer
      {21, 788, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signature);
    current_tool_var = static_cast<tool_type>(c.current_tool);
    TZVStored_File_rec rec = File("older.lnx", Header(c.signature, "Concordance32"));
    EXPECT_EQ(WasAZentrova32BitFile(rec), c.answer);
    EXPECT_EQ(rec.ListType, c.list_type);
  }
}

// A length byte of 200 overruns the 40-byte field. The file still counts by its signature, but no
// type text is matched, so ListType stays lt_none_in_use.
TEST_F(ResultsFilesTest, OversizedLengthByteReadsNothingPastTheHeader) {
  TZVStored_File_rec rec = File("long.lst", Header(37, "Word List32", 200));
  EXPECT_TRUE(IsAZentrova32BitFileForTool(rec, tt_Tallyo));
  EXPECT_EQ(rec.ListType, lt_none_in_use);
  EXPECT_EQ(WhichToolsZentrova32BitFile(rec), tt_Tallyo);
  EXPECT_EQ(rec.ListType, lt_none_in_use);
}

// The old header is matched by its counted text alone. The count must equal the whole type name's
// length, a zero may sit between the count and the text, and a count that reaches past the 41
// bytes fails. An empty text is recognised as list type 24.
TEST_F(ResultsFilesTest, OldestGeneration) {
  struct Case {
    const char* name;
    std::string header;
    bool answer;
    int list_type;
  };
  std::string cut = OldHeader("Word Lister");
  cut[0] = 4;  // "Word" only
  std::string extended = OldHeader("Clump List");
  extended[0] = 11;  // one more than the text: never equal
  std::string oversized = OldHeader("Word Lister");
  // A count of 41 after the count byte would need a 42nd byte.
  oversized[0] = 41;
  std::string oversized_after_zero = OldHeader("Word Lister", true);
  // After the extra zero, 40 characters start at the third byte and run past the 41st.
  oversized_after_zero[0] = 40;
  const Case cases[] = {
      {"word lister", OldHeader("Word Lister"), true, 0},
      {"database v2", OldHeader("Salienta Database (v. 2)"), true, 2},
      {"leading blank", OldHeader(" Text List"), true, 22},
      {"zero after length", OldHeader("Concordancer", true), true, 10},
      {"ratio stats", OldHeader("Ratio Stats List"), true, 20},
      {"zero length", OldHeader(""), true, 24},
      {"cut to the length", cut, false, 25},
      {"extended past the text", extended, false, 25},
      {"length byte beyond the header", oversized, false, 25},
      {"length byte beyond the header after a zero", oversized_after_zero, false, 25},
      {"current header", Header(37, "Word List32"), false, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZVStored_File_rec rec = File("old.dat", c.header, 1);
    EXPECT_EQ(IsAnOldZentrovaFile(rec), c.answer);
    EXPECT_EQ(rec.ListType, c.list_type);
  }
  // Like a current file, an old file must have bytes after its 41-byte header.
  TZVStored_File_rec exact = File("exact.dat", OldHeader("Word Lister"), 0);
  EXPECT_FALSE(IsAnOldZentrovaFile(exact));
}

// Every check answers false and resets ListType for a missing file, a file shorter than any
// header, a folder and a file without read permission.
TEST_F(ResultsFilesTest, MissingShortFolderAndUnreadableAreNotRecognised) {
  TZVStored_File_rec missing;
  missing.filename = Utf8ToUtf16((dir_ / "missing.lst").string());
  TZVStored_File_rec short_file = File("short.lst", "\x25", 0);
  TZVStored_File_rec folder;
  folder.filename = Utf8ToUtf16(dir_.string());
  TZVStored_File_rec locked = File("locked.lst", Header(37, "Word List32"));
  fs::permissions(dir_ / "locked.lst", fs::perms::none);
  for (TZVStored_File_rec* rec : {&missing, &short_file, &folder, &locked}) {
    SCOPED_TRACE(Utf16ToUtf8(rec->filename));
    // When the process ignores permissions the locked file stays readable, so that case is
    // skipped.
    if (rec == &locked && std::ifstream(dir_ / "locked.lst").good()) continue;  // root
    rec->ListType = lt_word_list;
    EXPECT_FALSE(IsAZentrova32BitFileForTool(*rec, tt_Tallyo));
    EXPECT_EQ(rec->ListType, lt_none_in_use);
    rec->ListType = lt_word_list;
    EXPECT_FALSE(WasAZentrova32BitFile(*rec));
    EXPECT_EQ(rec->ListType, lt_none_in_use);
    EXPECT_EQ(WhichToolsZentrova32BitFile(*rec), tt_none);
    rec->ListType = lt_word_list;
    EXPECT_FALSE(IsAnOldZentrovaFile(*rec));
    EXPECT_EQ(rec->ListType, lt_none_in_use);
  }
  // Restores the permissions so that ScratchDir can remove the file.
  fs::permissions(dir_ / "locked.lst", fs::perms::owner_all);
}

// A zip counts as a batch only if its comment is the exact prefix followed by an extension and it
// has at least one entry. The extension chooses ListType, and an unknown one gives 25.
// Number_within_Zipfile becomes the entry count when the extension is known and 0 otherwise.
TEST_F(ResultsFilesTest, BatchArchivesByTheirComment) {
  struct Case {
    const char* name;
    std::string comment;
    int entries;
    bool answer;
    int list_type;
    int32_t number;
  };
  const Case cases[] = {
      {"concordances", "Zentrova Batch file .lnx", 2, true, 10, 2},
      {"word lists", "Zentrova Batch file .lst", 1, true, 0, 1},
      {"brevant", "Zentrova Batch file .base_pairs", 3, true, 30, 3},
      {"unknown extension", "Zentrova Batch file .zzz", 1, true, 25, 0},
      {"prefix only", "Zentrova Batch file ", 1, false, 25, 0},
      {"case differs", "zentrova Batch file .lnx", 1, false, 25, 0},
      {"no comment", "", 1, false, 25, 0},
      {"no entries", "Zentrova Batch file .lnx", 0, false, 25, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same path is rewritten for each row.
    const UnicodeString path = Utf8ToUtf16((dir_ / "batch.zip").string());
    std::vector<std::pair<UnicodeString, std::string>> entries;
    for (int i = 0; i < c.entries; ++i) {
      entries.emplace_back(u"list" + Utf8ToUtf16(std::to_string(i)), Header(36, "Concordance32"));
    }
    platform::WriteZipArchive(path, entries, c.comment);
    TZVStored_File_rec rec;
    rec.filename = path;
    // 99 shows that every outcome overwrites this field.
    rec.Number_within_Zipfile = 99;
    EXPECT_EQ(IsABatchZipFileForListType(rec), c.answer);
    EXPECT_EQ(rec.ListType, c.list_type);
    EXPECT_EQ(rec.Number_within_Zipfile, c.number);
  }
}

// A missing file answers false and resets ListType, while a file that exists but is no zip archive
// raises Exception.
TEST_F(ResultsFilesTest, BatchCheckRaisesOnlyForAFileThatIsNoArchive) {
  TZVStored_File_rec not_zip = File("plain.zip", "PK but not really");
  EXPECT_THROW(IsABatchZipFileForListType(not_zip), Exception);
  TZVStored_File_rec missing;
  missing.filename = Utf8ToUtf16((dir_ / "missing.zip").string());
  EXPECT_FALSE(IsABatchZipFileForListType(missing));
  EXPECT_EQ(missing.ListType, lt_none_in_use);
}

}  // namespace
}  // namespace zv
