// Search-item lists read from a stream (then written and read back) and from a word file,
// the typed lines of a tool's search box, and the simple search lists of word files with
// and without "word = count" pieces.

#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/exception.h"
#include "runtime/collections/search_lists.h"
#include "runtime/search/search_items.h"

namespace {

// Reads a list from the input, saves it, and reads the saved form back. If that second read fails
// or gives a different count, std::abort stops the run, and the fuzzer reports it as a finding.
// Only input that the first read accepts goes on to the round trip and the two later calls.
void Stream(zv::fuzz::Input& in) {
  zv::platform::TMemoryStream stream;
  zv::fuzz::Fill(stream, in.Rest());
  zv::TSearchWordItems items;
  if (!items.ReadFromStream(stream)) return;
  zv::platform::TMemoryStream out;
  if (!items.SaveToStream(out)) return;
  out.SetPosition(0);
  zv::TSearchWordItems again;
  if (!again.ReadFromStream(out) || again.Count() != items.Count()) std::abort();
  items.AllTypedSearchWordsAsOne(true);
  items.ComputePlainSearchWords();
}

void WordFile(zv::fuzz::Input& in, bool search_words, bool equals) {
  // The static scratch file is shared by every run in the process. Each call rewrites it with the
  // new bytes and loads it again by the name that Write returns.
  static zv::fuzz::ScratchFile file;
  const zv::UnicodeString& name = file.Write(in.Rest());
  if (search_words) {
    zv::TSearchWordItems items(zv::Global_Blank_ignoreTags, 0x0409, equals);
    items.LoadFromFile(name, 0);
    // Moves each of the first eight items, at most, to the top in turn. Each move shifts the items
    // after it, so later moves act on a list already changed.
    for (int32_t i = 0; i < items.Count() && i < 8; ++i) items.MoveToTop(i);
    items.ComputePlainSearchWords();
  } else {
    zv::TSimpleSearchSettings settings;
    zv::DefaultSimpleSearchSettings(settings);
    zv::TSimpleSearchlist list(settings);
    list.LoadFromFile(name, equals);
    list.AsText(u"/");
  }
}

// The first piece of the input is the typed line. The rest is inserted at the top, and the line is
// then looked up among the items.
void TypedLine(zv::fuzz::Input& in, bool split) {
  zv::TSearchWordItems items(zv::Global_Blank_ignoreTags, 0x0409, split);
  const zv::UnicodeString line = in.Utf16(200);
  items.AddedSearchWords(line);
  items.InsertSearchWordsAtTop(in.RestUtf16(), false);
  items.TypeInIndexOf(line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::fuzz::Input in(data, size);
  const uint8_t mode = in.Byte();
  try {
    // The low two bits of the first byte pick the routine, and bit 2 sets the equals or split
    // flag. For example, mode 5 gives 5 % 4 = 1 and 5 & 4 = 4, so WordFile runs with search_words
    // and equals both true.
    switch (mode % 4) {
      case 0: Stream(in); break;
      case 1: WordFile(in, true, (mode & 4) != 0); break;
      case 2: WordFile(in, false, (mode & 4) != 0); break;
      default: TypedLine(in, (mode & 4) != 0); break;
    }
  } catch (const zv::Exception&) {
  }
  return 0;
}
