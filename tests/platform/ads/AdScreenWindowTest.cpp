#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ads/StandInAdNetwork.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/WindowedFixture.h"

namespace gemfall::test {
namespace {

using AdScreenWindowTest = WindowedTest;

// The colour at a point of a read-back frame (x from the left,
// y from the top), as any picture viewer reads the file.
SDL_Color PixelAt(const std::filesystem::path& file, int x, int y) {
    SDL_Color colour{0, 0, 0, 0};
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        return colour;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    colour = {p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return colour;
}

TEST_F(AdScreenWindowTest, TheAdCoversTheFrameWithItsBackdropAndRing) {
    StandInAdNetwork& network = StandInAdNetwork::Instance();
    network.ShowPreview(AdFormat::Rewarded, 5.0f);
    engine().RunFrame();
    engine().RunFrame();
    const std::filesystem::path file = folder() / "ad.png";
    ASSERT_TRUE(renderer_->SaveScreenshot(file));
    // Left of the middle: nothing but the backdrop, opaque over the clear colour.
    const glm::vec4 backdrop = AdCreative::Default().backdrop;
    const SDL_Color side = PixelAt(file, 8, 120);
    EXPECT_NEAR(side.r, backdrop.r * 255.0f, 3.0f);
    EXPECT_NEAR(side.g, backdrop.g * 255.0f, 3.0f);
    EXPECT_NEAR(side.b, backdrop.b * 255.0f, 3.0f);
    // The ring's top, where the fill starts, in the accent colour.
    const RectTransform* ring = network.screen().ring()->rectTransform();
    const UIRect rect = ring->screenRect();
    const glm::vec4 accent = AdCreative::Default().accent;
    const SDL_Color top = PixelAt(file, static_cast<int>(rect.center().x),
                                  240 - static_cast<int>(rect.max().y - rect.size.y * 0.04f));
    EXPECT_NEAR(top.r, accent.r * 255.0f, 40.0f);
    EXPECT_NEAR(top.g, accent.g * 255.0f, 40.0f);
    EXPECT_NEAR(top.b, accent.b * 255.0f, 40.0f);
}

}  // namespace
}  // namespace gemfall::test
