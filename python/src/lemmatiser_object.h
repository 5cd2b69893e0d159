#pragma once
// zentrova.Lemmatiser: lemma, stop and match lists in one slot of the lemmatiser library,
// which is loaded by file name (beside the runtime library, or $ZV_LEMMATISER) the first
// time a Lemmatiser is made and stays loaded with the process, as a tool keeps it. Each
// object holds its own slot of the library's 22 until it is closed or collected. The library
// takes one calling thread: every call is made with the GIL held.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"
#include "python/src/python_text.h"

namespace zv::python {

class Lemmatiser {
 public:
  // Loads the lists that are given; OSError when the library cannot be used or every slot is
  // taken, ValueError when a list gives no entries.
  Lemmatiser(const std::optional<UnicodeString>& lemmas, const std::optional<UnicodeString>& stop,
             const std::optional<UnicodeString>& match, uint32_t lcid, bool case_sensitive);
  ~Lemmatiser();
  Lemmatiser(const Lemmatiser&) = delete;
  Lemmatiser& operator=(const Lemmatiser&) = delete;

  // The head word of word (lower case unless the lists keep case), or nothing when word is no
  // variant in the lemma list.
  std::optional<UnicodeString> Head(std::u16string_view word) const;
  bool IsStop(std::u16string_view word) const;
  // True when word, or its head word, is on the match list.
  bool Matches(std::u16string_view word) const;
  // Empties the slot's lists and gives the slot back; later calls raise ValueError.
  void Close();

  bool HasLemmas() const { return lemmas_; }
  bool HasStop() const { return stop_; }
  bool HasMatch() const { return match_; }
  uint32_t Lcid() const { return lcid_; }
  int32_t HeadWords() const;
  int32_t Variants() const;

  // word as the lists hold it: upper case in the lists' language unless they keep case.
  UnicodeString Key(std::u16string_view word) const;
  // The stored head word of a key, or null.
  const char16_t* HeadOfKey(const UnicodeString& key) const;
  bool StopKey(const UnicodeString& key) const;
  // A head word as Head answers it.
  UnicodeString Shown(std::u16string_view head) const;

 private:
  void Load(const UnicodeString& file, uint8_t kind);
  void CheckOpen() const;

  int slot_ = -1;
  uint32_t lcid_;
  bool case_sensitive_;
  bool lemmas_ = false, stop_ = false, match_ = false;
};

void BindLemmatiser(py::module_& m);

}  // namespace zv::python
