#pragma once
// What the library's start and end need of the log module.

namespace zv::detail {

// Writes the lines still pending as one last entry, frees them and clears the file name.
void CloseLog();

}  // namespace zv::detail
