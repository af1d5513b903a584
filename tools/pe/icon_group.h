// Replacing a program icon: the images of an .ico file become RT_ICON
// resources, and an RT_GROUP_ICON directory (GRPICONDIR) names them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pe_image.h"

// Replaces the icon group `group` in `resources` with the images of `ico`
// (the bytes of an .ico file). The group must exist in one language, which
// the new entries take. The RT_ICON images that only the old group named are
// removed; the new images take the smallest RT_ICON ids left free. Entries
// of the file that leave planes or bit count 0 get them from the image's
// bitmap header. False, leaving `resources` unchanged, when the file or the
// old group is malformed.
bool ReplaceIconGroup(std::vector<Resource>* resources, const ResourceName& group,
                      const std::vector<uint8_t>& ico, std::string* error);
