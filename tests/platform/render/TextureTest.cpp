#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/render/Texture.h"

namespace gemfall::test {
namespace {

TEST(TextureTest, APainterWaitingRunsOnceBeforeThePixelsAreRead) {
    Texture texture(2, 1);
    std::atomic<int> runs{0};
    texture.PaintLater([&runs](std::uint8_t* pixels) {
        ++runs;
        pixels[0] = 200;
        pixels[7] = 50;
    });
    // Another thread settling it at the same time paints nothing twice and
    // lets no one read a half-painted picture.
    std::jthread other([&texture] { texture.Settle(); });
    const std::uint8_t* pixels = static_cast<const Texture&>(texture).pixels();
    EXPECT_EQ(pixels[0], 200);
    EXPECT_EQ(pixels[7], 50);
    other.join();
    texture.Settle();
    EXPECT_EQ(runs.load(), 1);
}

}  // namespace
}  // namespace gemfall::test
