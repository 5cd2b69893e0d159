/*
 * Gives the process user's account name as the operating system reports it, and the initials taken
 * from that name.
 */
#include "runtime/definitions/user_name.h"

#include "platform/char_types.h"
#include "platform/files.h"

namespace zv {

UnicodeString Registry_Current_User() { return platform::EffectiveUserName(); }

UnicodeString InitialsOfName(const UnicodeString& name) {
  UnicodeString initials;
  for (char16_t c : name) {
    // Stops once two capitals are collected, so 'Ann Marie Lee' gives "AM".
    if (initials.size() == 2) break;
    if (platform::CharType1(c) & platform::C1_UPPER) initials += c;
  }
  return initials;
}

UnicodeString Registry_Current_User_Initials() {
  return InitialsOfName(Registry_Current_User());
}

}  // namespace zv
