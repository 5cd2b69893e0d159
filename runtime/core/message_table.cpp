/*
 * Keeps one process-wide map from message identifier to text: registration and SetZVMessage add or
 * overwrite entries, ZVMessage hands out references into the map and FindZVMessage copies the text
 * out.
 */
#include "runtime/core/message_table.h"

#include <map>
#include <string>

namespace zv {
namespace {

using Table = std::map<std::string, UnicodeString, std::less<>>;

// Built on first use and never destroyed, so registrations and look-ups made while other
// files are being initialised or finalised always find it.
Table& TheTable() {
  static Table* table = new Table;
  return *table;
}

// Shared empty text for unknown identifiers, never destroyed like the table, so the reference
// ZVMessage returns for them stays valid.
const UnicodeString& EmptyText() {
  static const UnicodeString* empty = new UnicodeString;
  return *empty;
}

}  // namespace

void RegisterZVMessages(const ZVMessageEntry* entries, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // Entries without an identifier are skipped; a null text registers an empty text.
    if (entries[i].id == nullptr) continue;
    SetZVMessage(entries[i].id, entries[i].text ? std::u16string_view(entries[i].text)
                                                : std::u16string_view());
  }
}

void SetZVMessage(std::string_view id, std::u16string_view text) {
  Table& table = TheTable();
  auto it = table.find(id);
  if (it == table.end()) {
    table.emplace(std::string(id), UnicodeString(text));
  } else {
    // Overwrites in place, so references already returned by ZVMessage show the new text.
    it->second.assign(text);
  }
}

const UnicodeString& ZVMessage(std::string_view id) {
  const Table& table = TheTable();
  auto it = table.find(id);
  return it == table.end() ? EmptyText() : it->second;
}

bool FindZVMessage(std::string_view id, UnicodeString& out) {
  const Table& table = TheTable();
  auto it = table.find(id);
  if (it == table.end()) return false;
  out = it->second;
  return true;
}

size_t ZVMessageCount() { return TheTable().size(); }

}  // namespace zv
