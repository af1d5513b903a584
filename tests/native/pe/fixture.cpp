// A small Windows program standing in for the player template in the PE
// tests: built for both architectures, stripped and with base relocations
// like the player. It compares the "PATCH" resource 104 with its 70-byte
// block: exit status 0 when they are equal, 1 without the resource, 2 when
// they differ. As built, it has no such resource.
#include <windows.h>

#include <cstring>

// Initialised data, found by the tests through its first bytes as the
// player's block 0 is.
unsigned char fixtureBlock[70] = "MORVI-PE-FIXTURE-BLOCK";

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(104), "PATCH");
  if (found == nullptr) return 1;
  const void* data = LockResource(LoadResource(nullptr, found));
  const DWORD size = SizeofResource(nullptr, found);
  if (data == nullptr || size != sizeof fixtureBlock || std::memcmp(data, fixtureBlock, size) != 0) return 2;
  return 0;
}
