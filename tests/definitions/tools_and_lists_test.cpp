/*
 * Checks the tool and list-type tables row by row: names, file signatures, default extensions,
 * owning tools, file kinds, set membership and progress thresholds. It also checks the lookups
 * that run the other way, from executable names, file extensions and grid alternatives back to
 * tool or list types. Rows are picked where neighbouring entries differ, so a shifted or swapped
 * initialiser shows up as a wrong value. Each loop wraps its checks in SCOPED_TRACE so a failure
 * names its row. The list-type table test pins the global current tool and then restores it.
 */
#include "runtime/definitions/tools_and_lists.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/utf16.h"

namespace zv {
namespace {

// Texts are compared as UTF-8 std::string so that a mismatch prints readable text instead of
// UTF-16 code units.
std::string U8(const UnicodeString& s) { return Utf16ToUtf8(s); }

TEST(ToolTable, RowsWhereMistakesAreLikely) {
  // A null name or short file skips that check, while an empty string requires the table entry to
  // be empty.
  struct Row {
    int tool;
    const char16_t* name;
    int32_t signature;
    const char16_t* ext;
    const char16_t* short_file;
  };
  const Row rows[] = {
      {0, u"Tallyo", 37, u".lst", u"Tallyo7.exe"},
      {1, u"Linesight", 36, u".lnx", u"Linesight7.exe"},
      {4, u"Zentrova", 37, u".dat", u"Zentrova7.exe"},
      {5, u"", 36, u".dat", u""},
      {7, nullptr, 37, u".base_pairs", nullptr},
      {8, u"", 36, u".dat", u""},
      {11, nullptr, 38, u".vwr", nullptr},
      {14, nullptr, 37, u".txt", nullptr},
      {16, u"ZV7 General API DLL", 36, u".dat", u"ZV7_General_API_DLL7.dll"},
      {20, u"", 36, u".dat", u""},
      {21, u"", 789, u".dat", u""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.tool);
    const auto tool = static_cast<tool_type>(r.tool);
    if (r.name) {
      EXPECT_EQ(U8(Tool_Name(tool)), U8(r.name));
    }
    // CurrentSignature is read directly by the raw tool number, so a row out of order in that
    // array fails here even when the name lookups agree.
    EXPECT_EQ(CurrentSignature[r.tool], r.signature);
    EXPECT_EQ(U8(DefaultExtFromToolType(tool)), U8(r.ext));
    if (r.short_file) {
      EXPECT_EQ(U8(GetShortToolFilename(tool)), U8(r.short_file));
    }
  }
}

TEST(ToolTable, NamedToolsHaveShortTitlesAndDistinctFileNames) {
  const int named[] = {3, 6, 7, 9, 11, 13, 14, 15, 17, 18, 19};
  for (int t : named) {
    SCOPED_TRACE(t);
    const UnicodeString name = Tool_Name(static_cast<tool_type>(t));
    // A title must be non-empty, have no space at either end and no doubled space. Its short file
    // name must also lead back to the same number, so no two tools can share one.
    ASSERT_FALSE(name.empty());
    EXPECT_NE(name.front(), u' ');
    EXPECT_NE(name.back(), u' ');
    EXPECT_EQ(name.find(u"  "), UnicodeString::npos);
    // A short file name must not be mistaken for another tool's.
    EXPECT_EQ(ToolTypeFromExecutableName(GetShortToolFilename(static_cast<tool_type>(t))), t);
  }
}

TEST(ToolTable, ExecutableNameIsMatchedIgnoringCase) {
  // Matching ignores case but not the version digit, so "Tallyo6.exe" is no tool, and neither is
  // an empty name.
  EXPECT_EQ(ToolTypeFromExecutableName(u"tallyo7.EXE"), tt_Tallyo);
  EXPECT_EQ(ToolTypeFromExecutableName(u"zv7_general_api_dll7.DLL"), tt_GeneralAPI);
  EXPECT_EQ(ToolTypeFromExecutableName(u"Tallyo6.exe"), tt_none);
  EXPECT_EQ(ToolTypeFromExecutableName(u""), tt_none);
  EXPECT_EQ(ToolTypeFromExecutableName(u"7.exe"), tt_none);  // not the nameless tools
}

TEST(ToolTable, VersionTexts) {
  EXPECT_EQ(U8(CurrentZVMajorVersion100Str()), "7.0.0.100");
  EXPECT_EQ(U8(ZentrovaControllerCaption()), "Zentrova Tools 7.0");
  // Numbers past the table, such as 22 for names and 200 for extensions, answer an empty text.
  EXPECT_EQ(Tool_Name(static_cast<tool_type>(22)), u"");
  EXPECT_EQ(DefaultExtFromToolType(static_cast<tool_type>(200)), u"");
}

TEST(ListTypeTable, RowsWhereMistakesAreLikely) {
  struct Row {
    int lt;
    const char16_t* name;
    const char* signature;
    const char16_t* ext;
    int tool;  // -1: the running tool
    int kind;
    bool lemmatisable, saveable;
    int32_t threshold;
  };
  const Row rows[] = {
      {0, u"Word list", "Word List32", u".lst", 0, 0, true, true, 80000},
      {3, u"Detailed Consistency Relations List", "Detailed Consistency Relations List32",
       u".lst", 0, 0, false, false, 10000},
      {9, u"Clumps as Tallyo", "Clumps as Tallyo32", u".lst", 0, 0, false, false, 1000},
      {10, u"Concordance list", "Concordance32", u".lnx", 1, 0, false, true, 2000},
      {11, u"Salienta Plot list", "Salienta Plot32", u".kpl", 2, 1, true, false, 8000},
      {17, u"Filename List", "Filename List32", u".fil", 4, 2, false, false, 8000},
      {22, u"Text List", " Text List32", u".txt", 11, 2, false, true, 2000},
      {24, u"Salienta Cluster list", "Salienta ClusterList32", u"", 2, 0, true, false, 2000},
      {25, u"", "", u"", 4, 0, false, false, 2147483647},
      {26, u"Notes", "Notes", u"", -1, 2, false, false, 2147483647},
      {27, u"source text", "source text", u"", 4, 2, false, false, 2147483647},
      {28, u"Mutual Information List", "Mutual Information List32", u".mut", 0, 0, false,
       true, 1000},
      {30, u"ZVBrevant List", "ZVBrevant List32", u".base_pairs", 7, 0, false, true, 2000},
      {33, u"Sylvane List", "Sylvane List32", u".syx", 3, 0, true, true, 80000},
      {34, u"", "spare10", u"", -1, 0, false, false, 2147483647},
      {38, u"", "ly_boll4", u"", 4, 0, false, false, 2147483647},
      {41, u"", "lt_bol7", u"", 4, 0, false, false, 2147483647},
      {42, u"Sort", "lt_bol8", u"", 4, 0, false, false, 2147483647},
  };
  // Rows with tool -1 follow the running tool, so it is pinned to tt_Viewer here. The loop uses
  // only EXPECT checks, which never leave early, so the saved value is always put back.
  const tool_type saved = current_tool_var;
  current_tool_var = tt_Viewer;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.lt);
    const auto lt = static_cast<list_type>(r.lt);
    EXPECT_EQ(U8(list_type_str_arr[r.lt]), U8(r.name));
    EXPECT_STREQ(list_signature32[r.lt], r.signature);
    EXPECT_EQ(U8(DefaultExtFromListType(lt)), U8(r.ext));
    EXPECT_EQ(ToolTypeFromListType(lt), r.tool < 0 ? tt_Viewer : r.tool);
    EXPECT_EQ(ListTypeToFileDataType(lt), r.kind);
    EXPECT_EQ(InListTypeSet(LemmatisableListTypes, lt), r.lemmatisable);
    EXPECT_EQ(InListTypeSet(SaveableListTypes, lt), r.saveable);
    EXPECT_EQ(progress_show_in_Shell_thresholds[r.lt], r.threshold);
  }
  current_tool_var = saved;
}

TEST(ListTypeTable, EveryTextEntryIsPresent) {
  // A missing initialiser would leave a null pointer in a table of 43 texts.
  for (int lt = 0; lt < kListTypeCount; ++lt) {
    SCOPED_TRACE(lt);
    // Both tables are read by index up to kListTypeCount. The length check holds every current
    // signature to at most 40 characters.
    ASSERT_NE(list_signature32[lt], nullptr);
    ASSERT_NE(old_list_signatures[lt], nullptr);
    EXPECT_LE(std::string(list_signature32[lt]).size(), 40u);
  }
}

TEST(ListTypeTable, OldSignatures) {
  EXPECT_STREQ(old_list_signatures[0], "Word Lister");
  EXPECT_STREQ(old_list_signatures[2], "Salienta Database (v. 2)");
  EXPECT_STREQ(old_list_signatures[20], "Ratio Stats List");
  EXPECT_STREQ(old_list_signatures[22], " Text List");
  EXPECT_STREQ(old_list_signatures[23], "Tallyo Index List");
  // From type 24 on there is no older signature, and each entry must be the empty string.
  for (int lt = 24; lt < kListTypeCount; ++lt) EXPECT_STREQ(old_list_signatures[lt], "");
}

TEST(ListTypeTable, ListSignatureDropsTrailing32Only) {
  // Only a trailing "32" is removed. "Notes" and "lt_bol8" come back unchanged, type 22 keeps its
  // leading space, and an empty signature stays empty.
  EXPECT_EQ(U8(ListSignature(lt_relationship_list)), "Mutual Information List");
  EXPECT_EQ(U8(ListSignature(lt_notes)), "Notes");
  EXPECT_EQ(U8(ListSignature(lt_aligner_plaintext_list)), " Text List");
  EXPECT_EQ(U8(ListSignature(lt_none_in_use)), "");
  EXPECT_EQ(U8(ListSignature(lt_sorting)), "lt_bol8");
}

TEST(Extensions, ListTypeFromFileExt) {
  struct Case {
    const char16_t* ext;
    int lt;
  };
  // Lookup ignores case (".MUT", ".SYX"), and several extensions share a type: .stats, .stat, .t
  // and .markup all give 23. An empty, unknown or dotless extension gives 34.
  const Case cases[] = {
      {u".MUT", 28}, {u".dcl", 4}, {u".srt", 22}, {u".lst", 0}, {u".stats", 23},
      {u".stat", 23}, {u".t", 23}, {u".markup", 23}, {u".base_index", 30}, {u".base", 30},
      {u".base_pairs", 30}, {u".lnx", 10}, {u".SYX", 33}, {u".slx", 1}, {u".sdx", 2},
      {u".vwr", 29}, {u".txt", 22}, {u".ali", 21}, {u"", 34}, {u".doc", 34}, {u"lst", 34},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.ext));
    EXPECT_EQ(ListTypeFromFileExt(c.ext), c.lt);
  }
}

TEST(Extensions, ToolTypeFromFileExt) {
  struct Case {
    const char16_t* ext;
    int tool;
  };
  // Tool lookup is not list lookup followed by ToolTypeFromListType. ".base_index" gives list type
  // 30, owned by tool 7, yet tool 20 here, while ".base_index_bv" gives 7. An empty extension also
  // gives 20.
  const Case cases[] = {
      {u".LNX", 1}, {u".base_pairs", 7}, {u".base_index_bv", 7}, {u".base_index", 20},
      {u".stats", 20}, {u".markup", 20}, {u".sdx", 2}, {u".tokens", 0}, {u".dcl", 0},
      {u".mut", 0}, {u".txt", 11}, {u".syx", 3}, {u"", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.ext));
    EXPECT_EQ(ToolTypeFromFileExt(c.ext), c.tool);
  }
}

TEST(Extensions, OtherMappings) {
  // The extensions are joined by semicolons with no trailing separator.
  EXPECT_EQ(U8(ZVFileExtensions()),
            ".lst;.slx;.sdx;.lnx;.ali;.tokens;.mut;.vwr;.base_pairs;.syx;.types;.base_index_bv");
  EXPECT_EQ(U8(DotlessDefaultExtFromListType(lt_brevant_list)), "base_pairs");
  EXPECT_EQ(U8(DotlessDefaultExtFromListType(lt_notes)), "");
  // CorrectedDefaultExt leaves a bare dot and a dotless text as they are.
  EXPECT_EQ(U8(CorrectedDefaultExt(u".")), ".");
  EXPECT_EQ(U8(CorrectedDefaultExt(u"ab")), "ab");
  EXPECT_EQ(U8(DefaultExtFromSaveASFormat(as_Excel_spreadsheet, lt_word_list)), ".xls");
  EXPECT_EQ(U8(DefaultExtFromSaveASFormat(as_default_for_list, lt_keyword_list)), ".slx");
  // IsLikeTallyo leaves out the word list itself, which IsOrIsLikeTallyo takes in.
  EXPECT_FALSE(IsLikeTallyo(lt_word_list));
  EXPECT_TRUE(IsOrIsLikeTallyo(lt_word_list));
  EXPECT_TRUE(IsLikeTallyo(lt_wordlist_index_list));
  EXPECT_FALSE(IsOrIsLikeTallyo(lt_concordance_list));
}

TEST(Extensions, ListTypeFromGridAlternatives) {
  // Entry g is the list type expected for grid alternative g. Many alternatives map to 25, the
  // unnamed type owned by tool 4.
  const int expected[30] = {10, 13, 12, 14, 5, 0,  0,  0,  19, 17, 20, 1,  2,  15, 25,
                            16, 11, 18, 29, 21, 25, 28, 0,  25, 33, 25, 25, 25, 25, 25};
  for (int g = 0; g < 30; ++g) {
    SCOPED_TRACE(g);
    EXPECT_EQ(ListTypeFromGridAlternatives(static_cast<grid_alternatives>(g)), expected[g]);
  }
}

}  // namespace
}  // namespace zv
