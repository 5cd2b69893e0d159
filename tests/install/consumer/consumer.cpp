// A host that links only the installed libraries: the runtime's own functions, the platform
// types its headers show (an ini file written back, a string list, the exception class
// crossing from the library) and the lemmatiser's C interface. Prints "consumer ok".
#include <cstdio>
#include <string>

#include "lemmatiser/include/zentrova_lemmatiser.h"
#include "platform/exception.h"
#include "platform/string_list.h"
#include "runtime/core/logging.h"
#include "runtime/core/message_table.h"
#include "runtime/core/version.h"
#include "runtime/definitions/suite_ini_file.h"

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "consumer: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Fail("usage: consumer <scratch folder>");
  const std::string folder = argv[1];
  const zv::UnicodeString ini_path(folder.begin(), folder.end());

  if (std::string(zv::RuntimeBuildVersion()).empty()) return Fail("no build version");
  if (zv::ZVMessageCount() == 0) return Fail("empty message table");

  {
    zv::TMyMemIniFile ini(ini_path + u"/consumer.ini");
    ini.WriteBool(u"Options", u"Ready", true);
    ini.WriteString(u"Options", u"Name", u"consumer");
    ini.UpdateFile();
  }
  zv::TMyMemIniFile again(ini_path + u"/consumer.ini");
  if (!again.ReadBool(u"Options", u"Ready", false)) return Fail("ini file not written back");
  if (again.ReadString(u"Options", u"Name", u"") != u"consumer") return Fail("ini value lost");

  zv::platform::TStringList list;
  list.Add(u"beta");
  list.Add(u"alpha");
  if (list.Count() != 2) return Fail("string list");

  try {
    zv::AddToFileOfChar(ini_path + u"/no/such/folder/file.txt", u"x");
    return Fail("no exception from an unwritable file");
  } catch (const zv::Exception& e) {
    if (e.Message().empty()) return Fail("exception without a message");
  }

  if (MatchListWordsCount(0) != 0) return Fail("lemmatiser: an empty slot has words");
  std::puts("consumer ok");
  return 0;
}
