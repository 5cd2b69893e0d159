// TStringList loading (byte-order marks, line breaks, the ANSI fallback) into sorted and
// unsorted lists under each duplicates policy, and delimited text split with any
// delimiter and quote, strict or not, then joined and split again.

#include <cstdint>

#include "fuzz_support.h"
#include "platform/exception.h"
#include "platform/streams.h"
#include "platform/string_list.h"

namespace {

using zv::platform::TStringList;

void Load(zv::fuzz::Input& in) {
  TStringList list;
  const uint8_t mode = in.Byte();
  list.SetSorted((mode & 1) != 0);
  list.SetCaseSensitive((mode & 2) != 0);
  list.SetDuplicates(static_cast<zv::platform::TDuplicates>((mode >> 2) % 3));
  try {
    if ((mode & 0x20) != 0) {
      zv::platform::TMemoryStream stream;
      const std::string_view rest = in.Rest();
      stream.WriteBuffer(rest.data(), static_cast<int64_t>(rest.size()));
      stream.SetPosition(0);
      list.LoadFromStream(stream);
    } else {
      list.LoadFromText(in.Rest());
    }
  } catch (const zv::Exception&) {
    return;  // dupError met a duplicate
  }
  int index = 0;
  for (int i = 0; i < list.Count() && i < 32; ++i) {
    list.Find(list[i], index);
    list.IndexOf(list[i]);
    list.Names(i);
    list.ValueFromIndex(i);
  }
  zv::platform::TMemoryStream out;
  list.SaveToStream(out);
  TStringList again;
  again.SetText(list.Text());
}

void Delimited(zv::fuzz::Input& in) {
  TStringList list;
  const uint8_t mode = in.Byte();
  const bool strict = (mode & 1) != 0;
  list.SetStrictDelimiter(strict);
  list.SetDelimiter(static_cast<char16_t>(in.Byte()));
  list.SetQuoteChar(static_cast<char16_t>(in.Byte()));
  const bool comma = (mode & 2) != 0;
  const zv::UnicodeString text = in.RestUtf16();
  if (comma) {
    list.SetCommaText(text);
  } else {
    list.SetDelimitedText(text);
  }
  TStringList again;
  again.SetStrictDelimiter(strict);
  again.SetDelimiter(list.Delimiter());
  again.SetQuoteChar(list.QuoteChar());
  again.SetDelimitedText(list.DelimitedText());
  again.SetCommaText(list.CommaText());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::fuzz::Input in(data, size);
  if (in.Flag()) {
    Delimited(in);
  } else {
    Load(in);
  }
  return 0;
}
