/*
 * Checks that video and picture files become textures with the right pixels, and that unusable
 * files yield a null result and a message. The video tests open a short clip, advance the player
 * in small steps while its decoder works on another thread, and judge the frame by the colour at
 * its centre. The picture test writes its own PNG into a temporary folder and reads back single
 * bytes to prove row order and alpha.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "TempDir.h"
#include "platform/media/PictureFile.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Texture.h"

namespace gemfall::test {
namespace {

// Two seconds at 10 frames a second, 96x64: red, then blue. Made with
// ffmpeg -f lavfi -i color=c=red:s=96x64:r=10:d=1 -f lavfi -i color=c=blue:...
// concatenated, MPEG-4 part 2 in MP4.
const std::filesystem::path kVideo =
    std::filesystem::path(GEMFALL_TEST_MEDIA) / "red-then-blue.mp4";

struct Pixel {
    int r, g, b;
};

// Pixels are four bytes each, stored row after row. For a 96x64 frame the centre starts at byte
// (32 * 96 + 48) * 4 = 12480; alpha is left out.
Pixel Centre(const Texture& texture) {
    const std::uint8_t* p =
        texture.pixels() + ((texture.height() / 2) * texture.width() + texture.width() / 2) * 4;
    return {p[0], p[1], p[2]};
}

// The wide margins allow for colours shifted by lossy video coding, yet no pixel can pass as both
// red and blue.
bool Red(Pixel c) {
    return c.r > 180 && c.b < 80;
}
bool Blue(Pixel c) {
    return c.b > 180 && c.r < 80;
}

// Plays on in steps of a tenth of a second until `seconds` have played; the
// decoder runs on its own thread, so each step waits a moment for it.
void PlayTo(VideoPlayer& player, double seconds) {
    // This relies on playedSeconds counting on through loops. The clip lasts two seconds, so a
    // count that restarted with it would never reach 2.4 and the loop would not end.
    while (player.playedSeconds() < seconds) {
        player.Update(0.1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The frame due now, once the decoder has it.
    for (int i = 0; i < 20; ++i) {
        // A zero step gives the player a chance to pick up a decoded frame without moving time on,
        // for about 100 ms in total.
        player.Update(0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(VideoPlayerTest, PlaysItsFramesInTimeAndLoops) {
    std::string error;
    const auto player = VideoPlayer::Open(kVideo, error);
    ASSERT_NE(player, nullptr) << error;
    EXPECT_EQ(player->width(), 96);
    EXPECT_EQ(player->height(), 64);
    EXPECT_TRUE(Red(Centre(*player->texture()))) << "the first frame shows from the start";
    PlayTo(*player, 0.6);
    EXPECT_TRUE(Red(Centre(*player->texture())));
    PlayTo(*player, 1.5);
    EXPECT_TRUE(Blue(Centre(*player->texture()))) << "the second second";
    // 2.4 s is 0.4 s into the second round, in the red half; 3.6 s below is 1.6 s into it, in the
    // blue half.
    PlayTo(*player, 2.4);
    EXPECT_TRUE(Red(Centre(*player->texture()))) << "back at the start";
    PlayTo(*player, 3.6);
    EXPECT_TRUE(Blue(Centre(*player->texture())));
    EXPECT_FALSE(player->failed());
}

TEST(VideoPlayerTest, AFileThatIsNoVideoIsRefusedSaying) {
    const TempDir folder;
    const std::filesystem::path text = folder.path() / "banner.mp4";
    // The temporary stream closes at the end of the statement, so the text is on disk before Open
    // reads it.
    std::ofstream(text) << "not a video at all";
    for (const std::filesystem::path& file : {folder.path() / "missing.mp4", text}) {
        std::string error;
        EXPECT_EQ(VideoPlayer::Open(file, error), nullptr) << file;
        EXPECT_FALSE(error.empty());
    }
}

TEST(PictureFileTest, APictureLoadsRowsFromTheTopAndABadOrHugeOneIsRefused) {
    const TempDir folder;
    // Unequal sides make swapped width and height show up. RGBA32 means the bytes lie in the order
    // R, G, B, A on any machine.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    for (int x = 0; x < 3; ++x) {
        std::uint8_t* top = pixels + x * 4;
        // Rows are found through the pitch, as SDL may pad them beyond width * 4 bytes.
        std::uint8_t* bottom = pixels + surface->pitch + x * 4;
        top[0] = 255, top[1] = 0, top[2] = 0, top[3] = 255;
        bottom[0] = 0, bottom[1] = 0, bottom[2] = 255, bottom[3] = 128;
    }
    const std::filesystem::path png = folder.path() / "picture.png";
    ASSERT_EQ(IMG_SavePNG(surface, png.c_str()), 0);
    SDL_FreeSurface(surface);

    std::string error;
    const auto texture = PictureFile::Load(png, error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->pixels()[0], 255) << "the top row first";
    // The texture's rows are packed without padding, so the second one starts at byte 3 * 4 = 12;
    // its blue is at 14 and its alpha at 15.
    EXPECT_EQ(texture->pixels()[3 * 4 + 2], 255);
    EXPECT_EQ(texture->pixels()[3 * 4 + 3], 128) << "alpha kept";

    // A PNG header claiming 100,000 pixels a side: refused before decoding.
    const std::filesystem::path huge = folder.path() / "huge.png";
    {
        std::ofstream out(huge, std::ios::binary);
        const unsigned char header[] = {0x89, 'P',  'N',  'G',  '\r', '\n', 0x1a, '\n', 0,    0,
                                        0,    13,   'I',  'H',  'D',  'R',  0,    0x01, 0x86, 0xa0,
                                        0,    0x01, 0x86, 0xa0, 8,    6,    0,    0,    0};
        out.write(reinterpret_cast<const char*>(header), sizeof header);
    }
    const std::filesystem::path broken = folder.path() / "broken.png";
    std::ofstream(broken) << "no picture";
    for (const std::filesystem::path& file : {huge, broken, folder.path() / "missing.png"}) {
        // Cleared so that a message left by the file before can't pass for this one's.
        error.clear();
        EXPECT_EQ(PictureFile::Load(file, error), nullptr) << file;
        EXPECT_FALSE(error.empty()) << file;
    }
}

}  // namespace
}  // namespace gemfall::test
