/*
 * Checks ReplaceIconGroup, which swaps the images of one RT_GROUP_ICON for those of an .ico file.
 * MakeIco and MakeGroup build the two directory formats by hand, and Bitmap gives images whose
 * header carries a planes and bit count. Find looks a resource up by type and id in any language.
 * The tests cover the real template, an image that another group still names, and refusals that
 * must leave the resource list as it was.
 */
#include "icon_group.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "pe_bytes.h"
#include "pe_test_support.h"

namespace {

constexpr uint16_t kFrench = 0x040C;

// One image of an .ico file: its directory entry's width, height, planes and bit count, and the
// image bytes themselves.
struct IcoImage {
  uint8_t width, height;
  uint16_t planes, bitCount;
  std::vector<uint8_t> bytes;
};

// An .ico file: ICONDIR, its 16-byte entries, then the images.
std::vector<uint8_t> MakeIco(const std::vector<IcoImage>& images) {
  std::vector<uint8_t> ico;
  Append16(&ico, 0);
  Append16(&ico, 1);
  Append16(&ico, static_cast<uint16_t>(images.size()));
  // Images follow the 6-byte ICONDIR and one 16-byte entry per image. With two images, the first
  // starts at 38 and the second at 38 plus the first image's size.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (const IcoImage& image : images) {
    ico.insert(ico.end(), {image.width, image.height, 0, 0});
    Append16(&ico, image.planes);
    Append16(&ico, image.bitCount);
    Append32(&ico, static_cast<uint32_t>(image.bytes.size()));
    Append32(&ico, offset);
    offset += static_cast<uint32_t>(image.bytes.size());
  }
  for (const IcoImage& image : images) ico.insert(ico.end(), image.bytes.begin(), image.bytes.end());
  return ico;
}

// A GRPICONDIR naming `ids`.
std::vector<uint8_t> MakeGroup(const std::vector<uint16_t>& ids) {
  std::vector<uint8_t> group;
  Append16(&group, 0);
  Append16(&group, 1);
  Append16(&group, static_cast<uint16_t>(ids.size()));
  for (uint16_t id : ids) {
    // Each 14-byte GRPICONDIR entry here describes a 16 by 16, one-plane, 32-bit image of 4 bytes,
    // followed by its RT_ICON id.
    group.insert(group.end(), {16, 16, 0, 0, 1, 0, 32, 0, 4, 0, 0, 0});
    Append16(&group, id);
  }
  return group;
}

// A bitmap image as an .ico holds it: BITMAPINFOHEADER first.
std::vector<uint8_t> Bitmap(uint16_t bitCount, size_t size) {
  // Offsets 0, 12 and 14 are biSize, biPlanes and biBitCount, so `size` must be at least 16. The
  // rest is pattern bytes, and their content does not matter.
  std::vector<uint8_t> bytes = Pattern(size, static_cast<uint8_t>(bitCount));
  Put32(&bytes[0], 40);
  Put16(&bytes[12], 1);
  Put16(&bytes[14], bitCount);
  return bytes;
}

// Returns the first match on type and id and ignores the language, which is enough where each id
// appears once.
const Resource* Find(const std::vector<Resource>& resources, uint16_t type, uint16_t id) {
  for (const Resource& resource : resources) {
    if (resource.type == ResourceName::Id(type) && resource.name == ResourceName::Id(id)) return &resource;
  }
  return nullptr;
}

TEST(IconGroup, ReplacesTheProgramIconAndKeepsTheOthers) {
  const std::vector<uint8_t> fixture = LoadFixture(32);
  SKIP_WITHOUT(fixture);
  PeImage image;
  std::string error;
  ASSERT_TRUE(ReadPeImage(fixture, &image, &error)) << error;
  const std::vector<Resource> before = image.resources;
  // The second image's .ico entry gives 0 planes and 0 bits, so the group entry must take 1 and 8
  // from its bitmap header. The sizes 4264 and 1128 are 0x10A8 and 0x0468, which appear as the
  // little-endian bytes in the expected entries.
  const std::vector<IcoImage> images = {{32, 32, 1, 32, Bitmap(32, 4264)}, {16, 16, 0, 0, Bitmap(8, 1128)}};
  std::vector<Resource> resources = before;
  ASSERT_TRUE(ReplaceIconGroup(&resources, ResourceName::Id(1), MakeIco(images), &error)) << error;

  // RT_ICON 1 was the old group's alone; 2 and 3 belong to groups 1004 and
  // 1005. The new images take 1 and the next free id, 4.
  const Resource* group = Find(resources, kRtGroupIcon, 1);
  ASSERT_NE(group, nullptr);
  // The new group keeps the language of the group it replaces.
  EXPECT_EQ(group->language, kFrench);
  std::vector<uint8_t> expected = {0, 0, 1, 0, 2, 0};
  expected.insert(expected.end(), {32, 32, 0, 0, 1, 0, 32, 0, 0xA8, 0x10, 0, 0, 1, 0});
  expected.insert(expected.end(),
                  {16, 16, 0, 0, 1, 0, 8, 0, 0x68, 0x04, 0, 0, 4, 0});  // planes, bits from the bitmap
  EXPECT_EQ(group->bytes, expected);
  ASSERT_NE(Find(resources, kRtIcon, 1), nullptr);
  ASSERT_NE(Find(resources, kRtIcon, 4), nullptr);
  EXPECT_EQ(Find(resources, kRtIcon, 1)->bytes, images[0].bytes);
  EXPECT_EQ(Find(resources, kRtIcon, 4)->bytes, images[1].bytes);
  EXPECT_EQ(Find(resources, kRtIcon, 4)->language, kFrench);
  // Icons 2 and 3, and the groups that name them, come through byte for byte.
  for (uint16_t id : {2, 3}) EXPECT_EQ(Find(resources, kRtIcon, id)->bytes, Find(before, kRtIcon, id)->bytes);
  for (uint16_t id : {1004, 1005}) {
    EXPECT_EQ(Find(resources, kRtGroupIcon, id)->bytes, Find(before, kRtGroupIcon, id)->bytes);
  }
  // Only one resource is added: icon 1 is reused and icon 4 is new.
  EXPECT_EQ(resources.size(), before.size() + 1);
}

TEST(IconGroup, KeepsAnImageAnotherGroupStillNames) {
  // Group 1 names icons 1 and 2, and the named group OTHER names icon 2. After the replacement
  // with one image, icon 1 holds that image and icon 2 stays for OTHER, so the count stays at 4.
  std::vector<Resource> resources = {
      MakeResource(ResourceName::Id(kRtIcon), ResourceName::Id(1), kFrench, Pattern(40, 1)),
      MakeResource(ResourceName::Id(kRtIcon), ResourceName::Id(2), kFrench, Pattern(40, 2)),
      MakeResource(ResourceName::Id(kRtGroupIcon), ResourceName::Id(1), kFrench, MakeGroup({1, 2})),
      MakeResource(ResourceName::Id(kRtGroupIcon), ResourceName::Name(u"OTHER"), kFrench, MakeGroup({2})),
  };
  std::string error;
  ASSERT_TRUE(
      ReplaceIconGroup(&resources, ResourceName::Id(1), MakeIco({{16, 16, 1, 32, Bitmap(32, 50)}}), &error))
      << error;
  EXPECT_EQ(Find(resources, kRtIcon, 1)->bytes, Bitmap(32, 50));
  EXPECT_EQ(Find(resources, kRtIcon, 2)->bytes, Pattern(40, 2));
  EXPECT_EQ(resources.size(), 4u);
}

TEST(IconGroup, RefusesBadIconFilesAndGroupsAndChangesNothing) {
  const std::vector<Resource> start = {
      MakeResource(ResourceName::Id(kRtIcon), ResourceName::Id(1), kFrench, Pattern(40, 1)),
      MakeResource(ResourceName::Id(kRtGroupIcon), ResourceName::Id(1), kFrench, MakeGroup({1})),
      MakeResource(ResourceName::Id(kRtGroupIcon), ResourceName::Id(2), kFrench, {0, 0, 1, 0, 5, 0}),
      MakeResource(ResourceName::Id(kRtGroupIcon), ResourceName::Id(3), 0x0409, MakeGroup({1})),
      MakeResource(ResourceName::Id(kRtGroupIcon), ResourceName::Id(3), kFrench, MakeGroup({1})),
  };
  // A valid one-image .ico of 72 bytes: a 6-byte header, a 16-byte entry and a 50-byte image. Each
  // variant below breaks one field: type 2 (a cursor), a count of 0, a cut at 20 bytes inside the
  // entry, an image offset past the end, or an image size of 0.
  const std::vector<uint8_t> good = MakeIco({{16, 16, 1, 32, Bitmap(32, 50)}});
  std::vector<uint8_t> cursor = good;
  cursor[2] = 2;
  std::vector<uint8_t> empty = good;
  empty[4] = 0;
  std::vector<uint8_t> outside = good;
  Put32(&outside[6 + 12], 0xFFFFFFF0);
  std::vector<uint8_t> zeroSize = good;
  Put32(&zeroSize[6 + 8], 0);
  struct Case {
    uint16_t group;
    std::vector<uint8_t> ico;
    const char* reason;
  };
  // Group 2 claims 5 entries but holds none. Group 3 exists in both US English and French, and is
  // refused.
  const std::vector<Case> cases = {
      {1, {}, "not an .ico file"},
      {1, cursor, "not an .ico file"},
      {1, empty, "not an .ico file"},
      {1, std::vector<uint8_t>(good.begin(), good.begin() + 20), "not an .ico file"},
      {1, outside, "image 1 of the .ico file lies outside it"},
      {1, zeroSize, "image 1 of the .ico file lies outside it"},
      {7, good, "no icon group 7"},
      {2, good, "icon group 2 is malformed"},
      {3, good, "icon group 3 exists in more than one language"},
  };
  for (const Case& c : cases) {
    std::vector<Resource> resources = start;
    std::string error;
    EXPECT_FALSE(ReplaceIconGroup(&resources, ResourceName::Id(c.group), c.ico, &error)) << c.reason;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // Each refusal must leave the resource list with the same keys in the same order.
    EXPECT_EQ(ResourceKeys(resources), ResourceKeys(start));
  }
}

}  // namespace
