/*
 * Loads a font file into memory, opens it through SDL_ttf once per pixel size asked for, and turns
 * glyphs into atlas bitmaps on first use. GetGlyph looks in the glyph cache, then gets a face from
 * FaceFor and has Rasterise trim and copy the bitmap. Faces and glyphs stay cached for the font's
 * life. The valid flag guards the lookups, and a valid font holds one TTF_Init, which its
 * destructor gives back.
 */
#include "platform/ui/Font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

#include "platform/core/Log.h"

namespace gemfall {
namespace {

TTF_Font* AsTtf(void* face) {
    return static_cast<TTF_Font*>(face);
}

}  // namespace

// Never returns null: when no candidate opens, the caller gets an invalid font with an empty path.
// A file that exists but doesn't open is passed over for the next folder's.
std::unique_ptr<Font> Font::Open(std::string_view fileName, std::shared_ptr<GlyphAtlas> atlas) {
    const std::array<std::filesystem::path, 3> folders = {
        std::filesystem::path(GEMFALL_SOURCE_ASSETS) / "fonts",
        std::filesystem::path(GEMFALL_INSTALL_ASSETS) / "fonts",
        std::filesystem::path("/usr/share/fonts/truetype/nanum"),
    };
    for (const auto& folder : folders) {
        const auto candidate = folder / fileName;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) {
            // The atlas is copied here, not moved, because a later candidate or the fallback may
            // still need it.
            auto font = std::make_unique<Font>(candidate.string(), atlas);
            if (font->valid()) {
                return font;
            }
        }
    }
    Log::Error("Font ", fileName, " was not found in assets/fonts or the system fonts; texts ",
               "using it draw nothing");
    return std::make_unique<Font>(std::string(), std::move(atlas));
}

Font::Font(std::string path, std::shared_ptr<GlyphAtlas> atlas)
    : path_(std::move(path)),
      atlas_(atlas != nullptr ? std::move(atlas) : std::make_shared<GlyphAtlas>()) {
    if (path_.empty()) {
        return;
    }
    // SDL_ttf counts its initialisations, so each failure after this one must call TTF_Quit
    // itself: the destructor skips fonts that aren't valid.
    if (TTF_Init() != 0) {
        Log::Error("Text rendering could not start: ", TTF_GetError());
        return;
    }
    // The file is read once: rasterising from memory spares FreeType a seek
    // and a read per glyph, and every size shares the bytes.
    if (!ReadFile()) {
        TTF_Quit();
        return;
    }
    // Opening one size tells a readable font file from a broken one.
    auto* probe = static_cast<TTF_Font*>(OpenSize(16));
    if (probe == nullptr) {
        Log::Error("Font ", path_, " could not be opened: ", TTF_GetError());
        TTF_Quit();
        return;
    }
    // The probe is kept as the face for size 16, so a text of that size doesn't open it again.
    SizeFace face;
    face.face = probe;
    face.metrics = {TTF_FontAscent(probe), TTF_FontDescent(probe), TTF_FontLineSkip(probe)};
    faces_.emplace(16, face);
    valid_ = true;
}

bool Font::ReadFile() {
    std::FILE* file = std::fopen(path_.c_str(), "rb");
    if (file == nullptr) {
        Log::Error("Font ", path_, " could not be read");
        return false;
    }
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    // A failed ftell (-1), an empty file and a short read all leave the buffer empty, which the
    // check after closing reports as one error.
    if (size > 0) {
        fileData_.resize(static_cast<std::size_t>(size));
        if (std::fread(fileData_.data(), 1, fileData_.size(), file) != fileData_.size()) {
            fileData_.clear();
        }
    }
    std::fclose(file);
    if (fileData_.empty()) {
        Log::Error("Font ", path_, " could not be read");
        return false;
    }
    return true;
}

void* Font::OpenSize(int pixelSize) {
    // The stream reads the buffer in place, without a copy, so fileData_ must not change or go
    // away while a face is open.
    SDL_RWops* stream = SDL_RWFromConstMem(fileData_.data(), static_cast<int>(fileData_.size()));
    if (stream == nullptr) {
        return nullptr;
    }
    // The font closes the stream; the bytes stay ours.
    return TTF_OpenFontRW(stream, 1, pixelSize);
}

Font::~Font() {
    if (!valid_) {
        return;
    }
    // Faces close before TTF_Quit, and before the members are destroyed, since they still read
    // from fileData_.
    for (auto& [size, face] : faces_) {
        if (face.face != nullptr) {
            TTF_CloseFont(AsTtf(face.face));
        }
    }
    TTF_Quit();
}

Font::SizeFace* Font::FaceFor(int pixelSize) {
    if (!valid_) {
        return nullptr;
    }
    // Clamped before the lookup, so that sizes 600 and 512 share one face.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (auto it = faces_.find(pixelSize); it != faces_.end()) {
        return it->second.face != nullptr ? &it->second : nullptr;
    }
    SizeFace face;
    TTF_Font* ttf = static_cast<TTF_Font*>(OpenSize(pixelSize));
    if (ttf == nullptr) {
        Log::Error("Font ", path_, " could not be opened at size ", pixelSize, ": ",
                   TTF_GetError());
    } else {
        face.face = ttf;
        face.metrics = {TTF_FontAscent(ttf), TTF_FontDescent(ttf), TTF_FontLineSkip(ttf)};
    }
    // A failed size is stored too, with a null face: later requests return null without opening it
    // or logging again. Map elements don't move on a rehash, so the returned pointer holds.
    auto& stored = faces_.emplace(pixelSize, face).first->second;
    return stored.face != nullptr ? &stored : nullptr;
}

const Font::Metrics* Font::GetMetrics(int pixelSize) {
    SizeFace* face = FaceFor(pixelSize);
    return face != nullptr ? &face->metrics : nullptr;
}

const Glyph* Font::GetGlyph(char32_t codePoint, int pixelSize) {
    if (!valid_) {
        return nullptr;
    }
    // The same clamp as in FaceFor, so that the key names the size really rasterised.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // Size in the upper 32 bits, code point in the lower: 'A' (65) at size 16 gives 16 · 2^32 +
    // 65, so no two pairs collide.
    const std::uint64_t key =
        (static_cast<std::uint64_t>(pixelSize) << 32) | static_cast<std::uint64_t>(codePoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return &it->second;
    }
    SizeFace* face = FaceFor(pixelSize);
    if (face == nullptr) {
        return nullptr;
    }
    // Whatever Rasterise returns is cached, blank glyphs included, so a glyph that failed isn't
    // tried again.
    return &glyphs_.emplace(key, Rasterise(codePoint, pixelSize, *face)).first->second;
}

Glyph Font::Rasterise(char32_t codePoint, int pixelSize, SizeFace& face) {
    (void)pixelSize;
    Glyph glyph;
    TTF_Font* ttf = AsTtf(face.face);
    auto cp = static_cast<Uint32>(codePoint);
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(ttf, cp, &minX, &maxX, &minY, &maxY, &advance) != 0) {
        return glyph;
    }
    // Set before rendering: a space, or a glyph that can't be rendered or placed in the atlas,
    // still moves the pen.
    glyph.advance = static_cast<float>(advance);
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(ttf, cp, SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        return glyph;
    }
    // Blended glyphs come as ARGB8888; anything else is converted first.
    SDL_Surface* argb = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (argb == nullptr) {
            return glyph;
        }
    }
    SDL_LockSurface(argb);
    // Rows are found by pitch, in bytes, because a surface row may be padded. Alpha is the top
    // byte of the packed pixel: 0x80FFFFFF gives 128.
    const auto alphaAt = [&](int x, int y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        return static_cast<std::uint8_t>(row[x] >> 24);
    };
    // The surface spans the pen's advance and the font's height, the baseline
    // at the ascent; only the inked pixels go into the atlas.
    int left = argb->w;
    // The box starts inside out. A blank surface 10 pixels wide ends with left 10 and right -1, so
    // the test after the scan fails and no atlas room is used.
    int right = -1;
    int top = argb->h;
    int bottom = -1;
    for (int y = 0; y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
            if (alphaAt(x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right >= left && bottom >= top) {
        // Both edges are inclusive, hence the + 1: left 2 and right 9 make 8 columns.
        const glm::ivec2 size{right - left + 1, bottom - top + 1};
        Texture* atlasPage = nullptr;
        glm::ivec2 corner{0};
        if (atlas_->Allocate(size, atlasPage, corner)) {
            Texture& page = *atlasPage;
            for (int y = 0; y < size.y; ++y) {
                std::uint8_t* out =
                    page.pixels() + (static_cast<std::size_t>(corner.y + y) * kPageSize +
                                     static_cast<std::size_t>(corner.x)) *
                                        4;
                for (int x = 0; x < size.x; ++x) {
                    // Colour is plain white and the shape is in alpha alone, so the page holds no
                    // text colour.
                    out[x * 4 + 0] = 255;
                    out[x * 4 + 1] = 255;
                    out[x * 4 + 2] = 255;
                    out[x * 4 + 3] = alphaAt(left + x, top + y);
                }
            }
            page.MarkChanged();
            // Moves the origin from the surface's top to the baseline: with an ascent of 15, ink
            // starting at row 4 gives -11, which is 11 pixels above it.
            glyph.offset = {left, top - face.metrics.ascent};
            glyph.size = size;
            const float inv = 1.0f / static_cast<float>(kPageSize);
            glyph.uvMin = glm::vec2(corner) * inv;
            // The corner just past the last pixel, so the span covers the full size.
            glyph.uvMax = glm::vec2(corner + size) * inv;
            // The page belongs to the atlas, which this font keeps alive through its shared
            // pointer.
            glyph.texture = &page;
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return glyph;
}

// On false, both output arguments are left as they were.
bool Font::GetWhiteTexel(const Texture*& texture, glm::vec2& uv) {
    if (!valid_) {
        return false;
    }
    texture = &atlas_->GetWhiteTexel(uv);
    return true;
}

}  // namespace gemfall
