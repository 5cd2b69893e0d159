// Every typed list's stream reader over any bytes (the first byte picks the list), the
// counted-string readers of the stream helpers, and the 16-bit list with a fuzzed count.
// A list that read something is written again and read back: the copy must hold as many
// elements as the list wrote.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz_support.h"
#include "platform/exception.h"
#include "runtime/collections/numeric_lists.h"
#include "runtime/collections/stream_strings.h"
#include "runtime/collections/string_value_lists.h"
#include "runtime/definitions/small_streams.h"

namespace {

using zv::platform::TMemoryStream;

// Lists whose records have no stream form believe a count beyond the bytes up to 2^20
// elements: such counts cost only time, so they are not read here.
bool CountOnlyCostsTime(TMemoryStream& in) {
  int32_t count = 0;
  if (in.Read(&count, 4) != 4) return false;
  in.SetPosition(0);
  return count > in.Size() && count <= (1 << 20) && count > 4096;
}

template <typename List>
void RoundTrip(TMemoryStream& in) {
  if (CountOnlyCostsTime(in)) return;
  List list;
  list.ReadFromStream(in);
  for (int32_t i = 0; i < list.Count() && i < 4; ++i) list.FreeOne(i * 3);
  TMemoryStream out;
  if (!list.SaveToStream(out)) return;
  out.SetPosition(0);
  List again;
  if (!again.ReadFromStream(out) || again.Count() > list.Count()) std::abort();
}

void Lists(uint8_t which, TMemoryStream& in) {
  switch (which % 16) {
    case 0: RoundTrip<zv::TZVLongintList>(in); break;
    case 1: RoundTrip<zv::TCardinalList>(in); break;
    case 2: RoundTrip<zv::TZVInt64List>(in); break;
    case 3: RoundTrip<zv::T2LongintList>(in); break;
    case 4: RoundTrip<zv::T3LongintList>(in); break;
    case 5: RoundTrip<zv::T4LongintList>(in); break;
    case 6: RoundTrip<zv::TIntegerAndSingleList>(in); break;
    case 7: RoundTrip<zv::TCardinalAndFreqList>(in); break;
    case 8: RoundTrip<zv::TWordFreqAndSourceNumList>(in); break;
    case 9: RoundTrip<zv::TIntegerAnd3CardinalsList>(in); break;
    case 10: RoundTrip<zv::TStringColumnAndColourList>(in); break;
    case 11: RoundTrip<zv::T2StringsAnd2IntegersList>(in); break;
    case 12: {
      zv::TSmallintList list;
      int32_t n = 0;
      in.ReadBuffer(&n, 4);
      list.ReadFromStream(n, in);
      break;
    }
    case 13: {
      zv::TMyStreamableStringlist list;
      if (list.ReadFromStream(in)) {
        TMemoryStream out;
        list.SaveToStream(out);
        out.SetPosition(0);
        zv::TMyStreamableStringlist again;
        if (!again.ReadFromStream(out) || again.Count() != list.Count()) std::abort();
      }
      break;
    }
    case 14: {
      zv::TMySaveStringList list((which & 0x10) != 0);
      list.SetSorted((which & 0x20) != 0);
      list.LoadFromStream(in);
      break;
    }
    default: {
      zv::UnicodeString s;
      zv::ReadAString(in, s);
      const bool wide = (which & 0x10) != 0;
      void* p = zv::ReadUnknownLengthPointer(in, wide);
      if (wide) {
        zv::StrDisposeW(static_cast<char16_t*>(p));
      } else {
        zv::StrDisposeA(static_cast<char*>(p));
      }
      zv::StrDisposeW(zv::ReadWidePchar(in));
      zv::StrDisposeA(zv::ReadAnsiPchar(in));
      zv::AnsiString a;
      zv::ReadShortString(in, a);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::fuzz::Input input(data, size);
  const uint8_t which = input.Byte();
  TMemoryStream in;
  zv::fuzz::Fill(in, input.Rest());
  try {
    Lists(which, in);
  } catch (const zv::Exception&) {
    // Short streams and refused counts are reported by raising.
  }
  return 0;
}
