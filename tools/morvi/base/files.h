// Whole files read and written by name: the one place morvi opens a file,
// so every command reads and writes them alike. Messages name the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The whole file; false with "PATH: cannot be read".
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error);
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error);

// The first limit bytes of the file, or all of it when it is shorter; false
// when it cannot be opened or read.
bool ReadFileHead(const std::string& path, size_t limit, std::vector<uint8_t>* bytes);
// The same, and when the file is not shorter than headLimit, its last
// tailLimit bytes (at most headLimit) in *tail, which may overlap the
// head, read through the same opening; *tail is empty when the head is
// the whole file.
bool ReadFileEnds(const std::string& path, size_t headLimit, size_t tailLimit, std::vector<uint8_t>* head,
                  std::vector<uint8_t>* tail);

// Writes bytes to path through a temporary file beside it, renamed over it
// once complete: path holds the old content or the new, never a part. False
// with "PATH: cannot be written".
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error);
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

// Renames from to to, replacing a file there; the system's own call
// (files_win.cpp, files_posix.cpp).
bool RenameReplacing(const std::string& from, const std::string& to);

// The extension of a file's name in lower case, with its dot (".jpg"); empty
// when it has none.
std::string LowerCaseExtension(const std::string& path);
