/*
 * Holds an ini file as a list of sections, each a list of lines, plus a preamble for the lines
 * before the first section. The constructor loads the text through Parse. Reads and writes find
 * sections and keys with a case-insensitive ordinal match, and writes change only the in-memory
 * lines and set modified_. UpdateFile renders everything back with CRLF line ends and hands the
 * bytes to a stream that is committed at the end.
 */
#include "platform/ini_file.h"

#include "platform/collation.h"
#include "platform/exception.h"
#include "platform/files.h"
#include "platform/formatting.h"
#include "platform/streams.h"
#include "platform/string_list.h"

namespace zv::platform {

namespace {

// Section and key names are matched with an ordinal, case-insensitive compare.
bool SameName(std::u16string_view a, std::u16string_view b) {
  return CompareOrdinalIgnoreCase(a, b) == 0;
}

// Strips only spaces and tabs; other whitespace stays part of the text.
std::u16string_view Trim(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == u' ' || s[b] == u'\t')) ++b;
  while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t')) --e;
  return s.substr(b, e - b);
}

}  // namespace

// A missing file leaves encoding_ at its UTF-8 default. A file without a byte-order mark is marked
// ANSI, so UpdateFile writes it back with no mark.
TMemIniFile::TMemIniFile(const UnicodeString& path) : path_(path) {
  if (path_.empty() || !FileExists(path_)) return;
  DecodedText decoded = ReadTextFile(path_);
  encoding_ = decoded.had_bom ? decoded.encoding : TextEncoding::kAnsi;
  Parse(decoded.text);
}

TMemIniFile::~TMemIniFile() = default;

// Replaces all content. CR, LF and CRLF each end one line, so "a\r\nb" gives the two lines "a" and
// "b".
void TMemIniFile::Parse(std::u16string_view text) {
  preamble_.clear();
  sections_.clear();
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of(u"\r\n", pos);
    if (end == std::u16string_view::npos) end = text.size();
    const std::u16string_view raw = text.substr(pos, end - pos);
    pos = end;
    if (pos < text.size() && text[pos] == u'\r') {
      ++pos;
      if (pos < text.size() && text[pos] == u'\n') ++pos;
    } else if (pos < text.size()) {
      ++pos;  // LF
    }
    const std::u16string_view line = Trim(raw);
    // The target is the last section seen so far, or the preamble before any header.
    std::vector<Line>& target = sections_.empty() ? preamble_ : sections_.back().lines;
    // "[ Main ]" becomes the section "Main". A repeated header adds a second Section, and lookups
    // only ever reach the first one.
    if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
      sections_.push_back(Section{UnicodeString(Trim(line.substr(1, line.size() - 2))), {}});
      continue;
    }
    const size_t eq = line.find(u'=');
    // Blank lines are dropped. Comments, lines without '=', and lines that start with '=' are kept
    // as non-value lines holding their trimmed text.
    if (line.empty() || line[0] == u';' || line[0] == u'#' || eq == std::u16string_view::npos ||
        eq == 0) {
      if (!line.empty()) target.push_back(Line{UnicodeString(), UnicodeString(line), false});
      continue;
    }
    // The key is trimmed, but the value keeps its leading spaces, since only the whole line was
    // trimmed: "a = b " gives the key "a" and the value " b".
    target.push_back(
        Line{UnicodeString(Trim(line.substr(0, eq))), UnicodeString(line.substr(eq + 1)), true});
  }
}

// Rebuilds the file text with CRLF after each line, emitting the key and '=' only for value lines.
UnicodeString TMemIniFile::Render() const {
  UnicodeString out;
  auto put_lines = [&out](const std::vector<Line>& lines) {
    for (const Line& l : lines) {
      if (l.is_value) {
        out += l.key;
        out += u'=';
      }
      out += l.value;
      out += u"\r\n";
    }
  };
  put_lines(preamble_);
  for (size_t i = 0; i < sections_.size(); ++i) {
    // A blank line goes before every section except the first one when there is no preamble. This
    // is the only place blank lines reappear, since Parse drops them.
    if (i > 0 || !preamble_.empty()) out += u"\r\n";
    out += u'[';
    out += sections_[i].name;
    out += u"]\r\n";
    put_lines(sections_[i].lines);
  }
  return out;
}

const TMemIniFile::Section* TMemIniFile::FindSection(std::u16string_view name) const {
  for (const Section& s : sections_)
    if (SameName(s.name, name)) return &s;
  return nullptr;
}

TMemIniFile::Section* TMemIniFile::FindSection(std::u16string_view name) {
  for (Section& s : sections_)
    if (SameName(s.name, name)) return &s;
  return nullptr;
}

const TMemIniFile::Line* TMemIniFile::FindKey(const Section& s, std::u16string_view key) {
  for (const Line& l : s.lines)
    if (l.is_value && SameName(l.key, key)) return &l;
  return nullptr;
}

// Uses the first matching section and the first matching key. A key with an empty value gives "",
// not def.
UnicodeString TMemIniFile::ReadString(std::u16string_view section, std::u16string_view ident,
                                      std::u16string_view def) const {
  const Section* s = FindSection(section);
  const Line* l = s ? FindKey(*s, ident) : nullptr;
  return l ? l->value : UnicodeString(def);
}

// A missing section is appended at the end, and a missing key at the end of its section. modified_
// is set even when the value does not change.
void TMemIniFile::WriteString(std::u16string_view section, std::u16string_view ident,
                              std::u16string_view value) {
  Section* s = FindSection(section);
  if (!s) {
    sections_.push_back(Section{UnicodeString(section), {}});
    s = &sections_.back();
  }
  modified_ = true;
  for (Line& l : s->lines) {
    if (l.is_value && SameName(l.key, ident)) {
      l.value = UnicodeString(value);
      return;
    }
  }
  s->lines.push_back(Line{UnicodeString(ident), UnicodeString(value), true});
}

// Decimal or $hex text is accepted: "$FF" gives 255, while "3000000000" is out of int32 range and
// gives def.
int32_t TMemIniFile::ReadInteger(std::u16string_view section, std::u16string_view ident,
                                 int32_t def) const {
  int64_t v;
  if (!TryStrToInt(ReadString(section, ident, u""), v) || v < INT32_MIN || v > INT32_MAX)
    return def;
  return static_cast<int32_t>(v);
}

void TMemIniFile::WriteInteger(std::u16string_view section, std::u16string_view ident,
                               int32_t value) {
  WriteString(section, ident, IntToStr(value));
}

// Invariant settings keep the file's number text the same in every locale.
double TMemIniFile::ReadFloat(std::u16string_view section, std::u16string_view ident,
                              double def) const {
  return StrToFloatDef(ReadString(section, ident, u""), def, InvariantFormatSettings());
}

void TMemIniFile::WriteFloat(std::u16string_view section, std::u16string_view ident,
                             double value) {
  WriteString(section, ident, FloatToStr(value, InvariantFormatSettings()));
}

// Goes through ReadInteger: "2" reads as true, and "yes" fails to parse, so it gives def.
bool TMemIniFile::ReadBool(std::u16string_view section, std::u16string_view ident,
                           bool def) const {
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(std::u16string_view section, std::u16string_view ident,
                            bool value) {
  WriteString(section, ident, value ? u"1" : u"0");
}

bool TMemIniFile::SectionExists(std::u16string_view section) const {
  return FindSection(section) != nullptr;
}

bool TMemIniFile::ValueExists(std::u16string_view section, std::u16string_view ident) const {
  const Section* s = FindSection(section);
  return s && FindKey(*s, ident);
}

void TMemIniFile::ReadSections(TStringList& out) const {
  out.Clear();
  for (const Section& s : sections_) out.Add(s.name);
}

void TMemIniFile::ReadSection(std::u16string_view section, TStringList& idents) const {
  idents.Clear();
  if (const Section* s = FindSection(section))
    for (const Line& l : s->lines)
      if (l.is_value) idents.Add(l.key);
}

void TMemIniFile::ReadSectionValues(std::u16string_view section, TStringList& out) const {
  out.Clear();
  if (const Section* s = FindSection(section))
    for (const Line& l : s->lines)
      if (l.is_value) out.Add(l.key + u"=" + l.value);
}

// Removes only the first section with that name. If none matches, modified_ is left as it was.
void TMemIniFile::EraseSection(std::u16string_view section) {
  for (auto it = sections_.begin(); it != sections_.end(); ++it) {
    if (SameName(it->name, section)) {
      sections_.erase(it);
      modified_ = true;
      return;
    }
  }
}

// Removes only the first matching value line. A missing section or key changes nothing.
void TMemIniFile::DeleteKey(std::u16string_view section, std::u16string_view ident) {
  Section* s = FindSection(section);
  if (!s) return;
  for (auto it = s->lines.begin(); it != s->lines.end(); ++it) {
    if (it->is_value && SameName(it->key, ident)) {
      s->lines.erase(it);
      modified_ = true;
      return;
    }
  }
}

// Marks the file modified even when it was already empty.
void TMemIniFile::Clear() {
  preamble_.clear();
  sections_.clear();
  modified_ = true;
}

void TMemIniFile::GetStrings(TStringList& out) const { out.SetText(Render()); }

// The list's text is parsed exactly as file content would be, replacing everything held.
void TMemIniFile::SetStrings(const TStringList& lines) {
  Parse(lines.Text());
  modified_ = true;
}

// A byte-order mark is written exactly when the encoding is not ANSI. modified_ is cleared only
// after Commit returns, so a failed write leaves it set.
void TMemIniFile::UpdateFile() {
  const bool bom = encoding_ != TextEncoding::kAnsi;
  const std::string bytes = EncodeText(Render(), encoding_, bom);
  TSafeFileStream out(path_);
  out.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  out.Commit();
  modified_ = false;
}

}  // namespace zv::platform
