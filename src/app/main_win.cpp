// The player's entry point. It takes no command line and ignores the
// show command it is started with.
#include <windows.h>

#include <cstddef>

#include "app/player_win.h"
#include "common/interface_texts.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return RunPlayer(instance); }

// The shipped player's allocation functions, on the process heap. The C++
// library's own would bring its whole exception machinery into the
// executable for the one case of running out of memory, which here ends
// the program with its memory message instead (and exit code 0, as every
// end of the program).
void* operator new(std::size_t size) {
  if (void* block = HeapAlloc(GetProcessHeap(), 0, size != 0 ? size : 1)) return block;
  MessageBoxA(nullptr, kOutOfMemoryText, "information", MB_OK);
  ExitProcess(0);
}

void operator delete(void* block) noexcept {
  if (block != nullptr) HeapFree(GetProcessHeap(), 0, block);
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
