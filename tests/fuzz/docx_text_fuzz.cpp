// DOCX text: either the input is the whole file (damaged archives), or it is the document
// part, zipped here as word/document.xml, so that the XML text extraction meets any bytes.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "platform/archive.h"
#include "platform/exception.h"
#include "runtime/text/docx_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zv::fuzz::ScratchFile file(".docx");
  zv::fuzz::Input in(data, size);
  const bool as_archive = in.Flag();
  try {
    if (as_archive) {
      zv::DOCXFileText(file.Write(in.Rest()));
    } else {
      file.Write("");
      zv::platform::WriteZipArchive(zv::Utf8ToUtf16(file.Path()),
                                    {{u"word/document.xml", std::string(in.Rest())}}, "");
      zv::DOCXFileText(zv::Utf8ToUtf16(file.Path()));
    }
  } catch (const zv::Exception&) {
    // A damaged archive or entry.
  }
  return 0;
}
