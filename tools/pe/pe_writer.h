// Writes resources into a PE image: the resource section is built anew from
// a full list of resources and put in place of the old one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pe_image.h"

// The bytes of a resource section loaded at `sectionRva`: the directory
// tables (type, then name, then language; in each, named entries first by
// their UTF-16 code units, then ids ascending), the data entries, the name
// strings, then the data, each datum at a multiple of 8 bytes. Time stamps
// and versions are 0, so the same set gives the same bytes whatever the
// order of `resources`. A type, name and language given twice is an error.
bool BuildResourceSection(const std::vector<Resource>& resources, uint32_t sectionRva,
                          std::vector<uint8_t>* section, std::string* error);

// A copy of `image` whose resources are exactly `resources`. The template
// must keep its resource directory at the start of a section that only its
// base relocations follow, as the mingw linker lays out a stripped program
// (.rsrc, then .reloc); the new resource section takes the old one's place
// and the base relocations move up behind it, their contents unchanged (they
// only name places in the sections before). Refused: a COFF symbol table
// (link with -s), a signature or any other bytes after the last section, a
// data directory or a fixup reaching into what moves. The COFF time stamp
// is set to 0 and SizeOfImage, SizeOfInitializedData, the two data
// directories and the checksum are brought up to date.
bool WritePeResources(const std::vector<uint8_t>& image, const std::vector<Resource>& resources,
                      std::vector<uint8_t>* out, std::string* error);

// Overwrites bytes of a section's loaded raw data in place (never headers
// or padding) and brings the checksum up to date.
bool OverwriteSectionBytes(std::vector<uint8_t>* image, uint32_t fileOffset,
                           const std::vector<uint8_t>& bytes, std::string* error);

// Adds `resource`, or replaces the one of the same type, name and language.
void PutResource(std::vector<Resource>* resources, Resource resource);
