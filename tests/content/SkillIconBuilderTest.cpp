/*
 * Asks the icon builder for the badges of skills 1 to 16, checks their outline and that no two
 * look the same, then checks that numbers out of range and malformed paths give no icon.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "content/SkillIconBuilder.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace gemfall::test {
namespace {

TEST(SkillIconBuilderTest, EverySkillHasABadgeWithItsOwnSignAndOtherPathsNone) {
    constexpr int kSize = SkillIconBuilder::kSize;
    std::set<std::string> looks;
    for (int skill = 1; skill <= 16; ++skill) {
        char path[32];
        std::snprintf(path, sizeof(path), "Skill/Skill%02d", skill);
        const auto icon = SkillIconBuilder::Icon(path);
        ASSERT_NE(icon, nullptr) << path;
        const Texture& picture = *icon->texture;
        ASSERT_EQ(picture.width(), kSize);
        // Pixels are four bytes with alpha last, so pixel (2, 0) has its alpha at byte 2 * 4 + 3 =
        // 11.
        const auto alpha = [&](int x, int y) { return picture.pixels()[(y * kSize + x) * 4 + 3]; };
        // Round corners, a solid body.
        EXPECT_EQ(alpha(0, 0), 0) << path;
        EXPECT_EQ(alpha(kSize / 2, kSize / 2 + 30), 255) << path;
        // The length is passed because the bytes may hold zeros; equal pictures collapse into one
        // entry, so a repeated badge leaves fewer than 16.
        looks.emplace(reinterpret_cast<const char*>(picture.pixels()),
                      static_cast<std::size_t>(kSize * kSize * 4));
    }
    EXPECT_EQ(looks.size(), 16u);
    for (const char* bad :
         {"Skill/Skill00", "Skill/Skill17", "Skill/Skill1", "Skill/SkillAB", "Icon"}) {
        EXPECT_EQ(SkillIconBuilder::Icon(bad), nullptr) << bad;
    }
}

}  // namespace
}  // namespace gemfall::test
