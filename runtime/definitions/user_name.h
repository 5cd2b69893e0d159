#pragma once
// The name and initials of the user running the process, as the operating system knows
// the account (the effective user). Both raise zv::Exception when the system cannot tell.

#include "platform/export.h"
#include "platform/types.h"

namespace zv {

ZV_EXPORT UnicodeString Registry_Current_User();

// The first two upper-case letters of the user name, in order: 'Ann Lee' gives "AL",
// 'ann lee' an empty text, 'ANN' "AN".
ZV_EXPORT UnicodeString Registry_Current_User_Initials();

// The initials rule alone, for a given name.
ZV_EXPORT UnicodeString InitialsOfName(const UnicodeString& name);

}  // namespace zv
