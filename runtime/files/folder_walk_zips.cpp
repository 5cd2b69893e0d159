/*
 * Splits combined names such as "/d/x.zip/docs/a.txt" into an archive path and an entry name, and
 * reads entries out of zip archives as text. ArchiveEnd finds where the archive part ends by
 * testing each ".zip/" prefix against the file system, and the name helpers and
 * ContentsOfFileWithinZipFile build on it. The number-based functions take the 1-based
 * Number_Within_Zip that the walk records, and DecodeEntryText turns an entry's bytes into UTF-16
 * for both readers.
 */
#include "runtime/files/folder_walk_zips.h"

#include "platform/archive.h"
#include "platform/exception.h"
#include "platform/files.h"
#include "platform/temp_files.h"
#include "platform/text_file.h"
#include "platform/utf16.h"
#include "runtime/core/search_globals.h"
#include "runtime/text/encodings.h"

namespace zv {

namespace {

namespace zp = zv::platform;

// Only ASCII capitals are folded, which is enough for the ".zip" tests here.
UnicodeString Lower(UnicodeString s) {
  for (char16_t& c : s)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return s;
}

// Where the archive part of a combined name ends (just after its ".zip"), or npos.
size_t ArchiveEnd(const UnicodeString& name) {
  const UnicodeString lower = Lower(name);
  size_t first = UnicodeString::npos;
  // Each ".zip/" is tried in turn: for "/a/b.zip/c.zip/d.txt" where "/a/b.zip" is a folder, the
  // first prefix is not a regular file and "/a/b.zip/c.zip" is taken instead; when no prefix
  // exists as a file, the first position is returned.
  for (size_t at = lower.find(u".zip/"); at != UnicodeString::npos; at = lower.find(u".zip/", at + 1)) {
    const size_t end = at + 4;
    if (first == UnicodeString::npos) first = end;
    if (zp::IsRegularFile(name.substr(0, end))) return end;
  }
  return first;
}

UnicodeString DecodeEntryText(const std::string& bytes) {
  zp::DecodedText decoded = zp::DecodeTextBytes(bytes);
  // Bytes with no BOM that the decoder takes for ANSI but that are well-formed UTF-8 are read as
  // UTF-8.
  if (!decoded.had_bom && decoded.encoding == zp::TextEncoding::kAnsi && IsWellFormedUtf8(bytes))
    return Utf8ToUtf16(bytes);
  return std::move(decoded.text);
}

}  // namespace

bool IsZipExtension(const UnicodeString& ext) { return Lower(ext) == u".zip"; }

bool IsAZipFile(const UnicodeString& name) {
  const size_t slash = name.rfind(u'/');
  const size_t dot = name.rfind(u'.');
  if (dot == UnicodeString::npos || (slash != UnicodeString::npos && dot < slash)) return false;
  return IsZipExtension(name.substr(dot));
}

bool IsWithinAZipFile(const UnicodeString& name) {
  // A name that exists as a file is never inside an archive, even when it contains ".zip/".
  if (zp::FileExists(name)) return false;
  return Lower(name).find(u".zip/") != UnicodeString::npos;
}

UnicodeString ZipFileFullFileName(const UnicodeString& name) {
  const size_t end = ArchiveEnd(name);
  return end == UnicodeString::npos ? UnicodeString() : name.substr(0, end);
}

UnicodeString ZipFileWantedFileNameWithin(const UnicodeString& name) {
  const size_t end = ArchiveEnd(name);
  // end + 1 skips the slash that follows ".zip".
  return end == UnicodeString::npos ? UnicodeString() : name.substr(end + 1);
}

void ContentsOfFileWithinZipFile(const UnicodeString& combined_name, UnicodeString& s) {
  s.clear();
  const UnicodeString archive_name = ZipFileFullFileName(combined_name);
  const UnicodeString entry = ZipFileWantedFileNameWithin(combined_name);
  zp::ZipArchive archive(archive_name);
  const int index = archive.FindEntry(entry);
  // A missing entry raises, with s already cleared.
  if (index < 0) throw Exception(u"No entry " + entry + u" in archive " + archive_name);
  s = DecodeEntryText(archive.Extract(index));
}

void ContentsOfFileWithinZipFile(const UnicodeString& zip_file_name, int32_t n, UnicodeString& s) {
  s.clear();
  zp::ZipArchive archive(zip_file_name);
  // n counts from 1, and an n out of range leaves s empty; this overload answers the entry's name,
  // not its text.
  if (n >= 1 && n <= archive.Count()) s = archive.Entry(n - 1).name;
}

void OpenedAZipFileToTempDir(const UnicodeString& zip_file_name, int32_t n, UnicodeString& name) {
  name.clear();
  zp::ZipArchive archive(zip_file_name);
  if (n < 1 || n > archive.Count()) return;
  const UnicodeString text = DecodeEntryText(archive.Extract(n - 1));
  // Lines end in CR LF, the last one too, whatever they ended in inside the archive.
  UnicodeString lines;
  lines.reserve(text.size() + 2);
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find_first_of(u"\r\n", i);
    if (end == UnicodeString::npos) end = text.size();
    lines.append(text, i, end - i);
    lines += u"\r\n";
    // A CR followed by LF counts as one line end, and a lone CR or LF is one as well, so "a\r\rb"
    // gives three lines.
    if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ++end;
    i = end + 1;
  }
  // my_temp_path, when set, is used instead of the system's temporary folder.
  UnicodeString folder = my_temp_path.empty() ? zp::TempDirectory() : my_temp_path;
  if (folder.back() != u'/') folder += u'/';
  // The text is written as UTF-16LE, and name receives the new file's path.
  name = zp::WriteNewPrivateFile(folder, u"tempzip-", u".txt",
                                 zp::EncodeText(lines, zp::TextEncoding::kUtf16LE, true));
}

}  // namespace zv
