/*
 * Tests ShowMessageBox with a hook installed and without one. The box hook and the diagnostic sink
 * are process-wide callbacks, bound to a Recorder through BindMember. The fixture clears both in
 * TearDown, so no test leaves a callback pointing at a recorder that has been destroyed.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv::platform {
namespace {

// Records every box text and diagnostic text, and answers each box with a preset value.
struct Recorder {
  std::vector<std::u16string> texts;
  uint32_t flags = 0;
  int32_t answer = IDYES;

  int32_t OnBox(const char16_t* text, const char16_t* caption, uint32_t f) {
    // Stores the caption and text joined by '|', so an empty caption shows up as a leading '|'.
    texts.push_back(std::u16string(caption) + u"|" + text);
    flags = f;
    return answer;
  }
  void OnDiagnostic(const char16_t* text) { texts.push_back(text); }
};

class MessageBoxTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetMessageBoxHook({});
    SetDiagnosticSink({});
  }
  Recorder rec_;
};

TEST_F(MessageBoxTest, WithoutHookQuestionsGetTheSafeAnswerAndTheTextIsLogged) {
  SetDiagnosticSink(BindMember<&Recorder::OnDiagnostic>(&rec_));
  struct Case {
    uint32_t flags;
    int32_t answer;
  };
  // Without a hook no box appears. The call returns the button that does least (cancel, no or
  // abort), or OK when that is the only button. It also sends the text to the diagnostic sink.
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL, IDCANCEL},
      {MB_ABORTRETRYIGNORE, IDABORT},
      {MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL},
      // The default button does not turn a No into a Yes.
      {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, IDNO},
      {MB_YESNO, IDNO},
      {MB_RETRYCANCEL, IDCANCEL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(ShowMessageBox(u"Overwrite?", u"Tallyo", c.flags), c.answer);
  }
  // Each call logged exactly one line, made of the caption, a colon and the text.
  ASSERT_EQ(rec_.texts.size(), std::size(cases));
  EXPECT_EQ(rec_.texts[0], u"Tallyo: Overwrite?");
}

TEST_F(MessageBoxTest, HookAnswersAndNullCodeRemovesIt) {
  SetDiagnosticSink(BindMember<&Recorder::OnDiagnostic>(&rec_));
  SetMessageBoxHook(BindMember<&Recorder::OnBox>(&rec_));
  EXPECT_EQ(ShowMessageBox(u"Delete all?", u"", MB_YESNO | MB_ICONQUESTION), IDYES);
  EXPECT_EQ(rec_.flags, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(rec_.texts.back(), u"|Delete all?");
  // A hook whose code pointer is null counts as no hook, even though a context is given. The
  // default answer and the diagnostic come back.
  SetMessageBoxHook(TMessageBoxHook{nullptr, &rec_});
  EXPECT_EQ(ShowMessageBox(u"Delete all?", u"", MB_YESNO), IDNO);
  // With an empty caption the diagnostic is just the text, with no ': ' prefix.
  EXPECT_EQ(rec_.texts.back(), u"Delete all?");
}

}  // namespace
}  // namespace zv::platform
