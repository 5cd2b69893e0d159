#pragma once
// Modal message boxes, answered by a hook the host installs. Flags and answers use the
// Windows numbering. Without a hook a question gets its safe answer (No, Cancel or Abort:
// nothing is overwritten or deleted; OK for a plain MB_OK box) and the text goes to the
// diagnostic sink, which writes to stderr until the runtime's log takes it over.
// Process-wide state, one calling thread.

#include <cstdint>
#include <string_view>

#include "platform/callback.h"
#include "platform/export.h"

namespace zv::platform {

inline constexpr uint32_t MB_OK = 0x0;
inline constexpr uint32_t MB_OKCANCEL = 0x1;
inline constexpr uint32_t MB_ABORTRETRYIGNORE = 0x2;
inline constexpr uint32_t MB_YESNOCANCEL = 0x3;
inline constexpr uint32_t MB_YESNO = 0x4;
inline constexpr uint32_t MB_RETRYCANCEL = 0x5;
inline constexpr uint32_t MB_TYPEMASK = 0xF;
inline constexpr uint32_t MB_ICONHAND = 0x10;
inline constexpr uint32_t MB_ICONERROR = 0x10;
inline constexpr uint32_t MB_ICONQUESTION = 0x20;
inline constexpr uint32_t MB_ICONEXCLAMATION = 0x30;
inline constexpr uint32_t MB_ICONWARNING = 0x30;
inline constexpr uint32_t MB_ICONASTERISK = 0x40;
inline constexpr uint32_t MB_ICONINFORMATION = 0x40;
inline constexpr uint32_t MB_DEFBUTTON1 = 0x0;
inline constexpr uint32_t MB_DEFBUTTON2 = 0x100;
inline constexpr uint32_t MB_DEFBUTTON3 = 0x200;

inline constexpr int32_t IDOK = 1;
inline constexpr int32_t IDCANCEL = 2;
inline constexpr int32_t IDABORT = 3;
inline constexpr int32_t IDRETRY = 4;
inline constexpr int32_t IDIGNORE = 5;
inline constexpr int32_t IDYES = 6;
inline constexpr int32_t IDNO = 7;

using TMessageBoxHook =
    zv::Callback<int32_t(const char16_t* text, const char16_t* caption, uint32_t flags)>;
using TDiagnosticSink = zv::Callback<void(const char16_t* text)>;

// A hook with a null code removes the hook.
ZV_EXPORT void SetMessageBoxHook(TMessageBoxHook hook);
ZV_EXPORT TMessageBoxHook GetMessageBoxHook();

// Texts passed to the hook are NUL-terminated and live for the call only.
ZV_EXPORT int32_t ShowMessageBox(std::u16string_view text, std::u16string_view caption,
                                 uint32_t flags);

// The answer given without a hook: Cancel, No or Abort when the box offers it, else OK.
ZV_EXPORT int32_t SafeMessageBoxAnswer(uint32_t flags);

// A sink with a null code restores the default (UTF-8 on stderr, one line per text).
ZV_EXPORT void SetDiagnosticSink(TDiagnosticSink sink);
ZV_EXPORT void WriteDiagnostic(std::u16string_view text);

}  // namespace zv::platform
