/*
 * Message boxes go to the host's hook when one is set; otherwise "caption: text" (just the text
 * when the caption is empty) goes through WriteDiagnostic and the box gets SafeMessageBoxAnswer.
 * Hook and sink are kept in file-level globals, stored empty when given a null code.
 */
#include "platform/message_box.h"

#include <cstdio>
#include <string>

#include "platform/types.h"
#include "platform/utf16.h"

namespace zv::platform {

namespace {
TMessageBoxHook g_hook;
TDiagnosticSink g_sink;
}  // namespace

void SetMessageBoxHook(TMessageBoxHook hook) {
  g_hook = hook.code ? hook : TMessageBoxHook{};
}

TMessageBoxHook GetMessageBoxHook() { return g_hook; }

int32_t SafeMessageBoxAnswer(uint32_t flags) {
  // Only the button bits count: MB_YESNO | MB_ICONQUESTION (0x24) masks to 0x4 and answers IDNO.
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_RETRYCANCEL:
    case MB_YESNOCANCEL:
      return IDCANCEL;
    case MB_YESNO:
      return IDNO;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    default:
      return IDOK;
  }
}

int32_t ShowMessageBox(std::u16string_view text, std::u16string_view caption, uint32_t flags) {
  // The copies give the hook NUL-terminated pointers.
  const UnicodeString t(text), c(caption);
  if (g_hook.code) return g_hook(t.c_str(), c.c_str(), flags);
  UnicodeString line;
  if (!c.empty()) {
    line = c;
    line += u": ";
  }
  line += t;
  WriteDiagnostic(line);
  return SafeMessageBoxAnswer(flags);
}

void SetDiagnosticSink(TDiagnosticSink sink) { g_sink = sink.code ? sink : TDiagnosticSink{}; }

void WriteDiagnostic(std::u16string_view text) {
  const UnicodeString t(text);
  if (g_sink.code) {
    g_sink(t.c_str());
    return;
  }
  const std::string utf8 = Utf16ToUtf8(t);
  std::fprintf(stderr, "%s\n", utf8.c_str());
  std::fflush(stderr);
}

}  // namespace zv::platform
