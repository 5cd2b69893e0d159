#pragma once
// Telling a results file on disk apart: the signature header that starts every current
// results file, the record that describes a file and receives what it was recognised as,
// and the checks for each generation (current files by their signature number, earlier
// 32-bit files by an older number, the oldest files by their leading text, batch zip
// archives by their comment). The checks read only the fixed header of a file and never
// raise for a missing, short, locked or unreadable file; only the batch-archive check
// raises, when the file is there but is no zip archive.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/export.h"
#include "platform/streams.h"
#include "platform/types.h"
#include "runtime/definitions/tools_and_lists.h"

namespace zv {

// The header of a current results file, stored raw (57 bytes, little-endian):
//   0  int32  signature     the writing tool's CurrentSignature
//   4  int32  infosize      set by the writing tool, not interpreted here
//   8  int32  save_height   window height at saving
//  12  int32  save_width    window width at saving
//  16  uint8  type_of_data  length of the text that follows (0-40)
//  17  40     type_of_data  8-bit signature text of the list type; bytes past the length
//                           are undefined
#pragma pack(push, 1)
struct TSignatureText40 {
  uint8_t length;
  char chars[40];

  // False when the length byte claims more than the 40 bytes behind it; otherwise the
  // text in `out`.
  bool Get(std::string_view& out) const {
    if (length > sizeof chars) return false;
    out = std::string_view(chars, length);
    return true;
  }
  // Stores `text` cut to 40 characters; the bytes behind it are cleared.
  void Set(std::string_view text) {
    const size_t n = text.size() < sizeof chars ? text.size() : sizeof chars;
    std::memset(chars, 0, sizeof chars);
    std::memcpy(chars, text.data(), n);
    length = static_cast<uint8_t>(n);
  }
  bool Equals(std::string_view text) const {
    std::string_view mine;
    return Get(mine) && mine == text;
  }
};

struct TCheckSignature {
  int32_t signature;
  int32_t infosize;
  int32_t save_height;
  int32_t save_width;
  TSignatureText40 type_of_data;
};
#pragma pack(pop)

static_assert(sizeof(TSignatureText40) == 41);
static_assert(sizeof(TCheckSignature) == 57);
static_assert(offsetof(TCheckSignature, signature) == 0);
static_assert(offsetof(TCheckSignature, infosize) == 4);
static_assert(offsetof(TCheckSignature, save_height) == 8);
static_assert(offsetof(TCheckSignature, save_width) == 12);
static_assert(offsetof(TCheckSignature, type_of_data) == 16);
static_assert(offsetof(TCheckSignature, type_of_data) + offsetof(TSignatureText40, chars) == 17);

inline constexpr int kCheckSignatureSize = sizeof(TCheckSignature);

// A results file on disk and what the checks made of it.
struct TZVStored_File_rec {
  UnicodeString filename;           // full path
  bool OldModified = false;
  int32_t Number_within_Zipfile = 0;  // for a batch archive: its number of entries
  list_type ListType = lt_none_in_use;
};

struct TZVTestFileReadRec {
  UnicodeString filename;
  list_type ListType = lt_none_in_use;
};

enum TWriteOrRead : uint8_t {
  writing = 0,
  reading = 1,
};

// The list type whose signature text (types 0-41, first equal one, case-sensitive) the
// header carries; "Salienta Database (v. 2)32" gives type 2; anything else, and a length
// byte above 40, gives lt_none_in_use.
ZV_EXPORT list_type DiskFileType(const TCheckSignature& sig);

// Reading: reads 57 bytes from the stream's position into `sig` and answers whether all
// were read and the header is the current one of `tool` for list type `lt`.
// Writing: fills `signature` and `type_of_data` for `tool` and `lt` (the other fields as
// the caller set them) and answers whether the stream took all 57 bytes.
// Stream errors other than a short read or write reach the caller.
ZV_EXPORT bool DiskSignatureISOKForToolAndList(TCheckSignature& sig, tool_type tool,
                                               list_type lt, platform::TStream& stream,
                                               TWriteOrRead mode);

// Each check sets rec.ListType to lt_none_in_use first and answers false for a file that
// does not exist, is a folder or cannot be read.

// A current results file of `tool` (longer than the 57-byte header, signature equal to the
// tool's CurrentSignature): ListType from DiskFileType; true when it is below 42.
ZV_EXPORT bool IsAZentrova32BitFileForTool(TZVStored_File_rec& rec, tool_type tool);
// The same for the running tool (current_tool_var).
ZV_EXPORT bool IsAZentrova32BitFile(TZVStored_File_rec& rec);
// A results file of an earlier 32-bit generation: signature at least 35 and below the
// running tool's CurrentSignature. A current file gets its ListType but answers false.
ZV_EXPORT bool WasAZentrova32BitFile(TZVStored_File_rec& rec);
// The lowest tool 0-20 whose CurrentSignature the file carries (ListType set); tt_none
// when none does or the file cannot be read.
ZV_EXPORT tool_type WhichToolsZentrova32BitFile(TZVStored_File_rec& rec);
// A file of the oldest generation (longer than 41 bytes) whose leading counted text is one
// of old_list_signatures; ListType is that entry's index.
ZV_EXPORT bool IsAnOldZentrovaFile(TZVStored_File_rec& rec);
// A zip archive whose comment is "Zentrova Batch file " followed by a list type's default
// extension and which holds at least one entry. Sets Number_within_Zipfile to 0 and
// ListType to lt_none_in_use first; on a recognised extension ListType becomes that type
// and Number_within_Zipfile the entry count. A matching prefix with an unknown extension
// still answers true. Raises zv::Exception when the file exists but is no readable zip
// archive; a missing file answers false.
ZV_EXPORT bool IsABatchZipFileForListType(TZVStored_File_rec& rec);

// The prefix of the comment of a batch archive.
inline constexpr char16_t kBatchZipCommentPrefix[] = u"Zentrova Batch file ";

}  // namespace zv
