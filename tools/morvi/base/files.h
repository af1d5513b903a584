// Whole files read and written by name: the one place morvi opens a file,
// so every command reads and writes them alike. Names are UTF-8 strings
// everywhere in morvi; the system is handed them in its own form (UTF-16
// on Windows), so a name in any script the system allows works. Messages
// name the file and say why it failed, in words an author can act on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A UTF-8 name as the system's path, and a path back as UTF-8 (with the
// system's separators, or '/' for the generic form a source writes).
std::filesystem::path PathOf(std::string_view utf8);
std::string Utf8Of(const std::filesystem::path& path);
std::string GenericUtf8Of(const std::filesystem::path& path);

// The whole file; false with "PATH: cannot be read: WHY" (no such file, a
// folder, access denied, in use).
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error);
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error);

// The first limit bytes of the file, or all of it when it is shorter; false
// when it cannot be opened or read (with the reason, as ReadWholeFile's,
// when error is given).
bool ReadFileHead(const std::string& path, size_t limit, std::vector<uint8_t>* bytes,
                  std::string* error = nullptr);

// Writes bytes to path through a temporary file beside it, renamed over it
// once complete: path holds the old content or the new, never a part. False
// with "PATH: cannot be written: WHY" (a folder, its folder missing,
// read-only, access denied, the disk full, in use by a program that is
// open).
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error);
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

// The extension of a file's name in lower case, with its dot (".jpg"); empty
// when it has none.
std::string LowerCaseExtension(const std::string& path);
