/*
 * Replaces one RT_GROUP_ICON resource and its RT_ICON images with the images of an .ico file.
 * ReadIcoFile copies each image and its 12 shared directory bytes, and GroupIconIds lists the icon
 * ids that a group directory names. ReplaceIconGroup uses both to drop the old group and the icons
 * only it named. It then gives each new image the lowest free id and appends the icons and a new
 * group directory. The changes are built in a separate list, so every failure leaves the caller's
 * resources untouched.
 */
#include "icon_group.h"

#include <algorithm>
#include <set>

#include "pe_bytes.h"

namespace {

// ICONDIR and GRPICONDIR share their 6-byte header: idReserved, idType,
// idCount. An ICONDIRENTRY is 16 bytes and ends with dwImageOffset; a
// GRPICONDIRENTRY is 14 and ends with the 16-bit nId instead.
constexpr uint32_t kDirectoryHeaderSize = 6;
constexpr uint32_t kIconEntrySize = 16;
constexpr uint32_t kGroupEntrySize = 14;
constexpr uint16_t kIconType = 1;
constexpr uint32_t kBitmapInfoHeaderSize = 40;  // BITMAPINFOHEADER, its first field is its size

// entry holds the 12 bytes that ICONDIRENTRY and GRPICONDIRENTRY share, everything before the
// offset or id. A group entry is these bytes plus a new 16-bit id.
struct IconImage {
  uint8_t entry[12];  // bWidth .. dwBytesInRes, as the group repeats them
  std::vector<uint8_t> bytes;
};

bool Fail(std::string* error, const std::string& reason) {
  *error = reason;
  return false;
}

// The entry count of an ICONDIR or GRPICONDIR whose entries are `entrySize`
// bytes and all lie inside `bytes`; false when it is neither.
bool ReadDirectoryHeader(const std::vector<uint8_t>& bytes, uint32_t entrySize, uint16_t* count) {
  // The header must fit before idCount is read. The entries must then fit after it; count ×
  // entrySize is computed in 64 bits, so even 65535 × 16 cannot overflow.
  if (!InRange(bytes.size(), 0, kDirectoryHeaderSize)) return false;
  *count = Get16(&bytes[4]);
  return Get16(&bytes[0]) == 0 && Get16(&bytes[2]) == kIconType && *count > 0 &&
         InRange(bytes.size(), kDirectoryHeaderSize, static_cast<uint64_t>(*count) * entrySize);
}

bool ReadIcoFile(const std::vector<uint8_t>& ico, std::vector<IconImage>* images, std::string* error) {
  uint16_t count = 0;
  if (!ReadDirectoryHeader(ico, kIconEntrySize, &count)) return Fail(error, "not an .ico file");
  for (uint32_t i = 0; i < count; ++i) {
    // ReadDirectoryHeader has proved that all count entries lie inside ico, so the reads at +8 and
    // +12 stay in bounds.
    const uint8_t* entry = &ico[kDirectoryHeaderSize + i * kIconEntrySize];
    const uint32_t size = Get32(entry + 8);
    const uint32_t offset = Get32(entry + 12);
    // A zero-size image is refused, and InRange keeps offset + size inside the file.
    if (size == 0 || !InRange(ico.size(), offset, size)) {
      return Fail(error, "image " + std::to_string(i + 1) + " of the .ico file lies outside it");
    }
    IconImage image;
    std::copy(entry, entry + 12, image.entry);
    image.bytes.assign(ico.begin() + offset, ico.begin() + offset + size);
    // Only an image that starts with the 32-bit value 40 counts as a bitmap. Any other image keeps
    // the planes and bit count that its entry gives.
    const bool bitmap = size >= kBitmapInfoHeaderSize && Get32(image.bytes.data()) == kBitmapInfoHeaderSize;
    if (bitmap && (Get16(entry + 4) == 0 || Get16(entry + 6) == 0)) {
      // Entry bytes 4..7 are planes and then bit count, and bitmap bytes 12..15 hold biPlanes and
      // biBitCount in the same order. When either entry field is 0, this one copy overwrites both.
      std::copy(image.bytes.begin() + 12, image.bytes.begin() + 16, image.entry + 4);  // biPlanes, biBitCount
    }
    images->push_back(std::move(image));
  }
  return true;
}

// The RT_ICON ids a GRPICONDIR names; false when it is malformed.
bool GroupIconIds(const std::vector<uint8_t>& group, std::set<uint16_t>* ids) {
  uint16_t count = 0;
  if (!ReadDirectoryHeader(group, kGroupEntrySize, &count)) return false;
  for (uint32_t i = 0; i < count; ++i)
    ids->insert(Get16(&group[kDirectoryHeaderSize + i * kGroupEntrySize + 12]));
  return true;
}

bool IsIcon(const Resource& resource) { return resource.type == ResourceName::Id(kRtIcon); }
bool IsGroup(const Resource& resource) { return resource.type == ResourceName::Id(kRtGroupIcon); }

}  // namespace

bool ReplaceIconGroup(std::vector<Resource>* resources, const ResourceName& group,
                      const std::vector<uint8_t>& ico, std::string* error) {
  const std::string groupText = "icon group " + ResourceNameText(group);
  // The match is on type and name only, so the same group in two languages matches twice.
  const auto isTarget = [&](const Resource& resource) { return IsGroup(resource) && resource.name == group; };
  const auto target = std::find_if(resources->begin(), resources->end(), isTarget);
  if (target == resources->end()) return Fail(error, "no " + groupText);
  if (std::count_if(resources->begin(), resources->end(), isTarget) > 1) {
    return Fail(error, groupText + " exists in more than one language");
  }
  const uint16_t language = target->language;
  std::set<uint16_t> oldIds;
  // The old group is parsed before the file, so a malformed group fails even when the .ico is
  // good.
  if (!GroupIconIds(target->bytes, &oldIds)) return Fail(error, groupText + " is malformed");
  std::vector<IconImage> images;
  if (!ReadIcoFile(ico, &images, error)) return false;

  // Images another group names stay, even if the old group named them too.
  std::set<uint16_t> keptIds;
  for (const Resource& resource : *resources) {
    // The result is ignored: a group whose header is malformed adds no ids, and so it protects no
    // icons.
    if (IsGroup(resource) && !isTarget(resource)) GroupIconIds(resource.bytes, &keptIds);
  }
  std::vector<Resource> result;
  std::set<uint16_t> usedIds;
  for (Resource& resource : *resources) {
    if (isTarget(resource)) continue;
    if (IsIcon(resource) && !resource.name.named) {
      // Only id-named icons count here. For example, if the old group names 1 and 2 and another
      // group names 2, icon 1 is dropped and icon 2 stays.
      if (oldIds.count(resource.name.id) != 0 && keptIds.count(resource.name.id) == 0) continue;
      usedIds.insert(resource.name.id);
    }
    result.push_back(resource);
  }

  Resource groupResource;
  groupResource.type = ResourceName::Id(kRtGroupIcon);
  groupResource.name = group;
  groupResource.language = language;
  std::vector<uint8_t>& directory = groupResource.bytes;
  Append16(&directory, 0);
  Append16(&directory, kIconType);
  Append16(&directory, static_cast<uint16_t>(images.size()));
  // usedIds now holds every kept icon id. With kept ids {2, 3}, three new images take 1, 4 and 5.
  // id is 32-bit so that the loop can pass 0xFFFF without wrapping.
  uint32_t id = 1;
  for (IconImage& image : images) {
    while (id <= 0xFFFF && usedIds.count(static_cast<uint16_t>(id)) != 0) ++id;
    if (id > 0xFFFF) return Fail(error, "no RT_ICON id is left free");
    usedIds.insert(static_cast<uint16_t>(id));
    directory.insert(directory.end(), image.entry, image.entry + 12);
    Append16(&directory, static_cast<uint16_t>(id));
    Resource icon;
    icon.type = ResourceName::Id(kRtIcon);
    icon.name = ResourceName::Id(static_cast<uint16_t>(id));
    icon.language = language;
    icon.bytes = std::move(image.bytes);
    result.push_back(std::move(icon));
  }
  result.push_back(std::move(groupResource));
  // The swap happens only after every step has succeeded, so each earlier return leaves resources
  // as they were.
  resources->swap(result);
  return true;
}
