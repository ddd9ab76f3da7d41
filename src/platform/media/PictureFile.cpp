/*
 * Turns a picture file into a texture of tightly packed RGBA rows. The size declared in a PNG or
 * JPEG header is tested first, then SDL_image decodes, the real size is tested, and the pixels are
 * converted and copied. Each failure returns null with its reason in `error`.
 */
#include "platform/media/PictureFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "platform/render/Texture.h"

namespace gemfall {
namespace {

// Most significant byte first: 00 00 02 80 gives 640. Nothing is bounds-checked here, so the
// caller must know that `count` bytes exist at `at`.
int BigEndian(const std::vector<unsigned char>& bytes, std::size_t at, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        value = value * 256 + bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// Width and height from a PNG's or a JPEG's header, read before decoding:
// a small file can claim a picture of gigabytes. None for other formats,
// which the decoder checks as it reads.
std::optional<std::pair<int, int>> DeclaredSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> head(64 * 1024);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes reach the end of the height: 8 of signature, 8 of chunk length and type, then width
    // at 16 and height at 20.
    if (head.size() >= 24 && std::memcmp(head.data(), kPng, sizeof kPng) == 0) {
        return std::pair{BigEndian(head, 16, 4), BigEndian(head, 20, 4)};
    }
    if (head.size() < 4 || head[0] != 0xff || head[1] != 0xd8) {
        return std::nullopt;
    }
    // JPEG segments until a start of frame, which holds the size.
    for (std::size_t at = 2; at + 9 <= head.size();) {
        if (head[at] != 0xff) {
            return std::nullopt;
        }
        const int marker = head[at + 1];
        // C4, C8 and CC lie within the start-of-frame range but mark other things, so no size may
        // be read from them.
        const bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            return std::pair{BigEndian(head, at + 7, 2), BigEndian(head, at + 5, 2)};
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // is followed by one at 20.
        at += 2 + static_cast<std::size_t>(BigEndian(head, at + 2, 2));
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<Texture> PictureFile::Load(const std::filesystem::path& file, std::string& error) {
    if (const auto size = DeclaredSize(file);
        size && (size->first > kLargestSide || size->second > kLargestSide)) {
        error = "larger than " + std::to_string(kLargestSide) + " pixels on a side";
        return nullptr;
    }
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        error = IMG_GetError();
        return nullptr;
    }
    // Covers what DeclaredSize could not tell: other formats, or a JPEG whose frame header lies
    // past the first 64 KB.
    if (loaded->w > kLargestSide || loaded->h > kLargestSide) {
        error = "larger than " + std::to_string(kLargestSide) + " pixels on a side";
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(rgba->w, rgba->h);
    const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y) {
        // A surface's pitch may exceed `rowBytes`, so copying the whole block at once could skew
        // the rows.
        std::memcpy(texture->pixels() + static_cast<std::size_t>(y) * rowBytes,
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, rowBytes);
    }
    SDL_FreeSurface(rgba);
    return texture;
}

}  // namespace gemfall
