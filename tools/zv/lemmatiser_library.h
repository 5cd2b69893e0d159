#pragma once
// Where the commands that lemmatise find the lemmatiser library.

#include <string>

namespace zv::tool {

// $ZV_LEMMATISER, else the lemmatiser installed beside the runtime library this program runs
// with (in the build tree and in an installed tree alike, wherever both were moved).
std::string LemmatiserLibraryPath();

}  // namespace zv::tool
