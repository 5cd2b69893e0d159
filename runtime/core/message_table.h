#pragma once
// The message table: every user-visible text of the runtime library, looked up by its `_ZV`
// identifier. Each module registers its own English texts from its own source file, so no
// shared list is edited when a module adds messages:
//
//   ZV_REGISTER_MESSAGES(search_messages,
//     {"_ZVNoPrefix", u"(no prefix)"},
//     {"_ZVEtc", u"etc."});
//
//   const UnicodeString& text = zv::ZVMessage("_ZVNoPrefix");
//
// Registration happens while the library loads (static initialisation, in any order between
// files); the table itself is built on first use, so a registration never finds it missing.
// A text needed during loading is safe to look up from the file that registers it, after the
// registration line. The table is process-wide and unguarded: call it from one thread.

#include <cstddef>
#include <string_view>

#include "platform/export.h"
#include "platform/types.h"

namespace zv {

struct ZVMessageEntry {
  const char* id;        // "_ZV..." identifier
  const char16_t* text;  // English text
};

// Adds the entries to the table. A second registration of an identifier replaces the text
// (that is how a translation is laid over the English defaults).
ZV_EXPORT void RegisterZVMessages(const ZVMessageEntry* entries, size_t count);

// Replaces one text, for example with the translation of the user-interface language.
ZV_EXPORT void SetZVMessage(std::string_view id, std::u16string_view text);

// The text of `id`; an empty text when the identifier is unknown. The reference stays valid
// while the library is loaded; a later SetZVMessage changes the text it refers to.
ZV_EXPORT const UnicodeString& ZVMessage(std::string_view id);

// True and the text in `out` when `id` is known.
ZV_EXPORT bool FindZVMessage(std::string_view id, UnicodeString& out);

// Number of identifiers in the table.
ZV_EXPORT size_t ZVMessageCount();

// Registers a module's entries at load time from a static object.
struct ZV_EXPORT ZVMessageRegistration {
  template <size_t N>
  explicit ZVMessageRegistration(const ZVMessageEntry (&entries)[N]) {
    RegisterZVMessages(entries, N);
  }
};

}  // namespace zv

// Defines a table of entries and registers it when the library loads. `name` only has to be
// unique within the source file.
#define ZV_REGISTER_MESSAGES(name, ...)                                   \
  namespace {                                                             \
  const ::zv::ZVMessageEntry name##_entries[] = {__VA_ARGS__};            \
  const ::zv::ZVMessageRegistration name##_registration(name##_entries);  \
  }
