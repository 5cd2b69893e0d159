/*
 * Exposes a Python class over a lemmatiser library that is loaded at run time and keeps its lists
 * in numbered slots. One process-wide LemmatiserLibrary resolves five exports, and its taken
 * bitset records which slots are in use. Each Lemmatiser reserves a free slot, loads the lists it
 * was given into that slot, and answers lookups by turning words into keys and asking the library.
 * Close clears the slot's lists and frees its bit, and every lookup first checks that the object
 * is still open.
 */
#include "python/src/lemmatiser_object.h"

#include <pybind11/stl.h>

#include <bitset>
#include <string>

#include "lemmatiser/include/zentrova_lemmatiser.h"
#include "platform/case_mapping.h"
#include "platform/dynamic_library.h"
#include "platform/files.h"
#include "platform/utf16.h"
#include "runtime/core/version.h"

namespace zv::python {

namespace zp = zv::platform;

namespace {

// Slot numbers run from 0 to 21 and reach every export as uint8_t; the constructor's error message
// repeats the count.
constexpr int kSlots = 22;

// The exports the class uses, bound by name from the loaded library.
struct LemmatiserLibrary {
  zp::DynamicLibrary lib;
  decltype(&::LoadedOne) LoadedOne = nullptr;
  decltype(&::ClearOne) ClearOne = nullptr;
  decltype(&::FoundInTheList) FoundInTheList = nullptr;
  decltype(&::LemmaHeadWordsCount) LemmaHeadWordsCount = nullptr;
  decltype(&::LemmaPairEntriesAltogether) LemmaPairEntriesAltogether = nullptr;
  // One bit per slot, set by the constructor and cleared by Close, shared by every Lemmatiser
  // because there is a single LemmatiserLibrary.
  std::bitset<kSlots> taken;

  explicit LemmatiserLibrary(const std::string& path) : lib(path) {
    // On a failed load the pointers stay null, so Ready() is false and Library() reports
    // lib.Error().
    if (!lib.IsLoaded()) return;
    LoadedOne = lib.Function<decltype(LoadedOne)>("LoadedOne");
    ClearOne = lib.Function<decltype(ClearOne)>("ClearOne");
    FoundInTheList = lib.Function<decltype(FoundInTheList)>("FoundInTheList");
    LemmaHeadWordsCount = lib.Function<decltype(LemmaHeadWordsCount)>("LemmaHeadWordsCount");
    LemmaPairEntriesAltogether = lib.Function<decltype(LemmaPairEntriesAltogether)>("LemmaPairEntriesAltogether");
  }
  bool Ready() const {
    // A library that lacks any one of the five exports is refused as a whole.
    return LoadedOne && ClearOne && FoundInTheList && LemmaHeadWordsCount && LemmaPairEntriesAltogether;
  }
};

// $ZV_LEMMATISER, else the lemmatiser beside the runtime library this module runs with.
std::string LibraryPath() {
  const UnicodeString from_env = zp::GetEnvironment(u"ZV_LEMMATISER");
  // An empty variable counts as unset and falls through to the runtime's directory.
  if (!from_env.empty()) return Utf16ToUtf8(from_env);
  // Finds the file holding RuntimeBuildVersion and keeps its directory: a runtime at dir/librt.so
  // gives dir/libZV7ZentrovaLemmatiser.so, and one with no slash gives
  // ./libZV7ZentrovaLemmatiser.so.
  const std::string runtime = zp::SharedObjectFileOf(reinterpret_cast<const void*>(&RuntimeBuildVersion));
  const size_t slash = runtime.rfind('/');
  return (slash == std::string::npos ? std::string(".") : runtime.substr(0, slash)) +
         "/libZV7ZentrovaLemmatiser.so";
}

void RaiseOSError(const std::string& message) {
  PyErr_SetString(PyExc_OSError, message.c_str());
  // Setting the Python error before throwing error_already_set makes pybind11 raise this OSError
  // unchanged.
  throw py::error_already_set();
}

// Loaded once and kept with the process: the library's caches then go with the process
// rather than with an early unload.
LemmatiserLibrary& Library() {
  static LemmatiserLibrary* loaded = nullptr;
  // A failed load leaves loaded null, so the next Lemmatiser computes the path again and retries.
  if (loaded == nullptr) {
    const std::string path = LibraryPath();
    auto* lib = new LemmatiserLibrary(path);
    if (!lib->lib.IsLoaded() || !lib->Ready()) {
      // The message is copied before delete because it comes from the object being freed.
      const std::string why = lib->lib.Error();
      delete lib;
      RaiseOSError("cannot use the lemmatiser " + path + ": " + why);
    }
    loaded = lib;
  }
  return *loaded;
}

}  // namespace

Lemmatiser::Lemmatiser(const std::optional<UnicodeString>& lemmas, const std::optional<UnicodeString>& stop,
                       const std::optional<UnicodeString>& match, uint32_t lcid, bool case_sensitive)
    : lcid_(lcid), case_sensitive_(case_sensitive) {
  // Rejected before Library() is called, so no slot is touched.
  if (!lemmas && !stop && !match) throw py::value_error("give at least one list: lemmas, stop or match");
  LemmatiserLibrary& lib = Library();
  // The search runs downward, so the first object gets slot 21, the next gets 20, and a closed
  // slot is the next one reused.
  for (int s = kSlots - 1; s >= 0; --s) {
    if (!lib.taken[s]) {
      slot_ = s;
      break;
    }
  }
  // slot_ is still -1 only when every bit is set.
  if (slot_ < 0) RaiseOSError("all 22 lemmatiser slots are in use: close a Lemmatiser first");
  lib.taken[slot_] = true;
  // The slot is marked before loading so that Close in the catch can give it back, after clearing
  // any list already loaded (lemmas loaded, then stop fails) and before the error is rethrown.
  try {
    if (lemmas) Load(*lemmas, ZV_AS_LEMMA);
    if (stop) Load(*stop, ZV_AS_STOP);
    if (match) Load(*match, ZV_AS_MATCH);
  } catch (...) {
    Close();
    throw;
  }
}

// Close returns at once when slot_ is -1, so an explicit close followed by collection clears the
// slot only once.
Lemmatiser::~Lemmatiser() { Close(); }

void Lemmatiser::Load(const UnicodeString& file, uint8_t kind) {
  LemmatiserLibrary& lib = Library();
  // Clear first: a stop or match list keeps what it held when a load finds no file.
  lib.ClearOne(static_cast<uint8_t>(slot_), kind);
  // A zero result becomes ValueError, and the flag for this kind stays false.
  if (lib.LoadedOne(static_cast<uint8_t>(slot_), file.c_str(), kind, {}, {}, lcid_, case_sensitive_ ? 1 : 0, 0) == 0)
    throw py::value_error(Utf16ToUtf8(file) + ": no entries loaded (unreadable, empty or not a list)");
  (kind == ZV_AS_LEMMA ? lemmas_ : kind == ZV_AS_STOP ? stop_ : match_) = true;
}

void Lemmatiser::Close() {
  if (slot_ < 0) return;
  LemmatiserLibrary& lib = Library();
  // All three kinds are cleared whichever were loaded.
  for (uint8_t kind : {ZV_AS_LEMMA, ZV_AS_MATCH, ZV_AS_STOP}) lib.ClearOne(static_cast<uint8_t>(slot_), kind);
  lib.taken[slot_] = false;
  slot_ = -1;
  lemmas_ = stop_ = match_ = false;
}

void Lemmatiser::CheckOpen() const {
  if (slot_ < 0) throw py::value_error("the Lemmatiser is closed");
}

UnicodeString Lemmatiser::Key(std::u16string_view word) const {
  UnicodeString key(word);
  // The lists were folded when they were loaded.
  if (!case_sensitive_) zp::UpperCaseInPlace(key.data(), key.size(), lcid_);
  return key;
}

// The returned pointer is used at once by the callers shown (Shown copies it, Matches passes it
// straight back) and is never stored.
const char16_t* Lemmatiser::HeadOfKey(const UnicodeString& key) const {
  CheckOpen();
  // Without a lemma list there is no head, so Head gives nothing and Matches checks only the word
  // itself.
  if (!lemmas_) return nullptr;
  return static_cast<const char16_t*>(Library().FoundInTheList(static_cast<uint8_t>(slot_), key.c_str(), 1, ZV_AS_LEMMA));
}

bool Lemmatiser::StopKey(const UnicodeString& key) const {
  CheckOpen();
  return stop_ && Library().FoundInTheList(static_cast<uint8_t>(slot_), key.c_str(), 1, ZV_AS_STOP) != nullptr;
}

UnicodeString Lemmatiser::Shown(std::u16string_view head) const {
  // Without case sensitivity the head is lowered in the lists' language before Python sees it.
  return case_sensitive_ ? UnicodeString(head) : zp::LowerCase(head, lcid_);
}

std::optional<UnicodeString> Lemmatiser::Head(std::u16string_view word) const {
  const char16_t* head = HeadOfKey(Key(word));
  if (head == nullptr) return std::nullopt;
  return Shown(U16View(head));
}

bool Lemmatiser::IsStop(std::u16string_view word) const { return StopKey(Key(word)); }

// The key is made once and serves both lookups: a word missing from the match list still matches
// when its head word is on it.
bool Lemmatiser::Matches(std::u16string_view word) const {
  CheckOpen();
  if (!match_) return false;
  const auto slot = static_cast<uint8_t>(slot_);
  const UnicodeString key = Key(word);
  if (Library().FoundInTheList(slot, key.c_str(), 1, ZV_AS_MATCH) != nullptr) return true;
  const char16_t* head = HeadOfKey(key);
  return head != nullptr && Library().FoundInTheList(slot, head, 1, ZV_AS_MATCH) != nullptr;
}

int32_t Lemmatiser::HeadWords() const {
  CheckOpen();
  // Counted by the library for this slot, whatever lists were given.
  return Library().LemmaHeadWordsCount(static_cast<uint8_t>(slot_));
}

int32_t Lemmatiser::Variants() const {
  CheckOpen();
  return Library().LemmaPairEntriesAltogether(static_cast<uint8_t>(slot_));
}

void BindLemmatiser(py::module_& m) {
  // None means the list is absent; any other object goes through FromPython, which raises
  // TypeError for a non-str.
  const auto optional_text = [](const py::object& o) -> std::optional<UnicodeString> {
    if (o.is_none()) return std::nullopt;
    return FromPython(o);
  };
  py::class_<Lemmatiser>(m, "Lemmatiser", "Lemma, stop and match lists in one slot of the lemmatiser library.")
      .def(py::init([optional_text](const py::object& lemmas, const py::object& stop, const py::object& match,
                                    uint32_t lcid, bool case_sensitive) {
             // pybind11 takes ownership of the new object, so collecting it runs the destructor
             // and therefore Close.
             return new Lemmatiser(optional_text(lemmas), optional_text(stop), optional_text(match), lcid,
                                   case_sensitive);
           }),
           py::arg("lemmas") = py::none(), py::arg("stop") = py::none(), py::arg("match") = py::none(),
           py::arg("lcid") = 0x0409, py::arg("case_sensitive") = false)
      .def("head", [](const Lemmatiser& l, const py::str& word) -> py::object {
        // A word that is no variant gives Python None rather than an empty str.
        const std::optional<UnicodeString> head = l.Head(FromPython(word));
        if (!head) return py::none();
        return ToPython(*head);
      }, py::arg("word"))
      .def("is_stop", [](const Lemmatiser& l, const py::str& word) { return l.IsStop(FromPython(word)); },
           py::arg("word"))
      .def("matches", [](const Lemmatiser& l, const py::str& word) { return l.Matches(FromPython(word)); },
           py::arg("word"))
      .def_property_readonly("head_words", &Lemmatiser::HeadWords)
      .def_property_readonly("variants", &Lemmatiser::Variants)
      .def_property_readonly("lcid", &Lemmatiser::Lcid)
      .def("close", &Lemmatiser::Close)
      .def("__enter__", [](Lemmatiser& l) -> Lemmatiser& { return l; }, py::return_value_policy::reference)
      .def("__exit__", [](Lemmatiser& l, const py::args&) { l.Close(); });
}

}  // namespace zv::python
