#pragma once
// Ctrl-C for a program that stops cleanly: once CatchInterrupt has run, SIGINT only sets a
// flag that the program's loops read (Interrupted); a second SIGINT ends the program at
// once, as without the catch. Safe to read from any thread.

namespace zv::platform {

void CatchInterrupt();
bool Interrupted();

}  // namespace zv::platform
