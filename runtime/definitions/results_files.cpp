/*
 * Recognises stored files by their leading bytes. The check signature of current files pairs a
 * per-tool number with a list-type text; older files start with a length-prefixed text; batch zips
 * carry a list type's extension in their archive comment. Each test first resets the record's list
 * type and fills it only on a match. ReadHeader reads without raising, while the zip test lets an
 * unreadable archive raise.
 */
#include "runtime/definitions/results_files.h"

#include <exception>

#include "platform/archive.h"
#include "platform/code_pages.h"
#include "platform/files.h"

namespace zv {

namespace {

// Reads the first `n` bytes of a regular file that is longer than `n` bytes. False, without
// raising, for a missing file, a folder, a device or pipe (which could block), a file not
// longer than `n` bytes, or a failing read.
bool ReadHeader(const UnicodeString& path, void* out, int64_t n) {
  try {
    if (!platform::IsRegularFile(path)) return false;
    // A file of exactly n bytes is refused too: it must be longer than the header.
    if (platform::FileSizeOf(path) <= n) return false;
    platform::TFileStream file(path, platform::fmOpenRead);
    return file.Read(out, n) == n;
  } catch (const std::exception&) {
    return false;
  }
}

bool ReadCheckSignature(const UnicodeString& path, TCheckSignature& sig) {
  return ReadHeader(path, &sig, kCheckSignatureSize);
}

bool ValidTool(tool_type tool) { return tool < kToolTypeCount; }

}  // namespace

list_type DiskFileType(const TCheckSignature& sig) {
  std::string_view text;
  // A text that cannot be got names no list type.
  if (!sig.type_of_data.Get(text)) return lt_none_in_use;
  // lt_sorting's text is never tried.
  for (int lt = 0; lt < lt_sorting; ++lt) {
    if (text == list_signature32[lt]) return static_cast<list_type>(lt);
  }
  // A text outside the table can still name the keyword database list.
  if (text == "Salienta Database (v. 2)32") return lt_KW_database_list;
  return lt_none_in_use;
}

bool DiskSignatureISOKForToolAndList(TCheckSignature& sig, tool_type tool, list_type lt,
                                     platform::TStream& stream, TWriteOrRead mode) {
  if (!ValidTool(tool) || lt >= kListTypeCount) return false;
  // Reading fills sig from the stream and checks it; writing fills sig for the tool and list and
  // writes it.
  if (mode == reading) {
    if (stream.Read(&sig, kCheckSignatureSize) != kCheckSignatureSize) return false;
    return sig.signature == CurrentSignature[tool] &&
           sig.type_of_data.Equals(list_signature32[lt]);
  }
  sig.signature = CurrentSignature[tool];
  sig.type_of_data.Set(list_signature32[lt]);
  return stream.Write(&sig, kCheckSignatureSize) == kCheckSignatureSize;
}

bool IsAZentrova32BitFileForTool(TZVStored_File_rec& rec, tool_type tool) {
  rec.ListType = lt_none_in_use;
  TCheckSignature sig;
  if (!ValidTool(tool) || !ReadCheckSignature(rec.filename, sig)) return false;
  if (sig.signature != CurrentSignature[tool]) return false;
  rec.ListType = DiskFileType(sig);
  // The signature matches the tool, but only list types below lt_sorting count as a current file.
  return rec.ListType < lt_sorting;
}

bool IsAZentrova32BitFile(TZVStored_File_rec& rec) {
  return IsAZentrova32BitFileForTool(rec, current_tool_var);
}

bool WasAZentrova32BitFile(TZVStored_File_rec& rec) {
  rec.ListType = lt_none_in_use;
  TCheckSignature sig;
  if (!ReadCheckSignature(rec.filename, sig)) return false;
  const int32_t current = ValidTool(current_tool_var) ? CurrentSignature[current_tool_var]
                                                      : CurrentSignature[tt_none];
  // A file with the current signature answers false here, yet ListType is still set.
  if (sig.signature == current) {
    rec.ListType = DiskFileType(sig);
    return false;
  }
  // Only signatures from 35 up to below the current one count.
  if (sig.signature < 35 || sig.signature > current) return false;
  rec.ListType = DiskFileType(sig);
  return rec.ListType < lt_sorting;
}

tool_type WhichToolsZentrova32BitFile(TZVStored_File_rec& rec) {
  rec.ListType = lt_none_in_use;
  TCheckSignature sig;
  if (!ReadCheckSignature(rec.filename, sig)) return tt_none;
  // The first tool below tt_none whose current signature equals the file's wins.
  for (int tool = 0; tool < tt_none; ++tool) {
    if (CurrentSignature[tool] == sig.signature) {
      rec.ListType = DiskFileType(sig);
      return static_cast<tool_type>(tool);
    }
  }
  return tt_none;
}

bool IsAnOldZentrovaFile(TZVStored_File_rec& rec) {
  rec.ListType = lt_none_in_use;
  constexpr int kHeader = 41;
  unsigned char header[kHeader];
  if (!ReadHeader(rec.filename, header, kHeader)) return false;
  const size_t length = header[0];
  // A zero second byte moves the text start to 2; e.g. bytes 10, 0 give length 10 from offset 2,
  // and the length must then be at most 39.
  const size_t start = header[1] == 0 ? 2 : 1;
  // A length byte claiming more than the header holds behind it names no signature.
  if (length > kHeader - start) return false;
  size_t end = start;
  while (end < kHeader && header[end] != 0) ++end;
  // Cut or extended to exactly `length` characters; the extension (zeros) never equals a
  // character of a signature.
  std::string text(reinterpret_cast<const char*>(header + start), end - start);
  // E.g. length 5 over "abc" followed by a zero gives "abc" plus two zeros.
  text.resize(length, '\0');
  for (int lt = 0; lt < kListTypeCount; ++lt) {
    if (text == old_list_signatures[lt]) {
      rec.ListType = static_cast<list_type>(lt);
      return true;
    }
  }
  return false;
}

bool IsABatchZipFileForListType(TZVStored_File_rec& rec) {
  rec.Number_within_Zipfile = 0;
  rec.ListType = lt_none_in_use;
  if (!platform::FileExists(rec.filename)) return false;
  // Anything but a readable zip archive raises here, to the caller.
  const platform::ZipArchive archive(rec.filename);
  const UnicodeString comment =
      platform::AnsiToUnicode(archive.Comment(), platform::kCpAcp);
  const std::u16string_view prefix = kBatchZipCommentPrefix;
  // The archive must hold an entry, and the comment must be longer than the prefix and start with
  // it.
  if (archive.Count() < 1 || comment.size() <= prefix.size() ||
      std::u16string_view(comment).substr(0, prefix.size()) != prefix) {
    return false;
  }
  const std::u16string_view ext = std::u16string_view(comment).substr(prefix.size());
  for (int lt = 0; lt < kListTypeCount; ++lt) {
    if (ext == DefaultExtFromListType(static_cast<list_type>(lt))) {
      rec.ListType = static_cast<list_type>(lt);
      rec.Number_within_Zipfile = archive.Count();
      break;
    }
  }
  // A matching prefix answers true even when no extension matched, leaving ListType lt_none_in_use
  // and the count 0.
  return true;
}

}  // namespace zv
