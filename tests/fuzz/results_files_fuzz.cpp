// A file of any bytes put through every results-file recogniser (current, earlier 32-bit
// and oldest generations, batch archives, the tool that owns it) and the results head.

#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "platform/exception.h"
#include "runtime/definitions/results_files.h"
#include "runtime/definitions/results_head.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zv::fuzz::ScratchFile file(".lnx");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  zv::TZVStored_File_rec rec;
  rec.filename = file.Write(bytes);
  for (int tool = 0; tool < 22; tool += 7) {
    zv::IsAZentrova32BitFileForTool(rec, static_cast<zv::tool_type>(tool));
  }
  zv::IsAZentrova32BitFile(rec);
  zv::WasAZentrova32BitFile(rec);
  zv::WhichToolsZentrova32BitFile(rec);
  zv::IsAnOldZentrovaFile(rec);
  try {
    zv::IsABatchZipFileForListType(rec);
  } catch (const zv::Exception&) {
    // Not a zip archive.
  }
  zv::platform::TMemoryStream stream;
  zv::fuzz::Fill(stream, bytes);
  zv::TResultsFileHead head;
  try {
    zv::ReadResultsFileHead(stream, head);
  } catch (const zv::Exception&) {
  }
  return 0;
}
