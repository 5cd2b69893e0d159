#pragma once
// The one exception base class of both libraries. It carries the message as UTF-16 text
// (as the tool programs show it) and as UTF-8 for what(). Messages are part of the
// interface: code that raises uses the exact texts.

#include <exception>
#include <string>

#include "platform/export.h"
#include "platform/types.h"

namespace zv {

class ZV_EXPORT Exception : public std::exception {
 public:
  explicit Exception(UnicodeString message);
  explicit Exception(const char* utf8_message);
  explicit Exception(const std::string& utf8_message);

  const UnicodeString& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  UnicodeString message_;
  std::string utf8_;
};

}  // namespace zv
